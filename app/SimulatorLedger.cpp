/*
 * Derives a run's income and purchases by comparing the stored gold balance and the upgrade levels
 * between successive Observe calls. Begin has to come first: it binds the counters that Spent
 * raises and subscribes to the channels, whose callbacks collect merges and level prices while a
 * frame runs. Observe then finds the level manager again if needed, adds up the frame's spending
 * and turns the balance change into earnings, which AddRow samples into the timeline. End drops
 * the subscriptions, and the destructor does so if End was never called.
 */
#include "app/SimulatorLedger.h"

#include <algorithm>

#include "balls/AddBall.h"
#include "board/DragManager.h"
#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "upgrades/Income.h"

namespace rg {

// The callbacks capture this, so they must not outlive the ledger.
SimulatorLedger::~SimulatorLedger() {
    if (_subscribed) {
        DragManager::OnShapeMerge.Unsubscribe(_mergeToken);
        GameManager::OnLevelComplite.Unsubscribe(_levelToken);
    }
}

void SimulatorLedger::Begin() {
    // These pointers lead to the ledger's own members, so a copied ledger would count into the
    // original.
    _watched[0].count = &_shapes;
    _watched[1].count = &_balls;
    _watched[2].count = &_income;
    _mergeToken = DragManager::OnShapeMerge.Subscribe([this](int) { ++_merges; });
    _levelToken = GameManager::OnLevelComplite.Subscribe([this](int level) {
        _levelTimes.push_back({level, Time::time()});
        // The price was paid in this frame, before the level went up.
        if (GameManager* gm = _gm.get()) _spentThisFrame += gm->nextLevelPrice;
    });
    _subscribed = true;
    // Starting from the balance already stored keeps gold from an earlier session out of the
    // earnings.
    _gold = PlayerPrefs::GetFloat(StoredKeys::gold, 0);
    // A due time of now makes the Observe below write the first row.
    _nextRow = Time::time();
    Observe();
}

void SimulatorLedger::End() {
    if (_subscribed) {
        DragManager::OnShapeMerge.Unsubscribe(_mergeToken);
        GameManager::OnLevelComplite.Unsubscribe(_levelToken);
        _subscribed = false;
    }
    // Observe may already have written a row at this very time; a second one would repeat it.
    if (_rows.empty() || _rows.back().time < Time::time()) AddRow(Time::time());
}

void SimulatorLedger::Follow(GameManager* gm) {
    _gm = gm;
    _liveBalls.clear();  // the balls of a level that goes are not destroyed on the board
    _watched[0].upgrade = FindObjectOfType<ObjectSpawn>();
    _watched[1].upgrade = FindObjectOfType<AddBall>();
    _watched[2].upgrade = FindObjectOfType<Income>();
    // With -1 the next Spent only notes the level, so steps owned before are not counted as
    // purchases.
    for (Watched& w : _watched) w.level = -1;
}

double SimulatorLedger::Spent(Watched& w) {
    const UpgradeBase* u = w.upgrade.get();
    // The level stays at -1 until the upgrade has started, so a value set during its start is not
    // taken for a purchase.
    if (!u || !u->started()) return 0;
    double spent = 0;
    // Prices are indexed by the level held before the step: going from 2 to 4 counts two steps and
    // adds prices[2] and prices[3]. Steps past the end of the table are counted but add no gold.
    if (w.level >= 0 && u->level > w.level) {
        *w.count += u->level - w.level;
        const auto& prices = u->upgradeDB ? u->upgradeDB->upgradePrice : std::vector<double>{};
        for (int l = w.level; l < u->level; ++l)
            if (l < static_cast<int>(prices.size())) spent += prices[static_cast<std::size_t>(l)];
    }
    w.level = u->level;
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
        // A reference that has gone empty since the last frame is a destroyed ball, so this has to
        // run before the list is replaced.
        for (const Ref<GameObject>& ball : _liveBalls) _ballsDestroyed += ball ? 0 : 1;
        _liveBalls = gm->balls;
    }
    double spent = _spentThisFrame;
    _spentThisFrame = 0;
    for (Watched& w : _watched) spent += Spent(w);
    // The stored balance, written at every earning and payment, runs on across the scenes
    // (a new level's manager has none until it starts).
    const double gold = PlayerPrefs::GetFloat(StoredKeys::gold, 0);
    // A balance going from 100 to 80 with 50 spent means 30 was earned. Results of zero or less
    // are dropped, so the total never falls.
    const double gained = gold - _gold + spent;
    if (gained > 0) _earned += gained;
    _gold = gold;
    if (_tutorialSeconds < 0 && PlayerPrefs::HasKey(StoredKeys::tutorial)) _tutorialSeconds = Time::time();
    if (Time::time() >= _nextRow) AddRow(Time::time());
}

void SimulatorLedger::Decided(BotMove move, double time) {
    if (move == BotMove::Idle) {
        // Only the first Idle tick sets the start. Idle at 5.0 and 5.5, then another move at 6.0,
        // gives a stretch of 1.0 s.
        if (_idleSince < 0) _idleSince = time;
    } else if (_idleSince >= 0) {
        _longestIdle = std::max(_longestIdle, time - _idleSince);
        _idleSince = -1;
    }
    _lastTick = time;
}

double SimulatorLedger::longestIdleSeconds() const {
    // A stretch still open is measured up to the last tick, so a run that ends idle is counted
    // too.
    return _idleSince >= 0 ? std::max(_longestIdle, _lastTick - _idleSince) : _longestIdle;
}

GameManager* SimulatorLedger::game() const {
    GameManager* gm = _gm.get();
    return gm && gm->started() ? gm : nullptr;
}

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
    } else {
        // Between levels (and in the start-up scene) the stored state stands in.
        row.gold = PlayerPrefs::GetFloat(StoredKeys::gold, 0);
        row.level = PlayerPrefs::GetInt(StoredKeys::curLevel, 1);
        row.unlockedLevel = PlayerPrefs::GetInt(StoredKeys::unlockedLevel, 1);
    }
    // The rate over the last minute: from the latest row at least a minute old, else from
    // the first row.
    const Row* from = nullptr;
    // Goes from the newest row back. At time 65 with rows every 10 s from 0, the row at 0 is the
    // first one old enough, and 130 gold earned since then gives 120 per minute. The small
    // tolerance accepts a row that rounding puts just under a minute away.
    for (auto it = _rows.rbegin(); it != _rows.rend(); ++it) {
        from = &*it;
        if (it->time <= time - 60 + 1e-6) break;
    }
    if (from && time > from->time) row.goldPerMinute = (_earned - from->totalEarned) * 60 / (time - from->time);
    // Added only after the search, so the row can't be its own reference. The due time then moves
    // in whole steps past the present: a long frame yields one row, not several.
    _rows.push_back(row);
    while (_nextRow <= time) _nextRow += kRowSeconds;
}

}  // namespace rg
