/*
 * Turns the state of the game into what the playing screen shows. CheckButtons refreshes the
 * purchase rows, which all pass through Row, and NewCheckButtonsVersion does the same for the free
 * steps and the x2 buttons. Nothing here watches for changes: gold, level, adsStart and
 * newAdsStart are read at the moment of the call, so whoever changes them has to call the matching
 * refresh. Missing widgets are skipped one by one, and without a GameManager the rows and the
 * next-level price stay untouched.
 */
#include "screens/UIManager.h"

#include "balls/AddBall.h"
#include "board/ObjectSpawn.h"
#include "core/GameCurrencyFormatter.h"
#include "core/GameManager.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Transform.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"  // Button.h needs it complete
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "upgrades/Income.h"
#include "upgrades/InheritUpgradeBase.h"

namespace rg {

namespace {
// Widgets may be left unassigned in a scene, so the helpers ignore null and the callers need no
// checks.
void SetInteractable(Button* b, bool on) {
    if (b) b->SetInteractable(on);
}
void SetText(Text* t, const std::string& s) {
    if (t) t->SetText(s);
}
void Show(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
// The sliding sheet of the upgrade panel: its first child.
RectTransform* Sheet(GameObject* panel) {
    if (!panel || panel->ChildCount() == 0) return nullptr;
    return panel->ChildObject(0)->GetComponent<RectTransform>();
}
}  // namespace

void UIManager::Awake() {
    _gm = GameManager::Instance();
}

// The offers are hidden before CheckButtons runs, because Row may show one again if adsStart is
// already set.
void UIManager::Start() {
    // Every free offer starts closed and opens only when its timer's countdown ends.
    for (GameObject* offer :
         {freeUpgradeIncomeButtons.get(), freeUpgradeShapeButtons.get(), freeUpgradeBallButtons.get()})
        Show(offer, false);
    CheckButtons();
    NewCheckButtonsVersion();
    NextLevelText();
}

void UIManager::UpdateGoldText(double value) {
    SetText(_baseCashText, GameCurrencyFormatter::GetBaseCash(value));
}

void UIManager::NextLevelText() {
    if (!_gm) return;
    // A level that is already unlocked costs nothing, so its price is blank. With curLevel 2 and
    // unlockedLevel 3 the text is empty; with both at 3 it shows nextLevelPrice.
    SetText(_nextLevelText, _gm->curLevel < _gm->unlockedLevel
                                ? std::string()
                                : GameCurrencyFormatter::GetCurrencyString(_gm->nextLevelPrice));
}

// Runs Check on the shape and ball upgrades before reading their prices, so the rows show the
// state after the check.
void UIManager::CheckButtons() {
    if (!_gm) return;
    // Through the base: the rows of shapes and balls need nothing of their own classes here.
    UpgradeBase* shapes = _objSpawn.get();
    UpgradeBase* balls = _addBall.get();
    if (shapes) shapes->Check();
    if (balls) balls->Check();
    // Moving on to an unlocked level needs no gold; only opening a new one is compared with the
    // price.
    SetInteractable(_nextLevelButton, _gm->curLevel < _gm->unlockedLevel || _gm->baseCash >= _gm->nextLevelPrice);
    if (shapes) AddObjectText(shapes->CurrentPrice());
    if (balls) BallSpawnText(balls->CurrentPrice());
    if (GameManager::gameVersion == GameVersion::Version1 && _inc) IncomeText(_inc->CurrentPrice());
}

// The button and the offer depend on the upgrade's own CurrentPrice, while value is used only as
// the text. Callers should pass the same price, as CheckButtons does, or the label and the button
// disagree.
void UIManager::Row(const UpgradeBase* upgrade, Button* button, Text* text, GameObject* offer, double value) {
    if (!upgrade || !_gm) return;
    if (upgrade->IsMaxLevel()) {
        // Nothing is left to offer for free.
        Show(offer, false);
        SetInteractable(button, false);
        SetText(text, "Max");
        return;
    }
    // Exactly the price is enough: at a price of 500, 499 gold disables the button and may show
    // the offer, while 500 enables the button and hides the offer.
    if (_gm->baseCash < upgrade->CurrentPrice()) {
        if (adsStart) Show(offer, true);
        SetInteractable(button, false);
    } else {
        Show(offer, false);
        SetInteractable(button, true);
    }
    SetText(text, GameCurrencyFormatter::GetCurrencyString(value));
}

void UIManager::AddObjectText(double value) {
    Row(_objSpawn.get(), _spawnObjectButton, _addObjectCashText, freeUpgradeShapeButtons, value);
}

void UIManager::BallSpawnText(double value) {
    Row(_addBall.get(), _spawnBallButton, _spawnBallCashText, freeUpgradeBallButtons, value);
}

void UIManager::IncomeText(double value) {
    // Checked here as well as in CheckButtons, because this method is public and can be called on
    // its own.
    if (GameManager::gameVersion != GameVersion::Version1) return;
    Row(_inc.get(), _incomeButton, _incomeCashText, freeUpgradeIncomeButtons, value);
}

void UIManager::NewCheckButtonsVersion() {
    struct Offer {
        InheritUpgradeBase* upgrade;
        Button* button;
        GameObject* freeIcon;
        GameObject* cooldownIcon;
    };
    // The table gives the three upgrades one shared rule; a further free step needs only another
    // row. The pointers are used within this call alone.
    const Offer offers[] = {
        {inheritIncomeUpgrade, IncomefreeButton, IncomefreeIcon, IncomecooldownIcon},
        {offlineProgressUpgrade, OfflinefreeButton, OfflinefreeIcon, OfflinecooldownIcon},
        {ballSpeedUpgrade, BallSpeedfreeButton, BallSpeedfreeIcon, BallSpeedcooldownIcon},
    };
    SetInteractable(x2IncomeButton, newAdsStart);
    SetInteractable(x2SpeedButton, newAdsStart);
    for (const Offer& o : offers) {
        if (newAdsStart) {
            // The free step is offered only for what the player cannot afford and while a step is left.
            SetInteractable(o.button, o.upgrade && _gm && !o.upgrade->IsMaxLevel() &&
                                          _gm->baseCash < o.upgrade->CurrentPrice());
            // The icon follows newAdsStart alone, so it can be visible while the button beside it
            // is disabled.
            Show(o.freeIcon, true);
            Show(o.cooldownIcon, false);
        } else {
            SetInteractable(o.button, false);
            Show(o.cooldownIcon, true);
            Show(o.freeIcon, false);
        }
    }
}

// Map, gameplay and achievement panels exclude each other, so each of the three open methods sets
// all of them. The upgrade panel is independent and keeps its state.
void UIManager::OpenMapPanel() {
    Show(mapPanel, true);
    Show(gameplayPanel, false);
    Show(achievementPanel, false);
}

void UIManager::OpenAchievementPanel() {
    Show(mapPanel, false);
    Show(gameplayPanel, false);
    Show(achievementPanel, true);
}

void UIManager::OpenGameplayPanel() {
    Show(mapPanel, false);
    Show(gameplayPanel, true);
    Show(achievementPanel, false);
}

void UIManager::OpenUpgradePanel() {
    if (!upgradePanel) return;
    // CloseUpgradePanel fades the group to 0, so without this a reopened panel would be invisible.
    if (auto* group = upgradePanel->GetComponent<CanvasGroup>()) group->SetAlpha(1);
    if (RectTransform* sheet = Sheet(upgradePanel)) UiTweens::AnchorPos(sheet, Vector2(0, 150), 0.5f);
    upgradePanel->SetActive(true);
}

void UIManager::CloseUpgradePanel() {
    if (!upgradePanel) return;
    if (auto* group = upgradePanel->GetComponent<CanvasGroup>()) UiTweens::Fade(group, 0, 0.5f);
    Ref<GameObject> panel = upgradePanel;
    // The panel is switched off only when the slide has ended, or the 0.5 s animation would not be
    // seen. Without a sheet there is nothing to wait for and it closes at once.
    if (RectTransform* sheet = Sheet(upgradePanel))
        UiTweens::AnchorPos(sheet, Vector2(0, -1800), 0.5f).OnComplete([panel] {
            // The panel may be destroyed during the slide, so the callback checks its own Ref.
            if (panel) panel->SetActive(false);
        });
    else
        upgradePanel->SetActive(false);
}

}  // namespace rg
