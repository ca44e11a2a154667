#pragma once

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentList.h"

namespace rg {

// A particle effect: its description and whether it plays. The window simulates and draws
// the particles from that description and the time since Play; nothing is simulated here.
class ParticleSystem final : public Component {
    RG_COMPONENT(ParticleSystem)
    RG_LISTED(ParticleSystem)

public:
    // What happens once a non-looping effect has finished.
    enum class StopAction { None, Disable, Destroy };

    Color startColor = Color::white();
    // Particles emitted at once when it starts playing.
    int burstCount = 20;
    // Particles per second while playing (on top of the burst).
    float emissionRate = 0;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    // Length of one emission cycle in seconds.
    float duration = 1;
    bool loop = false;
    // Plays whenever it becomes enabled on an active object (creation included).
    bool playOnAwake = true;
    // Particles leave from a sphere of this radius around the object.
    float shapeRadius = 0.1f;
    float gravity = 0;
    StopAction stopAction = StopAction::None;
    std::uint32_t randomSeed = 1;

    void Play();
    // Stops emitting; living particles fade out unless clear is set.
    void Stop(bool clear = false);
    // Emitting or with particles still alive.
    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && !_stopping && (loop || _time < duration); }
    // Seconds since the last Play (scaled game time).
    float time() const { return _time; }
    // Bumped by every Play, so the window restarts its particles.
    int playCount() const { return _playCount; }

    void OnEnable() override;
    void Update() override;

private:
    bool _playing = false;
    bool _stopping = false;
    float _time = 0;
    float _stopTime = 0;
    int _playCount = 0;
};

}  // namespace rg
