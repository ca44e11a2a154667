#pragma once

namespace rg {

// The process-wide variant selector; the game ships as Version1.
enum class GameVersion { Version1 = 0, Version2 = 1, Version3 = 2, None = 3 };

}  // namespace rg
