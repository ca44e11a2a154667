#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/SceneManager.h"

namespace rg {

// Runs the game without a window: the build list's scene 0 first, then an automation script
// drives it at a fixed frame time of 1/60 s, as fast as the machine allows.
//
// A run: read the script; open the store file (SqliteStore, made current through
// PlayerPrefs); reset the engine, input and process state; seed the random numbers (0
// unless --seed); install simulated advertisements that complete at once (--ads); load
// scene 0 in a loading frame of zero length (frame 1, game time 0); then step frames while
// the script wants them and the game has not asked to quit. At the end the quit hooks run
// with the scene still alive, then the scene is unloaded (what its components write while
// they are disabled and destroyed is kept), then the store is flushed to disk.
class HeadlessRunner {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit HeadlessRunner(std::vector<SceneManager::Entry> buildList) : _buildList(std::move(buildList)) {}

    // The exit status: 0 the script ran to its end or quit, 1 a command or expectation
    // failed, 2 the options, the script or the save file are unusable. Dumps go to `out`,
    // messages to `err`.
    int Run(const CommandLine& options, std::ostream& out, std::ostream& err);

    // The advertising policy of an --ads value ("" is shown).
    static SimulatedAds::Policy AdsPolicy(const std::string& name);

private:
    std::vector<SceneManager::Entry> _buildList;
};

}  // namespace rg
