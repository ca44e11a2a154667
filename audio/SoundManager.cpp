/*
 * Turns each accepted sound request into its own short-lived game object with an audio source, so
 * that sounds can overlap. Both PlaySound forms count the request first, then ask CanPlaySound,
 * then fetch the clip from the GameAssets catalogue. The cooldown state sits in
 * soundTimerDictionary; until Initialize has put an entry there, timedSound is not held back.
 */
#include "audio/SoundManager.h"

#include "audio/GameAssets.h"
#include "audio/SoundObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"

namespace rg {

const char* SoundManager::NameOf(Sound sound) {
    switch (sound) {
        case Sound::timedSound: return "timedSound";
        case Sound::Sound2: return "Sound2";
        case Sound::Sound3: return "Sound3";
        case Sound::Sound4: return "Sound4";
    }
    return "Unknown";
}

void SoundManager::Initialize() {
    soundTimerDictionary.clear();
    soundTimerDictionary[Sound::timedSound] = 0;
}

// Accepting timedSound also stamps the time, so ask just once per request. After a play at 2.00 s,
// a request at 2.10 s is refused and leaves the stamp alone, while one at 2.20 s passes.
bool SoundManager::CanPlaySound(Sound sound) {
    if (sound != Sound::timedSound) return true;
    auto it = soundTimerDictionary.find(Sound::timedSound);
    if (it == soundTimerDictionary.end()) return true;
    const double now = Time::time();
    if (it->second + 0.15 < now) {
        it->second = now;
        return true;
    }
    return false;
}

// The first matching entry wins, even when its clip is null; the error is logged when no entry
// matches or there is no catalogue.
const AudioClip* SoundManager::GetAudioClip(Sound sound) {
    if (GameAssets* assets = GameAssets::Instance())
        for (const auto& entry : assets->SoundAudioClipArray)
            if (entry.sound == sound) return entry.audioClip;
    Log::Error(std::string("Sound ") + NameOf(sound) + " not found!");
    return nullptr;
}

void SoundManager::PlaySound(Sound sound) {
    ++requestCounts[sound];
    if (!CanPlaySound(sound)) return;
    GameObject* g = GameObject::Create("Sound");
    oneShotObject = g;
    AudioSource* source = g->AddComponent<AudioSource>();
    source->playOnAwake = false;
    oneShotAudioSource = source;
    source->PlayOneShot(GetAudioClip(sound));
    g->AddComponent<SoundObject>();
}

void SoundManager::PlaySound(Sound sound, Vector3 position) {
    ++requestCounts[sound];
    if (!CanPlaySound(sound)) return;
    GameObject* g = GameObject::Create("Sound");
    g->transform()->SetPosition(position);
    AudioSource* source = g->AddComponent<AudioSource>();
    source->playOnAwake = false;
    const AudioClip* clip = GetAudioClip(sound);
    source->clip = clip;
    source->Play();
    // Without a clip the object has no length to live for: it goes at the end of the frame.
    Object::Destroy(g, clip ? clip->length : 0.0f);
}

}  // namespace rg
