#pragma once

#include <vector>

#include "app/Bot.h"
#include "platform/core/EventChannel.h"
#include "platform/scene/Ref.h"

namespace rg {

class AddBall;
class GameManager;
class Income;
class ObjectSpawn;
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
    // After every decision tick of the bot.
    void Decided(BotMove move, double time);

    static Board BoardOf(const GameManager* gm);

    double totalEarned() const { return _earned; }
    int shapePurchases() const { return _shapes; }
    int ballPurchases() const { return _balls; }
    int incomePurchases() const { return _income; }
    int merges() const { return _merges; }
    // Balls destroyed on the board (the game replaces each one at once).
    int ballsDestroyed() const { return _ballsDestroyed; }
    const std::vector<LevelTime>& levelTimes() const { return _levelTimes; }
    const std::vector<Row>& timeline() const { return _rows; }
    // Game seconds at which the tutorial was over; negative while it is not.
    double tutorialSeconds() const { return _tutorialSeconds; }
    // The longest stretch of ticks with nothing affordable to buy or merge.
    double longestIdleSeconds() const;
    // The started level manager being watched, or nullptr.
    GameManager* game() const;

private:
    // An upgrade whose steps are counted: its level as last seen.
    struct Watched {
        Ref<UpgradeBase> upgrade;
        int level = -1;  // -1 until seen started
        int* count = nullptr;
    };
    void Follow(GameManager* gm);
    // The gold spent on the upgrade's steps since the last frame; counts them.
    double Spent(Watched& w);
    void AddRow(double time);

    Ref<GameManager> _gm;
    double _gold = 0;  // the stored balance after the last frame
    double _spentThisFrame = 0;
    Watched _watched[3];
    double _earned = 0;
    int _shapes = 0, _balls = 0, _income = 0, _merges = 0, _ballsDestroyed = 0;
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
