#pragma once

#include <vector>

#include "app/Bot.h"
#include "platform/core/EventChannel.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Time.h"

namespace rg {

class GameManager;
class InheritUpgradeBase;
class UpgradeBase;

// The books of a simulated run, kept by watching the game after every frame: the gold
// earned (every rise of the stored balance, with the purchases of that frame added back,
// since under Version1 the game keeps no total of its own), the paid purchase steps, merges, the times at which
// levels were bought, the balls destroyed, the stretches with nothing to do, and a timeline
// row every 10 s of game time.
class SimulatorLedger {
public:
    static constexpr double kRowSeconds = 10;

    struct Row {
        double time = 0;
        double gold = 0;
        double totalEarned = 0;
        double goldPerMinute = 0;  // earned over the last minute (or since the start)
        int level = 0;
        int unlockedLevel = 0;
        int shapes = 0;
        int balls = 0;
        int maxShapeLevel = 0;
        double offlinePerHour = 0;  // what an hour away would pay now, credited
    };
    struct LevelTime {
        int level;
        double seconds;
    };
    // The board and balls of the level being played.
    struct Board {
        int shapes = 0;
        int maxShapeLevel = 0;
        int balls = 0;
    };

    SimulatorLedger() = default;
    ~SimulatorLedger();
    SimulatorLedger(const SimulatorLedger&) = delete;
    SimulatorLedger& operator=(const SimulatorLedger&) = delete;

    // Subscribes to the game's channels (merges, level purchases) and writes the first row.
    void Begin();
    // Unsubscribes and writes the last row.
    void End();
    // After every frame.
    void Observe();
    // Before the game restarts (a new process on the same save): its clock starts over, the
    // books' times go on.
    void Restarting() { _timeBefore += Time::time(); }
    // Game time of the run: of every process it played, summed.
    double Now() const { return _timeBefore + Time::time(); }
    // After every decision tick of the bot.
    void Decided(BotMove move, double time);

    static Board BoardOf(const GameManager* gm);

    // The kinds of steps counted: the per-level shape, ball and income upgrades, and the
    // inherited income and offline earnings.
    enum Kind { Shape, Ball, Income, InheritIncome, Offline, KindCount };
    static const char* KindName(Kind kind);

    double totalEarned() const { return _earned; }
    // Paid steps of a kind; free steps (a rewarded advertisement's) apart.
    int purchases(Kind kind) const { return _paid[kind]; }
    int freeSteps(Kind kind) const { return _free[kind]; }
    int shapePurchases() const { return _paid[Shape]; }
    int ballPurchases() const { return _paid[Ball]; }
    int incomePurchases() const { return _paid[Income]; }
    // The game time at which a shape of each level (index level - 1) first stood on a
    // board; negative for levels not reached.
    const std::vector<double>& shapeLevelTimes() const { return _shapeLevelTimes; }
    int merges() const { return _merges; }
    // Balls destroyed on the board (the game replaces each one at once).
    int ballsDestroyed() const { return _ballsDestroyed; }
    const std::vector<LevelTime>& levelTimes() const { return _levelTimes; }
    const std::vector<Row>& timeline() const { return _rows; }
    // Game seconds at which the tutorial was over; negative while it is not.
    double tutorialSeconds() const { return _tutorialSeconds; }
    // The longest stretch of ticks with nothing done: nothing affordable to buy or merge, or
    // saving up for a purchase.
    double longestIdleSeconds() const;
    // The started level manager being watched, or nullptr.
    GameManager* game() const;

private:
    double _timeBefore = 0;  // game time of the processes before this one
    // An upgrade whose steps are counted: its level as last seen.
    struct Watched {
        Ref<UpgradeBase> upgrade;           // a per-level upgrade, or
        Ref<InheritUpgradeBase> inherited;  // an inherited one
        int level = -1;                     // -1 until seen started
    };
    void Follow(GameManager* gm);
    // The gold spent on the kind's steps since the last frame; counts them, as free steps
    // when a rewarded advertisement paid in this frame.
    double Spent(Kind kind, bool rewarded);
    void AddRow(double time);

    Ref<GameManager> _gm;
    double _gold = 0;  // the stored balance after the last frame
    double _spentThisFrame = 0;
    Watched _watched[KindCount];
    int _paid[KindCount] = {};
    int _free[KindCount] = {};
    long long _rewardsSeen = 0;  // rewarded advertisements earned, after the last frame
    std::vector<double> _shapeLevelTimes;
    double _earned = 0;
    int _merges = 0, _ballsDestroyed = 0;
    std::vector<Ref<GameObject>> _liveBalls;  // the level's balls after the last frame
    std::vector<LevelTime> _levelTimes;
    std::vector<Row> _rows;
    double _nextRow = 0;
    double _tutorialSeconds = -1;
    double _idleSince = -1;
    double _longestIdle = 0;
    double _lastTick = 0;
    EventChannel<int>::Token _mergeToken = 0;
    EventChannel<int>::Token _levelToken = 0;
    bool _subscribed = false;
};

}  // namespace rg
