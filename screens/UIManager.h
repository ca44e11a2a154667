#pragma once

#include "platform/scene/Singleton.h"

namespace rg {

class GameManager;
class ObjectSpawn;
class AddBall;
class Income;
class InheritUpgradeBase;
class UpgradeBase;
class Text;
class Button;

// The heads-up display of the playing screen: gold, the purchase rows with their prices and
// free offers, the next-level control and the panel switching.
class UIManager : public Singleton<UIManager> {
    RG_COMPONENT(UIManager)

public:
    Ref<GameManager> _gm;
    Ref<ObjectSpawn> _objSpawn;
    Ref<AddBall> _addBall;
    Ref<Income> _inc;
    Ref<Text> _baseCashText;
    Ref<Text> _nextLevelText;
    Ref<Text> _incomeCashText;
    Ref<Text> _addObjectCashText;
    Ref<Text> _spawnBallCashText;
    Ref<Button> _incomeButton;
    Ref<Button> _spawnObjectButton;
    Ref<Button> _spawnBallButton;
    Ref<Button> _nextLevelButton;
    Ref<GameObject> mapPanel;
    Ref<GameObject> achievementPanel;
    Ref<GameObject> gameplayPanel;
    Ref<GameObject> upgradePanel;  // carries a group alpha; its first child is the sliding sheet
    Ref<GameObject> freeUpgradeIncomeButtons;
    Ref<GameObject> freeUpgradeShapeButtons;
    Ref<GameObject> freeUpgradeBallButtons;
    bool adsStart = false;
    Ref<InheritUpgradeBase> inheritIncomeUpgrade;
    Ref<InheritUpgradeBase> offlineProgressUpgrade;
    Ref<InheritUpgradeBase> ballSpeedUpgrade;
    Ref<Button> IncomefreeButton;
    Ref<GameObject> IncomefreeIcon;
    Ref<GameObject> IncomecooldownIcon;
    Ref<Button> OfflinefreeButton;
    Ref<GameObject> OfflinefreeIcon;
    Ref<GameObject> OfflinecooldownIcon;
    Ref<Button> BallSpeedfreeButton;
    Ref<GameObject> BallSpeedfreeIcon;
    Ref<GameObject> BallSpeedcooldownIcon;
    Ref<Button> x2IncomeButton;
    Ref<Button> x2SpeedButton;
    bool newAdsStart = false;

    void Awake() override;
    void Start() override;

    void UpdateGoldText(double value);
    void NextLevelText();
    void CheckButtons();
    void NewCheckButtonsVersion();
    void AddObjectText(double value);
    void BallSpawnText(double value);
    void IncomeText(double value);
    void OpenMapPanel();
    void OpenAchievementPanel();
    void OpenGameplayPanel();
    void OpenUpgradePanel();
    void CloseUpgradePanel();

private:
    // One purchase row: "Max" at the last level, else the price, the button enabled when
    // affordable and the free offer shown while the offers are open and it is not.
    void Row(const UpgradeBase* upgrade, Button* button, Text* text, GameObject* offer, double value);
};

}  // namespace rg
