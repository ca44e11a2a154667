#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Singleton.h"

namespace rg {

// The floating "$" texts of the level, kept as data: one entry per payment with where it rose
// from, when, the gold credited and the reward colour of that moment (green, yellow during
// the income boost). Nothing moves them: whoever draws them animates an entry from its age.
// It rises 0.9 above its start in 0.9 s while it fades out over 2 s, and is gone at 1.1 s.
class GameManager;

class PrizeCanvasText : public Singleton<PrizeCanvasText> {
    RG_COMPONENT(PrizeCanvasText)

public:
    struct Entry {
        Vector3 at;                // world position it rises from
        double start = 0;          // game time of the payment
        double amount = 0;         // the gold credited
        Color color;               // the reward colour when it was paid
        std::uint64_t source = 0;  // instance id of the paying shape or flap
    };
    static constexpr float kRise = 0.9f, kRiseTime = 0.9f, kFadeTime = 2, kLifeTime = 1.1f;

    // Shows what a hit worth `val` credits now, rising from `at` (world) in the game manager's
    // reward colour; `source` is the paying shape or flap.
    static void Show(GameManager* gm, const Component* source, Vector3 at, double val);
    // The entries still showing now, oldest first.
    const std::vector<Entry>& Showing();

    // Where an entry stands and how opaque it is at game time `now`.
    static Vector3 PositionAt(const Entry& e, double now);
    static float AlphaAt(const Entry& e, double now);
    // The amount as the gold counter shows money ("$3.0", "$1.5K").
    static std::string Text(const Entry& e);

private:
    void DropExpired(double now);
    std::vector<Entry> _entries;
};

}  // namespace rg
