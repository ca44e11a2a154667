/*
 * Compares the running total with a table of amounts and reports the titles reached. It keeps no
 * memory of earlier reports; the records ignore events once achieved. It listens only while
 * enabled.
 */
#include "achievements/AchievementReciverCash.h"

#include <array>

#include "achievements/AchievementManager.h"
#include "core/GameManager.h"

namespace rg {

namespace {
struct Threshold {
    double amount;
    const char* title;
};
// These titles must equal the catalogue's, since they are the only link between an amount and its
// record.
constexpr std::array<Threshold, 19> kThresholds{{
    {100, "Earn $100"},
    {1000, "Earn $1K"},
    {10000, "Earn $10K"},
    {50000, "Earn $50K"},
    {100000, "Earn $100K"},
    {250000, "Earn $250K"},
    {500000, "Earn $500K"},
    {1000000, "Earn $1M"},
    {2000000, "Earn $2M"},
    {5000000, "Earn $5M"},
    {10000000, "Earn $10M"},
    {20000000, "Earn $20M"},
    {50000000, "Earn $50M"},
    {100000000, "Earn $100M"},
    {250000000, "Earn $250M"},
    {500000000, "Earn $500M"},
    {750000000, "Earn $750M"},
    {1000000000, "Earn $1B"},
    {2000000000, "Earn $2B"},
}};
}  // namespace

void AchievementReciverCash::Awake() { achievementManager = AchievementManager::Instance(); }

void AchievementReciverCash::OnEnable() {
    Ref<AchievementReciverCash> self(this);
    _cashToken = GameManager::OnCashErned.Subscribe([self](double totalCash) {
        if (self) self->GameManager_OnCashErned(totalCash);
    });
}

void AchievementReciverCash::OnDisable() {
    GameManager::OnCashErned.Unsubscribe(_cashToken);
    _cashToken = 0;
}

void AchievementReciverCash::GameManager_OnCashErned(double totalCash) {
    AchievementManager* m = achievementManager.get();
    if (!m) return;
    // A total of 1200 reports "Earn $100" and "Earn $1K". One large earning can pass several
    // amounts at once, so none is skipped, even if its step is not offered yet.
    for (const Threshold& t : kThresholds)
        if (totalCash >= t.amount) m->IncrementAchievementCount(t.title);
}

}  // namespace rg
