#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/BotGreedy.h"

namespace rg {

// The chaos player: seeded random input through every path a person has. Each tick it does
// one of: a click on any shown button (free offers and advertisements included), a tap or a
// drag anywhere on the screen (board, HUD, panels), a key (Esc, space, a digit), a change of
// what the advertisements do (shown, skipped, declined), a jump of the calendar clock
// (forward or back), a new size of the screen, or a restart of the game on the same save. Before the tutorial is over it follows the tutorial's steps at most ticks,
// so that the rest of the game is reached too. The simulator checks the invariants after every frame while it plays.
// It keeps what it did as script lines, so that a broken run can be replayed.
class BotChaos final : public Bot {
public:
    explicit BotChaos(std::uint32_t seed) : _random(seed) {}
    const char* name() const override { return "chaos"; }
    BotMove Decide(BotHand& hand) override;
    bool checksInvariants() const override { return true; }

    // The script of the run so far: its inputs with the frames between them, up to the frame
    // that ran last.
    std::string ReplayScript() const;

private:
    // Appends a script line for an input that begins in this frame and lasts `frames`.
    void Record(const std::string& line, int frames);
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(_random); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }

    std::mt19937 _random;
    BotGreedy _guide;  // the tutorial's steps
    std::vector<std::string> _lines;
    long long _freeFrom = 1;  // the first frame after the last recorded input
};

}  // namespace rg
