#include "app/BotPlanner.h"

#include <algorithm>
#include <cmath>

#include "achievements/AchievementManager.h"
#include "achievements/AchievementPanelItem.h"
#include "app/BotHand.h"
#include "app/SimulatorLedger.h"
#include "app/WidgetPath.h"
#include "balls/AddBall.h"
#include "board/DragManager.h"
#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/Tutorial.h"
#include "screens/UIManager.h"
#include "upgrades/Income.h"
#include "upgrades/InheritIncomeUpgrade.h"
#include "upgrades/OfflineProgressUpgrade.h"
#include "upgrades/RewardBalloon.h"

namespace rg {

namespace {
bool Shown(const GameObject* g) {
    return g && g->activeInHierarchy();
}

// The upgrade panel is up: shown and not fading out.
bool PanelUp(const GameObject* panel) {
    if (!Shown(panel)) return false;
    const auto* group = panel->GetComponent<CanvasGroup>();
    return !group || group->alpha() > 0.99f;
}

Button* ButtonOf(const Ref<GameObject>& g) {
    return g ? g->GetComponent<Button>() : nullptr;
}

// The bonus of the next step of a table of percents, 0 past its end.
double NextStep(const std::vector<double>& table, int level) {
    const auto next = static_cast<std::size_t>(level + 1);
    return level >= 0 && next < table.size() ? table[next] - table[next - 1] : 0;
}
}  // namespace

double BotPlanner::Rate() const {
    if (!_ledger || _ledger->timeline().empty()) return 0;
    return _ledger->timeline().back().goldPerMinute / 60;
}

bool BotPlanner::AdsPay() {
    const auto* ads = dynamic_cast<const SimulatedAds*>(&Ads::Get());
    if (!ads) return true;
    const SimulatedAds::Stats& s = ads->stats();
    // A rewarded advertisement asked for since the last look that paid nothing: the free
    // offers wait a while before the next try.
    if (s.rewardedRequested > _rewardsAsked && s.rewardedEarned == _rewardsEarned)
        _freeAgain = Time::time() + kFreeRetrySeconds;
    _rewardsAsked = s.rewardedRequested;
    _rewardsEarned = s.rewardedEarned;
    return Time::time() >= _freeAgain;
}

BotMove BotPlanner::Decide(BotHand& hand) {
    if (SceneManager::pendingLoad() >= 0) return BotMove::Wait;
    const bool adsPay = AdsPay();
    if (Time::timeScale() == 0) return AnswerPause(hand, adsPay);
    _doubleTried = false;
    BotMove early = BotMove::Wait;
    GameManager* gm = PlayableLevel(hand, early);
    if (!gm) return early;
    UIManager* ui = Find(_ui);
    if (!ui) return BotMove::Idle;

    const Offer best = Best(*gm);
    if (Shown(ui->upgradePanel.get())) return InUpgradePanel(hand, &best, adsPay);
    if (Shown(ui->achievementPanel.get())) return InAchievementPanel(hand);
    if (Shown(ui->mapPanel.get())) return ClosePanel(hand, nullptr) ? BotMove::ClosePanel : BotMove::Blocked;

    // The balloon flies away unless taken.
    for (RewardBalloon* balloon : adsPay ? FindObjectsOfType<RewardBalloon>() : std::vector<RewardBalloon*>{}) {
        auto* b = balloon->GetComponent<Button>();
        if (Pressable(b) && hand.Click(b)) return BotMove::TakeFree;
    }
    const BotMove merged = TryMerge(*gm, hand);
    if (merged != BotMove::Wait) return merged;

    AchievementManager* achievements = Find(_achievements);
    if (achievements && achievements->indicatorRunning())
        if (Button* open = WidgetPath::FindShownButton("AchievementsButton"); Pressable(open) && hand.Click(open))
            return BotMove::OpenPanel;

    // A free offer is worth an advertisement while its upgrade has a step left (the free
    // ball would otherwise come beyond the last one) and a free shape has a socket.
    const ObjectSpawn* spawn = ui->_objSpawn.get();
    const struct {
        const Ref<GameObject>& offer;
        const UpgradeBase* upgrade;
    } offers[] = {{ui->freeUpgradeShapeButtons, spawn && spawn->Spawnable() ? spawn : nullptr},
                  {ui->freeUpgradeBallButtons, ui->_addBall.get()},
                  {ui->freeUpgradeIncomeButtons, ui->_inc.get()}};
    for (const auto& o : offers) {
        if (!adsPay || !o.upgrade || o.upgrade->IsMaxLevel()) continue;
        if (Button* b = ButtonOf(o.offer); Pressable(b) && hand.Click(b)) return BotMove::TakeFree;
    }

    // The next level, once the level's own purchases pay back too slowly.
    Button* next = ui->_nextLevelButton.get();
    if (Pressable(next)) {
        if (gm->curLevel == gm->unlockedLevel && gm->baseCash >= gm->nextLevelPrice &&
            (!best.valid() || best.payback() > kLevelPaybackSeconds))
            return Press(next, BotMove::BuyLevel, hand);
        if (gm->curLevel < gm->unlockedLevel && gm->unlockedLevel <= gm->maxLevel)
            return Press(next, BotMove::NextLevel, hand);
    }

    const bool visitDue = Time::time() - _lastPanelVisit >= kPanelVisitSeconds;
    if (visitDue || (best.inPanel && best.price <= gm->baseCash)) {
        if (Button* open = WidgetPath::FindShownButton("UpgradesButton"); Pressable(open) && hand.Click(open)) {
            _lastPanelVisit = Time::time();
            return BotMove::OpenPanel;
        }
    }
    if (!best.valid()) return BotMove::Idle;
    if (best.price > gm->baseCash) return BotMove::Save;
    if (best.inPanel) return BotMove::Wait;  // the panel opens once affordable, above
    return Press(best.button, best.move, hand);
}

BotMove BotPlanner::AnswerPause(BotHand& hand, bool adsPay) {
    // The doubled prize costs a rewarded advertisement; when it pays nothing the plain one.
    if (!_doubleTried && adsPay)
        if (Button* b = WidgetPath::FindShownButton("OfflinePanel/Box/Double"); Pressable(b) && hand.Click(b)) {
            _doubleTried = true;
            return BotMove::TakeFree;
        }
    for (const char* answer : {"OfflinePanel/Box/Collect", "KeepShapePanel/Box/Keep", "RatePanel/Box/Later"})
        if (Button* b = WidgetPath::FindShownButton(answer); Pressable(b) && hand.Click(b)) return BotMove::ClosePanel;
    return ClosePanel(hand, nullptr) ? BotMove::ClosePanel : BotMove::Wait;
}

BotMove BotPlanner::InUpgradePanel(BotHand& hand, const Offer* best, bool adsPay) {
    UIManager* ui = Find(_ui);
    GameManager* gm = Find(_gm);
    if (!ui || !gm || !PanelUp(ui->upgradePanel.get())) return BotMove::Wait;
    // The boost and the free steps first, then the purchase worth making here.
    for (Button* b : {ui->x2IncomeButton.get(), ui->IncomefreeButton.get(), ui->OfflinefreeButton.get()})
        if (adsPay && Pressable(b) && hand.Click(b)) return BotMove::TakeFree;
    if (best && best->inPanel && best->price <= gm->baseCash && Pressable(best->button) && hand.Click(best->button))
        return BotMove::BuyUpgrade;
    Button* close = WidgetPath::FindShownButton("UpgradePanel/Sheet/Close");
    return Pressable(close) && hand.Click(close) ? BotMove::ClosePanel : BotMove::Blocked;
}

BotMove BotPlanner::InAchievementPanel(BotHand& hand) {
    for (AchievementPanelItem* row : FindObjectsOfType<AchievementPanelItem>())
        if (Button* claim = row->claimButton.get(); Pressable(claim) && hand.Click(claim)) return BotMove::Claim;
    Button* close = WidgetPath::FindShownButton("AchievementPanel/Close");
    return Pressable(close) && hand.Click(close) ? BotMove::ClosePanel : BotMove::Blocked;
}

BotPlanner::Offer BotPlanner::Best(GameManager& gm) {
    UIManager* ui = Find(_ui);
    Offer best;
    if (!ui) return best;
    const double rate = Rate();
    double boardValue = 0;
    int topLevel = 0;
    for (const Ref<GameObject>& ref : gm.objects)
        if (const auto* record = ref ? ref->GetComponent<ObjectManager>() : nullptr) {
            boardValue += record->value;
            topLevel = std::max(topLevel, record->level);
        }
    int balls = 0;
    for (const Ref<GameObject>& ball : gm.balls) balls += ball ? 1 : 0;

    auto consider = [&](Offer o) {
        // The upgrade panel's buttons are found only while it is shown.
        if ((!o.button && !o.inPanel) || o.price < 0) return;
        if (!best.valid() || o.payback() < best.payback()) best = o;
    };
    // A shape is a new share of the board's earnings, and in merges a part of the top shape,
    // which pays 1.15 times what its two halves did.
    if (ObjectSpawn* spawn = ui->_objSpawn.get(); spawn && spawn->Spawnable() && !spawn->IsMaxLevel()) {
        const auto* first = spawn->objectTemplate ? spawn->objectTemplate->GetComponent<ObjectManager>() : nullptr;
        const double value = (first ? first->value : 1) * std::pow(1.15, std::max(0, topLevel - 1));
        const double gain = boardValue > 0 ? rate * value / boardValue : std::max(rate, 1.0);
        consider({BotMove::BuyShape, ui->_spawnObjectButton.get(), spawn->CurrentPrice(), gain, false});
    }
    // A ball adds a share of what the balls earn, a little less as the pipe fills.
    if (AddBall* add = ui->_addBall.get(); add && !add->IsMaxLevel())
        consider({BotMove::BuyBall, ui->_spawnBallButton.get(), add->CurrentPrice(),
                  balls > 0 ? 0.8 * rate / balls : std::max(rate, 1.0), false});
    if (Income* income = ui->_inc.get(); income && !income->IsMaxLevel())
        consider({BotMove::BuyIncome, ui->_incomeButton.get(), income->CurrentPrice(),
                  rate * NextStep(income->extragoldValue, income->level) / (100 + gm.extraGold), false});
    if (InheritIncomeUpgrade* inherit = Find(_inherit); inherit && !inherit->IsMaxLevel())
        consider({BotMove::BuyUpgrade, WidgetPath::FindShownButton("UpgradePanel/Sheet/InheritIncome/Buy"),
                  inherit->CurrentPrice(),
                  rate * NextStep(inherit->extragoldValue, inherit->level) / (100 + gm.extraGold), true});
    // The offline rate is kept in step with the play: while an hour away would pay less than
    // kOfflineShare of an hour of play, a step that costs no more than kOfflinePriceSeconds
    // of play comes before everything else.
    if (OfflineProgressUpgrade* offline = Find(_offline); offline && !offline->IsMaxLevel()) {
        const auto next = static_cast<std::size_t>(offline->level + 1);
        if (next < offline->progressVal.size() &&
            gm.CreditedGold(offline->progressVal[next]) <= kOfflineShare * rate * 3600 &&
            offline->CurrentPrice() <= kOfflinePriceSeconds * rate)
            consider({BotMove::BuyUpgrade, WidgetPath::FindShownButton("UpgradePanel/Sheet/Offline/Buy"),
                      offline->CurrentPrice(), offline->CurrentPrice(), true});
    }
    return best;
}

}  // namespace rg
