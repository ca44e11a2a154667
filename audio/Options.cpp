#include "audio/Options.h"

#include <string>

#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rg {

namespace {

const std::string* const kSwitchKeys[] = {&StoredKeys::soundVolume, &StoredKeys::musicVolume, &StoredKeys::vibration};

// A switch is on unless it is stored as 0: a missing key reads as on.
bool IsOn(const std::string& key) {
    return PlayerPrefs::GetInt(key, 1) != 0;
}

float HandleX(const RectTransform* handle) {
    return handle ? handle->anchoredPosition().x : 0;
}

}  // namespace

void Options::Start() {
    // The scene draws every switch on: its handles are on their on side now.
    _soundOnX = HandleX(soundHandle.get());
    _musicOnX = HandleX(musicHandle.get());
    _vibrationOnX = HandleX(vibrationHandle.get());
    if (musicSource) _musicOnVolume = musicSource->volume();
    LoadOptions();
}

// A new Ref field must be added here too, so that it goes through the same remapping as the
// others.
void Options::RemapRefs(const RefRemap& remap) {
    remap(optionPanel);
    remap(soundToggle);
    remap(soundHandle);
    remap(musicToggle);
    remap(musicHandle);
    remap(musicSource);
    remap(vibrationToggle);
    remap(vibrationHandle);
}

Options::StoredSwitches Options::Keep() {
    StoredSwitches kept;
    for (const std::string* key : kSwitchKeys)
        if (PlayerPrefs::HasKey(*key)) kept.emplace_back(*key, PlayerPrefs::GetInt(*key));
    return kept;
}

void Options::Restore(const StoredSwitches& kept) {
    for (const auto& [key, value] : kept) PlayerPrefs::SetInt(key, value);
}

void Options::ShowState(Image* toggle, RectTransform* handle, float onX, bool on) const {
    if (toggle) toggle->SetColor(on ? togleBaseColor : togleOffColor);
    if (handle) {
        Vector2 p = handle->anchoredPosition();
        p.x = on ? onX : -onX;
        handle->SetAnchoredPosition(p);
    }
}

void Options::LoadOptions() {
    // A first run writes every switch as on.
    for (const std::string* key : kSwitchKeys)
        if (!PlayerPrefs::HasKey(*key)) PlayerPrefs::SetInt(*key, 1);

    const bool sound = IsOn(StoredKeys::soundVolume);
    ShowState(soundToggle.get(), soundHandle.get(), _soundOnX, sound);
    // The listener outlives the scene: set it both ways, so that it never keeps the silence
    // of a switch whose key has since been wiped.
    AudioListener::SetVolume(sound ? 1.0f : 0.0f);

    const bool music = IsOn(StoredKeys::musicVolume);
    ShowState(musicToggle.get(), musicHandle.get(), _musicOnX, music);
    if (!music && musicSource) musicSource->SetVolume(0);

    const bool vibration = IsOn(StoredKeys::vibration);
    ShowState(vibrationToggle.get(), vibrationHandle.get(), _vibrationOnX, vibration);
    if (!vibration) GameManager::Instance()->vibrationPause = true;
}

void Options::OpenOptions() {
    Ads::Get().OpenSettings();
    Time::SetTimeScale(0);
    if (optionPanel) optionPanel->SetActive(true);
}

void Options::CloseOptions() {
    Time::SetTimeScale(1);
    if (optionPanel) optionPanel->SetActive(false);
}

void Options::ChangeSound() {
    const bool on = !IsOn(StoredKeys::soundVolume);
    ShowState(soundToggle.get(), soundHandle.get(), _soundOnX, on);
    AudioListener::SetVolume(on ? 1.0f : 0.0f);
    PlayerPrefs::SetInt(StoredKeys::soundVolume, on ? 1 : 0);
}

void Options::ChangeMusic() {
    const bool on = !IsOn(StoredKeys::musicVolume);
    ShowState(musicToggle.get(), musicHandle.get(), _musicOnX, on);
    if (musicSource) musicSource->SetVolume(on ? _musicOnVolume : 0.0f);
    PlayerPrefs::SetInt(StoredKeys::musicVolume, on ? 1 : 0);
}

void Options::ChangeVibration() {
    // Decided from the game manager's switch, not from the stored value.
    GameManager* gm = GameManager::Instance();
    gm->vibrationPause = !gm->vibrationPause;
    const bool on = !gm->vibrationPause;
    ShowState(vibrationToggle.get(), vibrationHandle.get(), _vibrationOnX, on);
    PlayerPrefs::SetInt(StoredKeys::vibration, on ? 1 : 0);
}

}  // namespace rg
