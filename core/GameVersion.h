#pragma once

namespace rg {

// The process-wide variant selector; the game ships as Version1.
enum class GameVersion { Version1 = 0, Version2 = 1, Version3 = 2, None = 3 };

// The enum value's name as declared ("Version2").
constexpr const char* GameVersionName(GameVersion v) {
    switch (v) {
        case GameVersion::Version1:
            return "Version1";
        case GameVersion::Version2:
            return "Version2";
        case GameVersion::Version3:
            return "Version3";
        case GameVersion::None:
            return "None";
    }
    return "?";
}

}  // namespace rg
