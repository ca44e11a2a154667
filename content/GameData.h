#pragma once

#include <string>
#include <vector>

#include "content/BallData.h"
#include "content/HudData.h"
#include "content/LevelData.h"
#include "content/ShapeData.h"
#include "content/SoundData.h"

namespace rg {

// The start-up scene: a title over a plain background while the game gets ready.
struct StartUpData {
    std::string title = "Rollgold";
    std::string subtitle;
    Color background{0.1f, 0.13f, 0.26f, 1};
    Color titleColor = Color::white();
};

// Everything the content builders make the game's scenes from, as read from the data folder.
struct GameData {
    std::string dataDir;
    int maxLevel = 5;
    StartUpData startUp;
    std::vector<LevelData> levels;  // entry k is level k + 1 (scene k + 1)
    ShapesData shapes;
    BallsData balls;
    HudData hud;
    SoundsData sounds;
};

}  // namespace rg
