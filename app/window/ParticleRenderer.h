#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/GlProgram.h"
#include "app/window/ParticleField.h"

namespace rg {

class Camera;

// Draws every playing ParticleSystem as soft round sprites facing the camera.
class ParticleRenderer {
public:
    ParticleRenderer() = default;
    ~ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    bool Init(std::string& error);
    void Draw(const Camera& camera);
    // Particles drawn in the last frame.
    std::size_t lastCount() const { return _particles.size(); }

private:
    // What the renderer remembers of an effect: when its current play stopped emitting.
    struct Track {
        int playCount = -1;
        float emitEnd = 0;
        bool ended = false;
        std::uint64_t frame = 0;
    };
    GlProgram _program;
    GLuint _vao = 0, _quad = 0, _instances = 0;
    std::size_t _capacity = 0;
    std::vector<ParticleField::Particle> _particles;
    std::vector<float> _upload;
    std::unordered_map<std::uint64_t, Track> _tracks;
    std::uint64_t _frame = 0;
};

}  // namespace rg
