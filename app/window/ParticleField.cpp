/*
 * Works out an effect's particles at a given time straight from formulas, with no state kept
 * between calls. Evaluate finds which burst and continuous particles could still be alive, Roll
 * gives each its repeatable random numbers, and Emit turns those and the age into a position, size
 * and colour. Results are appended to the caller's vector, so several effects can share one.
 */
#include "app/window/ParticleField.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/ParticleSystem.h"

namespace rg {

namespace {

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Three independent numbers in [0, 1) for one particle.
struct Dice {
    float a, b, c, d;
};
Dice Roll(std::uint32_t seed, int playCount, int stream, int index) {
    std::uint32_t h = Hash(seed * 0x9e3779b9U + static_cast<std::uint32_t>(playCount) * 0x85ebca6bU +
                           static_cast<std::uint32_t>(stream) * 0xc2b2ae35U + static_cast<std::uint32_t>(index));
    auto next = [&h] {
        h = Hash(h + 0x632be5abU);
        // The top 24 bits fit a float exactly, so the quotient stays below 1.
        return static_cast<float>(h >> 8) / 16777216.0f;
    };
    return {next(), next(), next(), next()};
}

void Emit(const ParticleField::Params& p, float age, const Dice& r, Vector3 origin,
          std::vector<ParticleField::Particle>& out) {
    // Lifetimes vary a little so that a burst thins out instead of vanishing at once.
    float life = p.lifetime * (0.8f + 0.2f * r.d);
    if (age < 0 || age >= life || life <= 0) return;
    // A uniform height z and a uniform angle phi spread the directions evenly over the sphere.
    float z = 2 * r.a - 1;
    float phi = 2 * Mathf::PI * r.b;
    float s = std::sqrt(std::max(0.0f, 1 - z * z));
    Vector3 dir{s * std::cos(phi), s * std::sin(phi), z};
    float speed = p.speed * (0.85f + 0.3f * r.c);
    // The cube root fills the ball evenly by volume. r.c also sets the speed, so particles born
    // farther out fly faster.
    Vector3 pos = origin + dir * (p.shapeRadius * std::cbrt(r.c)) + dir * (speed * age);
    pos.y -= 0.5f * 9.81f * p.gravity * age * age;
    // Halfway through its life a particle has 0.8 of its size and a quarter of its alpha.
    float k = age / life;
    Color c = p.color;
    c.a *= (1 - k) * (1 - k);
    out.push_back({pos, p.size * (1 - 0.4f * k), c});
}

}  // namespace

ParticleField::Params ParticleField::Params::Of(const ParticleSystem& ps) {
    Params p;
    p.color = ps.startColor;
    p.burstCount = ps.burstCount;
    p.emissionRate = ps.emissionRate;
    p.lifetime = ps.startLifetime;
    p.speed = ps.startSpeed;
    p.size = ps.startSize;
    p.duration = ps.duration;
    p.loop = ps.loop;
    p.shapeRadius = ps.shapeRadius;
    p.gravity = ps.gravity;
    p.seed = ps.randomSeed;
    p.playCount = ps.playCount();
    return p;
}

void ParticleField::Evaluate(const Params& p, float time, float emitEnd, Vector3 origin, std::vector<Particle>& out) {
    if (!(time >= 0) || !(p.lifetime > 0)) return;
    const std::size_t start = out.size();
    auto full = [&] { return out.size() - start >= static_cast<std::size_t>(kMaxParticles); };
    // Bursts: one at the start of every cycle (only the first unless it loops).
    int burst = std::clamp(p.burstCount, 0, kMaxParticles);
    if (burst > 0) {
        float cycle = p.duration > 0 ? p.duration : 1;
        int lastCycle = p.loop ? static_cast<int>(std::floor(std::min(time, emitEnd) / cycle)) : 0;
        // Skips cycles that are surely dead: with cycle 1, lifetime 1 and time 3.5 only cycles 2
        // and 3 are tried, and Emit drops what has expired.
        int firstCycle = p.loop ? std::max(0, static_cast<int>(std::floor((time - p.lifetime) / cycle))) : 0;
        for (int k = firstCycle; k <= lastCycle && !full(); ++k) {
            float born = k * cycle;
            if (born > emitEnd || born > time) break;
            for (int i = 0; i < burst && !full(); ++i)
                Emit(p, time - born, Roll(p.seed, p.playCount, k, i), origin, out);
        }
    }
    // Continuous emission: particle j leaves at j / rate.
    if (p.emissionRate > 0) {
        float until = std::min(time, emitEnd);
        // At rate 10, lifetime 1 and time 2.55, j runs from ceil(15.5) = 16 to floor(25.5) = 25.
        long first = std::max(0L, static_cast<long>(std::ceil((time - p.lifetime) * p.emissionRate)));
        long last = static_cast<long>(std::floor(until * p.emissionRate));
        for (long j = first; j <= last && !full(); ++j) {
            float born = j / p.emissionRate;
            // A particle due exactly at the end isn't emitted, except the first, which leaves even
            // at time 0.
            if (born >= until && j > 0) break;
            // Stream -1 keeps these rolls apart from the burst cycles, which count from 0.
            Emit(p, time - born, Roll(p.seed, p.playCount, -1, static_cast<int>(j)), origin, out);
        }
    }
}

}  // namespace rg
