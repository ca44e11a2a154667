/*
 * Makes the simulation's players from their names and puts their moves into words. Create, Exists
 * and NameList each spell out the names, so a new bot has to be added to all three.
 */
#include "app/Bot.h"

#include "app/BotChaos.h"
#include "app/BotGreedy.h"
#include "app/BotPlanner.h"

namespace rg {

// Names match exactly, case included, and any other name gives nullptr. The seed matters to the
// chaos player alone.
std::unique_ptr<Bot> Bot::Create(const std::string& name, std::uint32_t seed) {
    if (name == "greedy") return std::make_unique<BotGreedy>();
    if (name == "planner") return std::make_unique<BotPlanner>();
    if (name == "chaos") return std::make_unique<BotChaos>(seed);
    return nullptr;
}

// Answers without building a bot; it must accept the same names as Create.
bool Bot::Exists(const std::string& name) {
    return name == "greedy" || name == "planner" || name == "chaos";
}

std::string Bot::NameList() {
    return "greedy, planner or chaos";
}

// BotChaos also writes these words into the remarks of its replay script.
const char* Bot::MoveName(BotMove move) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new move.
    switch (move) {
        case BotMove::Wait:
            return "wait";
        case BotMove::Idle:
            return "idle";
        case BotMove::Tutorial:
            return "tutorial";
        case BotMove::Merge:
            return "merge";
        case BotMove::BuyShape:
            return "buy shape";
        case BotMove::BuyBall:
            return "buy ball";
        case BotMove::BuyIncome:
            return "buy income";
        case BotMove::BuyLevel:
            return "buy level";
        case BotMove::NextLevel:
            return "next level";
        case BotMove::ClosePanel:
            return "close panel";
        case BotMove::BuyUpgrade:
            return "buy upgrade";
        case BotMove::TakeFree:
            return "take free";
        case BotMove::Claim:
            return "claim";
        case BotMove::OpenPanel:
            return "open panel";
        case BotMove::Restart:
            return "restart";
        case BotMove::Save:
            return "save";
        case BotMove::Random:
            return "random";
        case BotMove::Blocked:
            return "blocked";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

}  // namespace rg
