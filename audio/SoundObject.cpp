/*
 * Finds its audio source in Start, then destroys the whole object once playback stops.
 */
#include "audio/SoundObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"

namespace rg {

void SoundObject::Start() { clip = GetComponent<AudioSource>(); }

void SoundObject::Update() {
    if (!clip || !clip->isPlaying()) Destroy(gameObject());
}

}  // namespace rg
