#pragma once

#include <string>
#include <vector>

namespace rg {

// The moment a new level opens after another one (bought, or picked on the map): the new
// board comes up from behind a curtain in the level's background colour while its name
// shows large, instead of a plain cut.
class LevelTransition {
public:
    static constexpr double kSeconds = 1.6;

    // The levels' names by scene index (scene k + 1 is level k + 1).
    void SetLevelNames(std::vector<std::string> names) { _names = std::move(names); }

    // The scene shown now (its build index; 0 is the start-up scene, -1 none) at that time.
    void Observe(int sceneIndex, double now);
    bool active(double now) const { return _started >= 0 && now - _started < kSeconds; }
    // How much the curtain covers (1 opaque .. 0 gone) and how opaque the title is, at `now`.
    float curtain(double now) const;
    float title(double now) const;
    // How far the title has grown to its full size (0 .. 1).
    float titleGrowth(double now) const;
    const std::string& name() const { return _name; }

private:
    std::vector<std::string> _names;
    int _scene = -1;
    double _started = -1;
    std::string _name;
};

}  // namespace rg
