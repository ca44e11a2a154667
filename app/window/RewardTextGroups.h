#pragma once

#include <vector>

#include "balls/PrizeCanvasText.h"

namespace rg {

// Keeps a busy board's floating amounts readable: the payments one piece makes within a short
// moment, or that rise from about the same spot, show as one rising text with their sum, from
// where and when the first of them rose.
class RewardTextGroups {
public:
    struct Group {
        PrizeCanvasText::Entry first;  // its position, age and colour lead the text
        double amount = 0;             // the gold of every payment in the group
        int payments = 0;
    };
    // Payments of one source this close after the group's first join it, in seconds.
    static constexpr double kMoment = 0.4;
    // Payments of the moment that rise closer than this (world units) to a group join it.
    static constexpr float kNear = 0.5f;

    // The groups of the entries (oldest first), in the order of their first payments.
    static std::vector<Group> Gather(const std::vector<PrizeCanvasText::Entry>& entries, double moment = kMoment);
};

}  // namespace rg
