#pragma once

#include <vector>

namespace rg {

// A price table: entry i is the gold price of the step from upgrade level i to i + 1. The
// last entry belongs to the maximum level: it is shown but never charged.
struct UpgradeSO {
    std::vector<double> upgradePrice;
};

}  // namespace rg
