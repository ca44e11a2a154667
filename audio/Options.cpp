/*
 * Restores the three stored switches when the scene starts, then flips them one at a time through
 * the Change methods. Each switch has parts that must move together: the stored 0 or 1, the look
 * (background and handle side), and the live effect on the listener, the music source or the game
 * manager. Loading acts only on off, because the scene's look starts as on.
 */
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

void SetBackground(Image* toggle, Color color) {
    if (toggle) toggle->SetColor(color);
}

// Moves the handle relative to where it is now, so it must run exactly once per change: x 30
// becomes -30, and a second call brings it back to 30.
void MirrorHandle(RectTransform* handle) {
    if (!handle) return;
    Vector2 p = handle->anchoredPosition();
    p.x = -p.x;
    handle->SetAnchoredPosition(p);
}

// The off look of a switch: white, with the handle on the other side.
void ShowOff(Image* toggle, RectTransform* handle) {
    SetBackground(toggle, Color::white());
    MirrorHandle(handle);
}

}  // namespace

void Options::Start() {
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

void Options::LoadOptions() {
    // A first run writes every switch as on and leaves the scene's on look as it is.
    if (!PlayerPrefs::HasKey(StoredKeys::soundVolume)) {
        PlayerPrefs::SetInt(StoredKeys::soundVolume, 1);
    } else if (PlayerPrefs::GetInt(StoredKeys::soundVolume, 0) == 0) {
        // Only a stored 0 is acted on; with a stored 1 the look and the volume stay as they are.
        ShowOff(soundToggle.get(), soundHandle.get());
        AudioListener::SetVolume(0);
    }

    if (!PlayerPrefs::HasKey(StoredKeys::musicVolume)) {
        PlayerPrefs::SetInt(StoredKeys::musicVolume, 1);
    } else if (PlayerPrefs::GetInt(StoredKeys::musicVolume, 0) == 0) {
        ShowOff(musicToggle.get(), musicHandle.get());
        if (musicSource) musicSource->SetVolume(0);
    }

    if (!PlayerPrefs::HasKey(StoredKeys::vibration)) {
        PlayerPrefs::SetInt(StoredKeys::vibration, 1);
    } else if (PlayerPrefs::GetInt(StoredKeys::vibration, 0) == 0) {
        ShowOff(vibrationToggle.get(), vibrationHandle.get());
        // The flag runs opposite to the stored value: stored 0 means paused.
        GameManager::Instance()->vibrationPause = true;
    }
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
    // The stored value decides the new state: 1 gives a white background, volume 0 and a stored 0.
    // A missing key reads as off.
    const bool wasOn = PlayerPrefs::GetInt(StoredKeys::soundVolume, 0) != 0;
    SetBackground(soundToggle.get(), wasOn ? Color::white() : togleBaseColor);
    const int value = wasOn ? 0 : 1;
    MirrorHandle(soundHandle.get());
    AudioListener::SetVolume(static_cast<float>(value));
    PlayerPrefs::SetInt(StoredKeys::soundVolume, value);
}

void Options::ChangeMusic() {
    const bool wasOn = PlayerPrefs::GetInt(StoredKeys::musicVolume, 0) != 0;
    SetBackground(musicToggle.get(), wasOn ? Color::white() : togleBaseColor);
    const int value = wasOn ? 0 : 1;
    MirrorHandle(musicHandle.get());
    if (musicSource) musicSource->SetVolume(static_cast<float>(value));
    PlayerPrefs::SetInt(StoredKeys::musicVolume, value);
}

void Options::ChangeVibration() {
    // Decided from the game manager's switch, not from the stored value.
    GameManager* gm = GameManager::Instance();
    gm->vibrationPause = !gm->vibrationPause;
    // The flag has already been flipped here, so colour and stored value follow the new state:
    // paused gives white and 0.
    SetBackground(vibrationToggle.get(), gm->vibrationPause ? Color::white() : togleBaseColor);
    const int value = gm->vibrationPause ? 0 : 1;
    MirrorHandle(vibrationHandle.get());
    PlayerPrefs::SetInt(StoredKeys::vibration, value);
}

}  // namespace rg
