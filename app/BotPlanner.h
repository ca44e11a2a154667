#pragma once

#include <string>

#include "app/BotGreedy.h"

namespace rg {

class AchievementManager;
class InheritIncomeUpgrade;
class OfflineProgressUpgrade;

// The thoughtful player. It answers a pausing panel with what pays most (the doubled
// offline prize, the kept shape), follows the tutorial, takes the bonus balloon, merges
// whatever it can, claims achievements, takes the free offers and the income boost, and
// weighs every purchase by its payback time: the price over the gold per second it adds,
// estimated from the rate the run earns now (the ledger's last minute). It buys the best
// one when affordable, else saves for it; it buys the next level once the level's best
// purchase would take longer than kLevelPaybackSeconds to pay back.
class BotPlanner final : public BotGreedy {
public:
    // A purchase on the level that pays back slower than this makes the next level the
    // better investment.
    static constexpr double kLevelPaybackSeconds = 170;
    // How often the upgrade panel is looked into for free steps and boosts.
    static constexpr double kPanelVisitSeconds = 30;
    // What an hour away should pay at least, against an hour of play, and the seconds of
    // play a step toward it may cost.
    static constexpr double kOfflineShare = 0.2;
    static constexpr double kOfflinePriceSeconds = 120;
    static constexpr double kFreeRetrySeconds = 300;

    const char* name() const override { return "planner"; }
    BotMove Decide(BotHand& hand) override;

    // What a purchase costs and the gold per second it is expected to add.
    struct Offer {
        BotMove move = BotMove::Idle;
        Button* button = nullptr;
        double price = 0;
        double gain = 0;       // gold per second
        bool inPanel = false;  // bought in the upgrade panel
        double payback() const { return gain > 0 ? price / gain : 1e300; }
        bool valid() const { return move != BotMove::Idle; }
    };

private:
    // Whether rewarded advertisements are worth asking for now; after one that paid nothing
    // the free offers rest for kFreeRetrySeconds.
    bool AdsPay();
    BotMove AnswerPause(BotHand& hand, bool adsPay);
    BotMove InUpgradePanel(BotHand& hand, const Offer* best, bool adsPay);
    BotMove InAchievementPanel(BotHand& hand);
    // The best purchase by payback time, or one with no button when nothing is for sale.
    Offer Best(GameManager& gm);
    double Rate() const;

    Ref<AchievementManager> _achievements;
    Ref<InheritIncomeUpgrade> _inherit;
    Ref<OfflineProgressUpgrade> _offline;
    double _lastPanelVisit = -1e9;
    bool _doubleTried = false;
    long long _rewardsAsked = 0, _rewardsEarned = 0;
    double _freeAgain = 0;
};

}  // namespace rg
