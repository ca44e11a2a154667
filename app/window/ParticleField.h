#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace rg {

class ParticleSystem;

// The particles of one effect at a moment, worked out from its description and the time
// since it started playing: every particle has a fixed random direction, speed and lifetime
// drawn from the effect's seed, so nothing has to be simulated frame by frame and a replay
// looks the same.
class ParticleField {
public:
    struct Params {
        Color color = Color::white();
        int burstCount = 20;
        float emissionRate = 0;
        float lifetime = 1;
        float speed = 2;
        float size = 0.2f;
        float duration = 1;
        bool loop = false;
        float shapeRadius = 0.1f;
        // Multiplies the standard gravity of 9.81 units/s² (downwards along -y).
        float gravity = 0;
        std::uint32_t seed = 1;
        int playCount = 0;

        static Params Of(const ParticleSystem& ps);
    };
    struct Particle {
        Vector3 position;
        float size = 0;
        Color color;
    };

    // Most particles one effect draws.
    static constexpr int kMaxParticles = 4096;

    // The living particles at `time` seconds after Play, for an effect emitting until
    // `emitEnd` seconds (its stop or the end of its last cycle), leaving from `origin`.
    static void Evaluate(const Params& p, float time, float emitEnd, Vector3 origin, std::vector<Particle>& out);
};

}  // namespace rg
