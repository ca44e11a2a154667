#pragma once

namespace rg {

// Scene numbers of the loading screen's own flow.
enum class SceneIndexes : int { MANAGER = 0, TITLE_SCREEN = 1, LEVEL1 = 2 };

}  // namespace rg
