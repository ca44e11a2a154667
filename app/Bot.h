#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rg {

class BotHand;
class SimulatorLedger;

// What a bot did at one decision tick.
enum class BotMove {
    Wait,      // nothing can be done now: no level yet, a drag or a load in progress
    Idle,      // nothing affordable to buy and nothing to merge
    Tutorial,  // a step of the tutorial
    Merge,     // dragged a shape onto an equal one
    BuyShape,
    BuyBall,
    BuyIncome,
    BuyLevel,    // bought the next level
    NextLevel,   // moved on to a level bought before
    ClosePanel,  // closed a panel that covered the wanted button
    BuyUpgrade,  // an upgrade of the upgrade panel: inherited income or offline earnings
    TakeFree,    // a free offer, a boost, the bonus balloon or the doubled offline prize
    Claim,       // claimed an achievement's reward
    OpenPanel,   // opened a panel to act in it
    Save,        // the purchase worth making is not affordable yet
    Random,      // an input of the chaos player
    Restart,     // the chaos player quits the game and starts it again on the same save
    Blocked,     // the wanted button was covered and nothing closes the cover
};

// A player of the simulation. Every decision tick it looks at the game objects and may start
// one gesture with the hand; it never changes the game directly.
class Bot {
public:
    virtual ~Bot() = default;
    virtual const char* name() const = 0;
    // Looks at the game and starts at most one gesture (the hand is free when called).
    virtual BotMove Decide(BotHand& hand) = 0;
    // The simulator checks the game's invariants after every frame while this bot plays.
    virtual bool checksInvariants() const { return false; }
    // The books of the run, for a bot that weighs its purchases by the gold they bring.
    void Watch(const SimulatorLedger* ledger) { _ledger = ledger; }

    // The bot of that name (the chaos player draws its input from seed), or nullptr.
    static std::unique_ptr<Bot> Create(const std::string& name, std::uint32_t seed = 0);
    static bool Exists(const std::string& name);
    // The names for a message: "greedy".
    static std::string NameList();
    static const char* MoveName(BotMove move);

protected:
    const SimulatorLedger* _ledger = nullptr;
};

}  // namespace rg
