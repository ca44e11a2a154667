#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace rg {

// Plays sounds from an object: its own clip (once or looping, like music) and any number of
// one-shots over it. It keeps time itself, in unscaled time, so that isPlaying answers the
// same with every backend; a paused listener holds that time still.
class AudioSource : public Component {
    RG_COMPONENT(AudioSource)
public:
    AudioSource();
    // A copy (an instantiated template) takes the settings, gets its own id and plays nothing.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;

    const AudioClip* clip = nullptr;
    bool loop = false;
    // Plays the clip whenever the source becomes enabled in an active object.
    bool playOnAwake = true;

    float volume() const { return _volume; }
    // Clamped to 0..1; applies at once to the clip that is playing.
    void SetVolume(float volume);
    bool mute() const { return _mute; }
    // A muted source goes on playing (and keeps time) without being heard.
    void SetMute(bool mute);

    // Starts the clip from the beginning; one-shots already playing go on. Without a clip
    // (or with an empty one), or on a disabled source, nothing happens.
    void Play();
    // Plays a clip once at volume × volumeScale, over whatever plays. A null clip plays nothing.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
    // Stops the clip and the one-shots.
    void Stop();
    // The clip or a one-shot is still playing.
    bool isPlaying() const { return _clipPlaying || _oneShotRemaining > 0; }

    AudioBackend::SourceId id() const { return _id; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static AudioBackend::SourceId NextId();
    bool CanPlay() const;
    float HeardVolume() const { return _mute ? 0.0f : _volume; }

    AudioBackend::SourceId _id;
    float _volume = 1;
    bool _mute = false;
    bool _clipPlaying = false;
    float _clipRemaining = 0;  // a clip played once; a looping clip never runs out
    float _oneShotRemaining = 0;
};

}  // namespace rg
