#pragma once

namespace rg {

struct CommandLine;

// Plays in a window: opens it, the save file, the sound and the sample advertisements, loads
// the game's scene 0 (or the demo board while the game has no scenes, or with --window-demo)
// and runs until the window closes, the game quits or the --script ends. Then it quits as the
// game expects: the quit hooks with the scene alive, the scene unloaded, the store flushed.
// Returns the exit status: 0, 1 (a failed script step or an unsaved store or screenshot),
// 2 (bad options, script or save file), and 1 without a display, with a message that points
// to --headless.
int RunWindow(const CommandLine& commandLine);

}  // namespace rg
