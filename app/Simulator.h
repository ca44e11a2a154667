#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/BotHand.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/SimulatorLedger.h"
#include "app/SimulatorProgress.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"

namespace rg {

// A bot playing the real game in the headless runner for a span of game time. Before every
// frame it feeds the hand's gesture in progress; every 0.5 s of frame time the bot decides
// on the next one; after every frame the ledger keeps the books. At the end it sums the run
// up as one JSON object (docs/automation.md lists the fields).
class Simulator final : public HeadlessRunner::Driver {
public:
    static constexpr double kTickSeconds = 0.5;
    // Frames without game time passing after which the run gives up (time scale 0).
    static constexpr int kStalledFrames = 600;

    struct Options {
        double seconds = 60;
        std::uint32_t seed = 0;
        bool terminal = false;  // standard error is a terminal: draw the progress bar
    };

    Simulator(std::unique_ptr<Bot> bot, const Options& options, std::ostream& err);

    bool BeforeFrame() override;
    void OnStop() override;
    // The bot's restart, once it asked for one.
    bool TakeRestart() override;
    int exitCode() const override { return _exitCode; }

    // Built when the run stops.
    const nlohmann::ordered_json& summary() const { return _summary; }
    const SimulatorLedger& ledger() const { return _ledger; }
    const BotHand& hand() const { return _hand; }
    // How many ticks ended in each move, by BotMove.
    const std::vector<int>& moves() const { return _moves; }
    // Every tick at which the bot did something (not Wait or Idle), in order.
    struct Act {
        double time;
        BotMove move;
    };
    const std::vector<Act>& acts() const { return _acts; }
    // The script of the chaos player's input up to the last frame (empty for the other bots),
    // and whether the run stopped at a broken invariant.
    const std::string& replay() const { return _replay; }
    bool invariantBroken() const { return _invariantBroken; }

    // The whole --simulate command: the run on the save file (a fresh temporary one without
    // --save), the summary as the last line of `out`, the report when asked for. Returns the
    // exit status (2 for unusable options, a report directory that cannot be made, a save
    // file that cannot be opened).
    static int Run(const CommandLine& options, std::vector<SceneManager::Entry> buildList, std::ostream& out,
                   std::ostream& err, bool errIsTerminal);

private:
    void Summarise();
    // The invariants after a frame; false, with the message, when one is broken.
    bool CheckInvariants();

    std::unique_ptr<Bot> _bot;
    Options _options;
    std::ostream& _err;
    BotHand _hand;
    SimulatorLedger _ledger;
    SimulatorProgress _progress;
    nlohmann::ordered_json _summary;
    std::vector<int> _moves;
    std::vector<Act> _acts;
    // Frame time of the run: of every process it played, summed.
    double Clock() const { return _clockBefore + Time::unscaledTime(); }

    bool _begun = false;
    bool _restart = false;
    double _clockBefore = 0;  // frame time of the processes before this one
    double _nextTick = 0;
    double _lastTime = -1;
    int _stalled = 0;
    std::int64_t _frames = 0;
    int _exitCode = 0;
    std::string _replay;
    bool _invariantBroken = false;
};

}  // namespace rg
