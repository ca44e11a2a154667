#pragma once

#include <functional>

namespace rg {

struct CommandLine;
class GameWindow;

// Plays in a window: opens it, installs the sound, the sample advertisements and the scenes,
// runs until the window closes and returns the exit code. startGame loads the game's own
// scenes (and registers its quit hooks); without it, or with --window-demo, the demo board
// is shown. Without a display it says so, points to --headless and returns 1.
int RunWindow(const CommandLine& commandLine, const std::function<void(GameWindow&)>& startGame = {});

}  // namespace rg
