/*
 * Books a played game by comparing what stands after a frame with what was stored after the frame
 * before. Begin takes the starting balance and reward count, so only later changes are booked.
 * Observe then follows the current level manager, counts lost balls, adds up the spending and
 * derives the earnings from the balance. The merge and level callbacks run between two calls of
 * Observe; a level's price waits in _spentThisFrame until the next one. AddRow turns these totals
 * into timeline rows, and End closes the timeline.
 */
#include "app/SimulatorLedger.h"

#include <algorithm>

#include "balls/AddBall.h"
#include "board/DragManager.h"
#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "upgrades/Income.h"
#include "upgrades/InheritIncomeUpgrade.h"
#include "upgrades/OfflineProgressUpgrade.h"

namespace rg {

// Covers a ledger that goes without End: the channels are static and their callbacks hold this
// pointer, so a later event would reach a dead object.
SimulatorLedger::~SimulatorLedger() {
    if (_subscribed) {
        DragManager::OnShapeMerge.Unsubscribe(_mergeToken);
        GameManager::OnLevelComplite.Unsubscribe(_levelToken);
    }
}

namespace {
// With an advertisement service other than the simulated one the count stays 0, so every upgrade
// step then counts as paid.
long long RewardsEarned() {
    const auto* ads = dynamic_cast<const SimulatedAds*>(&Ads::Get());
    return ads ? ads->stats().rewardedEarned : 0;
}
}  // namespace

const char* SimulatorLedger::KindName(Kind kind) {
    switch (kind) {
        case Shape:
            return "shapes";
        case Ball:
            return "balls";
        case Income:
            return "income";
        case InheritIncome:
            return "inheritIncome";
        case Offline:
            return "offline";
        case KindCount:
            break;
    }
    return "?";
}

// The balance and the reward count are read before Observe runs; otherwise gold already in the
// save would be booked as earned.
void SimulatorLedger::Begin() {
    _rewardsSeen = RewardsEarned();
    _mergeToken = DragManager::OnShapeMerge.Subscribe([this](int) { ++_merges; });
    _levelToken = GameManager::OnLevelComplite.Subscribe([this](int level) {
        _levelTimes.push_back({level, Now()});
        // The price was paid in this frame, before the level went up.
        if (GameManager* gm = _gm.get()) _spentThisFrame += gm->nextLevelPrice;
    });
    _subscribed = true;
    _gold = PlayerPrefs::GetFloat(StoredKeys::gold, 0);
    // Makes a row due at once, which the Observe below writes.
    _nextRow = Now();
    Observe();
}

void SimulatorLedger::End() {
    if (_subscribed) {
        DragManager::OnShapeMerge.Unsubscribe(_mergeToken);
        GameManager::OnLevelComplite.Unsubscribe(_levelToken);
        _subscribed = false;
    }
    // A row already written at this very moment serves as the last one, so the timeline never ends
    // in two rows of equal time.
    if (_rows.empty() || _rows.back().time < Now()) AddRow(Now());
}

// Looks up the upgrades of the new level and forgets the levels seen, so the first reading of each
// is a baseline and not a purchase.
void SimulatorLedger::Follow(GameManager* gm) {
    _gm = gm;
    _liveBalls.clear();  // the balls of a level that goes are not destroyed on the board
    _watched[Shape].upgrade = FindObjectOfType<ObjectSpawn>();
    _watched[Ball].upgrade = FindObjectOfType<AddBall>();
    _watched[Income].upgrade = FindObjectOfType<rg::Income>();
    _watched[InheritIncome].inherited = FindObjectOfType<InheritIncomeUpgrade>();
    _watched[Offline].inherited = FindObjectOfType<OfflineProgressUpgrade>();
    for (Watched& w : _watched) w.level = -1;
}

double SimulatorLedger::Spent(Kind kind, bool rewarded) {
    Watched& w = _watched[kind];
    const Component* c = w.upgrade ? static_cast<const Component*>(w.upgrade.get()) : w.inherited.get();
    // An upgrade that has not started is left unread, as its level may not be loaded yet.
    if (!c || !c->started()) return 0;
    const int level = w.upgrade ? w.upgrade->level : w.inherited->level;
    const auto& db = w.upgrade ? w.upgrade->upgradeDB : w.inherited->upgradeDB;
    double spent = 0;
    // The price index is the level a step starts from: going from 2 to 4 adds prices[2] and
    // prices[3]. Steps beyond the price table, or without one, are counted but add no gold.
    if (w.level >= 0 && level > w.level) {
        (rewarded ? _free : _paid)[kind] += level - w.level;
        const auto& prices = db ? db->upgradePrice : std::vector<double>{};
        for (int l = w.level; l < level && !rewarded; ++l)
            if (l < static_cast<int>(prices.size())) spent += prices[static_cast<std::size_t>(l)];
    }
    // Stored even when the level fell, so a later rise is measured from the lower level.
    w.level = level;
    return spent;
}

void SimulatorLedger::Observe() {
    GameManager* gm = _gm.get();
    if (!gm || gm->destroyPending()) {
        gm = FindObjectOfType<GameManager>();
        if (gm)
            Follow(gm);
        else
            _gm = nullptr;
    }
    if (gm) {
        // A reference that was listed after the last frame and is empty now stands for a destroyed
        // ball. This has to come before the list is replaced.
        for (const Ref<GameObject>& ball : _liveBalls) _ballsDestroyed += ball ? 0 : 1;
        _liveBalls = gm->balls;
        // Lower levels not seen so far get the same time: if only level 1 was known and a shape of
        // level 3 appears, levels 2 and 3 are both stamped now.
        const int top = BoardOf(gm).maxShapeLevel;
        if (static_cast<int>(_shapeLevelTimes.size()) < top) _shapeLevelTimes.resize(static_cast<std::size_t>(top), -1);
        for (int l = 0; l < top; ++l)
            if (_shapeLevelTimes[static_cast<std::size_t>(l)] < 0)
                _shapeLevelTimes[static_cast<std::size_t>(l)] = Now();
    }
    // A step taken in a frame whose rewarded advertisement paid was the reward's, not bought.
    const long long rewards = RewardsEarned();
    const bool rewarded = rewards > _rewardsSeen;
    _rewardsSeen = rewards;
    double spent = _spentThisFrame;
    _spentThisFrame = 0;
    for (int k = 0; k < KindCount; ++k) spent += Spent(static_cast<Kind>(k), rewarded);
    // The stored balance, written at every earning and payment, runs on across the scenes
    // (a new level's manager has none until it starts).
    const double gold = PlayerPrefs::GetFloat(StoredKeys::gold, 0);
    // A balance going from 100 to 70 with 50 spent means 20 earned. A negative result is dropped,
    // so the total never falls.
    const double gained = gold - _gold + spent;
    if (gained > 0) _earned += gained;
    _gold = gold;
    if (_tutorialSeconds < 0 && PlayerPrefs::HasKey(StoredKeys::tutorial)) _tutorialSeconds = Now();
    if (Now() >= _nextRow) AddRow(Now());
}

// A stretch opens at the first Idle or Save tick and ends at the first tick with another move:
// idle from 10 s and a purchase at 11.5 s make 1.5 s.
void SimulatorLedger::Decided(BotMove move, double time) {
    if (move == BotMove::Idle || move == BotMove::Save) {
        if (_idleSince < 0) _idleSince = time;
    } else if (_idleSince >= 0) {
        _longestIdle = std::max(_longestIdle, time - _idleSince);
        _idleSince = -1;
    }
    _lastTick = time;
}

// A stretch still open counts up to the last tick, so a run that ends idle is measured too.
double SimulatorLedger::longestIdleSeconds() const {
    return _idleSince >= 0 ? std::max(_longestIdle, _lastTick - _idleSince) : _longestIdle;
}

GameManager* SimulatorLedger::game() const {
    GameManager* gm = _gm.get();
    return gm && gm->started() ? gm : nullptr;
}

// Empty references and objects without an ObjectManager are passed over, so a null manager or an
// empty board gives zeros.
SimulatorLedger::Board SimulatorLedger::BoardOf(const GameManager* gm) {
    Board b;
    if (!gm) return b;
    for (const Ref<GameObject>& ref : gm->objects) {
        const GameObject* shape = ref.get();
        const auto* record = shape ? shape->GetComponent<ObjectManager>() : nullptr;
        if (!record) continue;
        ++b.shapes;
        b.maxShapeLevel = std::max(b.maxShapeLevel, record->level);
    }
    for (const Ref<GameObject>& ball : gm->balls)
        if (ball) ++b.balls;
    return b;
}

void SimulatorLedger::AddRow(double time) {
    Row row;
    row.time = time;
    row.totalEarned = _earned;
    const GameManager* gm = _gm.get();
    if (gm && gm->started()) {
        row.gold = gm->baseCash;
        row.level = gm->curLevel;
        row.unlockedLevel = gm->unlockedLevel;
        const Board board = BoardOf(gm);
        row.shapes = board.shapes;
        row.balls = board.balls;
        row.maxShapeLevel = board.maxShapeLevel;
        if (const auto* offline = dynamic_cast<const OfflineProgressUpgrade*>(_watched[Offline].inherited.get());
            offline && offline->level >= 0 && offline->level < static_cast<int>(offline->progressVal.size()))
            // The prize goes through the earning's formula when it is collected.
            row.offlinePerHour = gm->CreditedGold(offline->progressVal[static_cast<std::size_t>(offline->level)]);
    } else {
        // Between levels (and in the start-up scene) the stored state stands in.
        row.gold = PlayerPrefs::GetFloat(StoredKeys::gold, 0);
        row.level = PlayerPrefs::GetInt(StoredKeys::curLevel, 1);
        row.unlockedLevel = PlayerPrefs::GetInt(StoredKeys::unlockedLevel, 1);
    }
    // The rate over the last minute: from the latest row at least a minute old, else from
    // the first row.
    const Row* from = nullptr;
    // Searches from the newest row back; if none is old enough, the loop ends on the first row.
    // The small tolerance keeps a row exactly 60 s old from being missed through rounding.
    for (auto it = _rows.rbegin(); it != _rows.rend(); ++it) {
        from = &*it;
        if (it->time <= time - 60 + 1e-6) break;
    }
    // Scaled to a full minute: 50 gold earned in the 30 s since the first row gives 100. Without
    // an earlier row the rate stays 0.
    if (from && time > from->time) row.goldPerMinute = (_earned - from->totalEarned) * 60 / (time - from->time);
    // The next due time then moves on in whole steps past this row, so one long frame leaves a gap
    // instead of a burst of rows.
    _rows.push_back(row);
    while (_nextRow <= time) _nextRow += kRowSeconds;
}

}  // namespace rg
