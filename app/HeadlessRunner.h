#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/SceneManager.h"

namespace rg {

// Runs the game without a window: the build list's scene 0 first, then an automation script
// (or another driver, such as the simulator's bot) drives it at a fixed frame time of 1/60 s,
// as fast as the machine allows.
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

    // What feeds the frames of a run: called before every frame, it says whether to step one.
    class Driver {
    public:
        virtual ~Driver() = default;
        // Feeds the input of the coming frame; false ends the run.
        virtual bool BeforeFrame() = 0;
        // After the last frame, with the scene still alive (before the quit hooks).
        virtual void OnStop() {}
        // Asked after every BeforeFrame that goes on: true quits the game as a quit does and
        // starts it again on the same save (a new process: fresh engine, clock and input, the
        // store opened again, the loading frame) before the coming frame.
        virtual bool TakeRestart() { return false; }
        // 0 the run went as planned, 1 it failed.
        virtual int exitCode() const = 0;
    };

    explicit HeadlessRunner(std::vector<SceneManager::Entry> buildList) : _buildList(std::move(buildList)) {}

    // The exit status: 0 the script ran to its end or quit, 1 a command or expectation
    // failed, 2 the options, the script or the save file are unusable. Dumps go to `out`,
    // messages to `err`.
    int Run(const CommandLine& options, std::ostream& out, std::ostream& err);
    // A run driven by `driver` instead of a script (options.script is not read). The exit
    // status as above, the driver's exitCode for 0 or 1.
    int Run(const CommandLine& options, Driver& driver, std::ostream& err);

    // The advertising policy of an --ads value ("" is shown).
    static SimulatedAds::Policy AdsPolicy(const std::string& name);
    // From now on the simulated advertisements do what that --ads value says, as fast as
    // they did (the `ads` line of a script, the chaos player).
    static void SetAdsPolicy(const std::string& name);

private:
    std::vector<SceneManager::Entry> _buildList;
};

}  // namespace rg
