/*
 * Turns names into bots and moves into readable text. Create, Exists and NameList each spell out
 * the known names by hand, and the command line accepts a name by asking Exists, so a new bot has
 * to be added to all three.
 */
#include "app/Bot.h"

#include "app/BotGreedy.h"

namespace rg {

std::unique_ptr<Bot> Bot::Create(const std::string& name) {
    if (name == "greedy") return std::make_unique<BotGreedy>();
    return nullptr;
}

bool Bot::Exists(const std::string& name) {
    return name == "greedy";
}

std::string Bot::NameList() {
    return "greedy";
}

const char* Bot::MoveName(BotMove move) {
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
        case BotMove::Blocked:
            return "blocked";
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets a compiler
    // warn when a new move has no name here.
    return "?";
}

}  // namespace rg
