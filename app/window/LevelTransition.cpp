#include "app/window/LevelTransition.h"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {
float Smooth(double t) {
    const float x = static_cast<float>(std::clamp(t, 0.0, 1.0));
    return x * x * (3 - 2 * x);
}
}  // namespace

void LevelTransition::Observe(int sceneIndex, double now) {
    if (sceneIndex == _scene) return;
    // Only a level that follows another: the first board after the start-up scene just opens.
    if (_scene >= 1 && sceneIndex >= 1) {
        _started = now;
        const auto k = static_cast<std::size_t>(sceneIndex - 1);
        _name = k < _names.size() ? _names[k] : "Level " + std::to_string(sceneIndex);
    }
    _scene = sceneIndex;
}

float LevelTransition::curtain(double now) const {
    if (!active(now)) return 0;
    // Held for a moment while the name comes in, then drawn away.
    const double t = now - _started;
    return 1 - Smooth((t - 0.45) / (kSeconds - 0.45));
}

float LevelTransition::titleGrowth(double now) const {
    return active(now) ? Smooth((now - _started) / 0.35) : 1;
}

float LevelTransition::title(double now) const {
    if (!active(now)) return 0;
    const double t = now - _started;
    return Smooth(t / 0.2) * (1 - Smooth((t - 1.05) / (kSeconds - 1.05)));
}

}  // namespace rg
