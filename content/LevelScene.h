#pragma once

namespace rg {

class ContentTemplates;
struct GameData;

// Builds the scene of one level from its data: the hub (GameManager with the merge and drag
// managers, the keep-shape offer and the interstitial button), the board of sockets, the
// fixed turns, flaps, holes and kill zones, the return pipe with its spawn point, the camera
// and background, the per-level and inherited upgrades with their offer timers, the HUD and
// its panels, the achievements, options, rate prompt, level map, bonus balloon and tutorial.
// Every reference is wired here, once, while the scene is built.
class LevelScene {
public:
    // `level` is 1-based (the scene index). The data must have passed the loader's checks.
    static void Build(const GameData& data, int level, ContentTemplates& templates);
};

}  // namespace rg
