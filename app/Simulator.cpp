/*
 * Plays the game without a window for a number of simulated seconds, with a bot at the controls,
 * and reports how the run went as JSON. Run checks the options, picks a save and hands a Simulator
 * to HeadlessRunner. Before a frame the Simulator lets the ledger observe the game, decides
 * whether to go on, and on a tick asks the bot for a move, which the hand turns into input. OnStop
 * closes the ledger and builds the summary from it, so Run reads the results only after the runner
 * returns.
 */
#include "app/Simulator.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/BotChaos.h"
#include "app/Invariants.h"
#include "app/ReportWriter.h"
#include "app/SimulatorEconomy.h"
#include "app/StateDump.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SqliteStore.h"

namespace rg {

namespace fs = std::filesystem;

namespace {
// Takes the side files that SQLite may keep next to a database as well, since a leftover journal
// could be applied to a new file of the same name. Errors are ignored: a file that isn't there is
// the normal case.
void RemoveSave(const std::string& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, ec);
    fs::remove(SqliteStore::BackupPath(path), ec);
}

// A save file of its own for a run without --save, so a simulation starts from a fresh
// install and never touches the player's save.
std::string TemporarySave() {
    // The process id keeps simultaneous processes apart and the counter keeps runs within one
    // process apart: process 4711 gets rollgold-simulation-4711-0.db, then
    // rollgold-simulation-4711-1.db.
    static std::atomic<int> counter{0};
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    return (dir / ("rollgold-simulation-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".db"))
        .string();
}
}  // namespace

// _moves holds one counter for each BotMove, indexed by its value, so Blocked must stay the last
// enumerator; a move added after it would index past the end. The bot receives the address of the
// ledger, a member of this object.
Simulator::Simulator(std::unique_ptr<Bot> bot, const Options& options, std::ostream& err)
    : _bot(std::move(bot)),
      _options(options),
      _err(err),
      _progress(err, options.seconds, options.terminal),
      _moves(static_cast<std::size_t>(BotMove::Blocked) + 1, 0) {
    if (_bot) _bot->Watch(&_ledger);
}

// Returns false to end the run: when the time is reached, when game time has stalled, or when an
// invariant is broken. The first call only sets up the ledger and the first tick; later calls
// begin by observing what the previous frame did, before any new decision.
bool Simulator::BeforeFrame() {
    if (!_begun) {
        _begun = true;
        _ledger.Begin();
        _nextTick = Clock();
    } else {
        _ledger.Observe();
        if (_bot && _bot->checksInvariants() && !CheckInvariants()) return false;
    }
    // The chaos player's run is measured in frame time: it may pause the game at will (the
    // invariants say whether a pause is legitimate).
    const bool chaos = _bot && _bot->checksInvariants();
    const double now = chaos ? Clock() : _ledger.Now();
    // Time is a sum of frame steps and may land a hair short, such as 59.9999999999 for 60. The
    // tolerance prevents an extra frame then.
    if (now >= _options.seconds - 1e-9) return false;
    // For the chaos player this branch is taken each time, so a long pause doesn't count as a
    // stall. For the others, any advance of game time starts the count again.
    if (now > _lastTime || chaos) {
        _lastTime = now;
        _stalled = 0;
    } else if (++_stalled > kStalledFrames) {
        _err << "rollgold: game time has stood still for " << kStalledFrames << " frames at " << now
             << " s (time scale " << Time::timeScale() << ", panels shown: " << StateDump::Build()["panels"].dump()
             << "); the simulation stops\n";
        _exitCode = 1;
        return false;
    }
    // From here on the method returns true, so _frames counts only frames that are to be stepped.
    _progress.Update(now);
    ++_frames;

    // Ticks come in frame time, as a player's decisions do: also while the game is paused.
    const double clock = Clock();
    // No decision is made while a gesture is under way. Suppose a tick is due at 1.0 but the hand
    // is busy until 1.8: the bot decides at 1.8, and the loop below moves the next tick through
    // 1.5 to 2.0, so missed ticks are not made up.
    if (!_hand.busy() && clock >= _nextTick - 1e-9) {
        const BotMove move = _bot->Decide(_hand);
        ++_moves[static_cast<std::size_t>(move)];
        _restart = move == BotMove::Restart;
        // Waiting and idling are counted in _moves and passed to the ledger, but stay out of the
        // list of acts.
        if (move != BotMove::Wait && move != BotMove::Idle) _acts.push_back({now, move});
        _ledger.Decided(move, now);
        // Ticks keep to the half-second grid; a gesture that outlasts one takes the next at once.
        while (_nextTick <= clock + 1e-9) _nextTick += kTickSeconds;
    }
    // Runs after the decision, so that a gesture the bot has just started can reach the coming
    // frame.
    _hand.BeforeFrame();
    return true;
}

// Answers true once for each restart the bot decides on. The unscaled time of the ending session
// is added to _clockBefore first, which carries frame time across the restart, and the ledger is
// told before the game goes away.
bool Simulator::TakeRestart() {
    if (!_restart) return false;
    _restart = false;
    _clockBefore += Time::unscaledTime();
    _ledger.Restarting();
    return true;
}

// Prints what is needed to find the moment again: seed, frame and game time. The flag set here
// makes Run write a replay script.
bool Simulator::CheckInvariants() {
    const std::vector<std::string> broken = Invariants::Broken();
    if (broken.empty()) return true;
    _err << "rollgold: invariant broken with seed " << _options.seed << " at frame " << Time::frameCount()
         << " (game time " << Time::time() << " s):\n";
    for (const std::string& b : broken) _err << "  " << b << '\n';
    _invariantBroken = true;
    _exitCode = 1;
    return false;
}

// Must run while the game and its services are still up, because Summarise reads the GameManager,
// PlayerPrefs and Ads. The ledger is ended before its totals are read. Only a BotChaos has a
// replay.
void Simulator::OnStop() {
    if (const auto* chaos = dynamic_cast<const BotChaos*>(_bot.get())) _replay = chaos->ReplayScript();
    _hand.Cancel();
    _ledger.End();
    _progress.Finish(_ledger.Now());
    Summarise();
}

// Keys appear in the order they are added, as the JSON type is the ordered one. Without a
// GameManager, gold and levels come from the stored keys, with 0 gold and level 1 when nothing is
// stored.
void Simulator::Summarise() {
    using json = nlohmann::ordered_json;
    const GameManager* gm = _ledger.game();
    const SimulatorLedger::Board board = SimulatorLedger::BoardOf(gm);
    json s = json::object();
    s["gameSeconds"] = _ledger.Now();
    s["frames"] = _frames;
    s["bot"] = _bot ? _bot->name() : "";
    s["seed"] = _options.seed;
    s["gameVersion"] = GameVersionName(GameManager::gameVersion);
    s["gold"] = gm ? gm->baseCash : PlayerPrefs::GetFloat(StoredKeys::gold, 0);
    s["totalEarned"] = _ledger.totalEarned();
    s["curLevel"] = gm ? gm->curLevel : PlayerPrefs::GetInt(StoredKeys::curLevel, 1);
    s["unlockedLevel"] = gm ? gm->unlockedLevel : PlayerPrefs::GetInt(StoredKeys::unlockedLevel, 1);
    json levels = json::array();
    for (const auto& t : _ledger.levelTimes()) levels.push_back({{"level", t.level}, {"seconds", t.seconds}});
    s["levelTimes"] = std::move(levels);
    s["shapes"] = board.shapes;
    s["maxShapeLevel"] = board.maxShapeLevel;
    s["balls"] = board.balls;
    json purchases = json::object(), freeSteps = json::object();
    for (int k = 0; k < SimulatorLedger::KindCount; ++k) {
        const auto kind = static_cast<SimulatorLedger::Kind>(k);
        purchases[SimulatorLedger::KindName(kind)] = _ledger.purchases(kind);
        freeSteps[SimulatorLedger::KindName(kind)] = _ledger.freeSteps(kind);
    }
    purchases["levels"] = static_cast<int>(_ledger.levelTimes().size());
    s["purchases"] = std::move(purchases);
    s["freeSteps"] = std::move(freeSteps);
    json shapeLevels = json::array();
    // Index 0 stands for shape level 1, and a negative time means there is none to report: times
    // of 0, 12.5 and -1 list levels 1 and 2 only.
    for (std::size_t l = 0; l < _ledger.shapeLevelTimes().size(); ++l)
        if (_ledger.shapeLevelTimes()[l] >= 0)
            shapeLevels.push_back({{"level", l + 1}, {"seconds", _ledger.shapeLevelTimes()[l]}});
    s["shapeLevelTimes"] = std::move(shapeLevels);
    s["merges"] = _ledger.merges();
    s["ballsDestroyed"] = _ledger.ballsDestroyed();
    // Starts from zeros so that the five keys are present even when the ads in use are not
    // SimulatedAds.
    json ads = {{"interstitialsRequested", 0},
                {"interstitialsShown", 0},
                {"rewardedRequested", 0},
                {"rewardedShown", 0},
                {"rewardedEarned", 0}};
    if (const auto* simulated = dynamic_cast<const SimulatedAds*>(&Ads::Get())) {
        ads["interstitialsRequested"] = simulated->stats().interstitialsRequested;
        ads["interstitialsShown"] = simulated->stats().interstitialsShown;
        ads["rewardedRequested"] = simulated->stats().rewardedRequested;
        ads["rewardedShown"] = simulated->stats().rewardedShown;
        ads["rewardedEarned"] = simulated->stats().rewardedEarned;
    }
    s["ads"] = std::move(ads);
    s["tutorialDone"] = PlayerPrefs::HasKey(StoredKeys::tutorial);
    // A negative value means no time was recorded and becomes null, so it can't be mistaken for a
    // duration.
    s["tutorialSeconds"] = _ledger.tutorialSeconds() >= 0 ? json(_ledger.tutorialSeconds()) : json(nullptr);
    s["longestIdleSeconds"] = _ledger.longestIdleSeconds();
    s["clicks"] = _hand.clicks();
    s["drags"] = _hand.drags();
    s["blocked"] = _moves[static_cast<std::size_t>(BotMove::Blocked)];
    s["restarts"] = _moves[static_cast<std::size_t>(BotMove::Restart)];
    // Measure receives the summary built so far, so this comes after the fields above.
    s["economy"] = SimulatorEconomy::Measure(s, _ledger, gm ? gm->maxLevel : 5);
    _summary = std::move(s);
}

// Returns 2 for unusable options, before any frame is run. Otherwise the runner's status is
// returned, raised from 0 to 1 if the report can't be written. The summary goes to out and
// messages go to err, so out can be piped to a JSON reader.
int Simulator::Run(const CommandLine& options, std::vector<SceneManager::Entry> buildList, std::ostream& out,
                   std::ostream& err, bool errIsTerminal) {
    if (!options.simulate) {
        err << "rollgold: no --simulate SECONDS given\n";
        return 2;
    }
    std::unique_ptr<Bot> bot = Bot::Create(options.bot, options.seed.value_or(0));
    if (!bot) {
        err << "rollgold: option --bot expects " << Bot::NameList() << ", not '" << options.bot << "'\n";
        return 2;
    }
    // The directory is made before the simulation, so a bad path is reported at once and not after
    // a long run.
    if (!options.report.empty()) {
        std::error_code ec;
        fs::create_directories(options.report, ec);
        if (ec || !fs::is_directory(options.report)) {
            err << "rollgold: --report: cannot make the directory '" << options.report << "'"
                << (ec ? ": " + ec.message() : std::string()) << '\n';
            return 2;
        }
    }

    CommandLine run = options;
    const bool temporary = options.save.empty();
    if (temporary) {
        run.save = TemporarySave();
        // Process ids are reused, so a file of this name may be left from an earlier process that
        // was cut short. Removing it gives the run a fresh save.
        RemoveSave(run.save);
    }
    Options o;
    o.seconds = *options.simulate;
    o.seed = options.seed.value_or(0);
    o.terminal = errIsTerminal;
    Simulator simulator(std::move(bot), o, err);
    int status = HeadlessRunner(std::move(buildList)).Run(run, simulator, err);
    // Done before the status is looked at, so the temporary save goes away after a failed run too.
    if (temporary) RemoveSave(run.save);
    if (status == 2) return status;

    // The file name holds the seed, for example chaos-replay-7.rgs, so a second failing run with
    // that seed in the same directory replaces the first script.
    if (simulator.invariantBroken() && !simulator.replay().empty()) {
        std::error_code ec;
        const fs::path dir = options.report.empty() ? fs::temp_directory_path(ec) : fs::path(options.report);
        const fs::path path = dir / ("chaos-replay-" + std::to_string(o.seed) + ".rgs");
        const std::string variant =
            options.gameVersion ? std::string(" --game-version ") + CommandLine::GameVersionValue(*options.gameVersion)
                                : std::string();
        std::ofstream file(path);
        // ScriptParser skips the lines that start with # as comments. The last line checks the
        // invariants once the input has been replayed, so the script fails if they are broken at
        // that point.
        file << "# A chaos run that broke an invariant: rollgold --simulate " << *options.simulate
             << " --bot chaos --seed " << o.seed << variant << " plays it again exactly; this script replays its input\n"
             << "# (rollgold --headless --seed " << o.seed << variant << " --script " << path.string()
             << " on a fresh save).\n"
             << simulator.replay() << "expect invariants\n";
        err << "rollgold: the replay script is " << path.string() << '\n';
    }
    // Printed as a single line. The replace handler puts a substitute character for invalid UTF-8,
    // where the default would throw and lose the summary.
    out << simulator.summary().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n'
        << std::flush;
    if (!options.report.empty()) {
        std::string error;
        if (!ReportWriter::Write(options.report, simulator.summary(), simulator.ledger(), error)) {
            err << "rollgold: --report: " << error << '\n';
            // Only a 0 is changed, so an earlier failure keeps its own code.
            if (status == 0) status = 1;
        }
    }
    return status;
}

}  // namespace rg
