#pragma once

namespace rg {

struct GameData;

// Builds scene 0, the start-up scene: LoadSDK (which makes sure a level is stored and opens
// scene 1 three seconds later), a camera and a title over a plain background. The stored
// state is checked against the data first (StoredStateCheck).
class StartUpScene {
public:
    static void Build(const GameData& data);
};

}  // namespace rg
