#pragma once

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "upgrades/InheritUpgradeBase.h"

namespace rg {

class Text;

// Pays for time away: the quit time is stored, and the next start (or the return from the
// background) offers the whole hours since then times an hourly rate (an upgrade kept across
// levels) on a panel that pauses the game until the prize is collected, once or doubled.
class OfflineProgressUpgrade : public InheritUpgradeBase {
    RG_COMPONENT(OfflineProgressUpgrade)

public:
    static inline const std::string lastLoginKey = "LAST_LOGIN";

    Ref<GameObject> offlinePanel;
    Ref<Text> goldText;
    std::vector<double> progressVal;  // gold per whole hour away, by upgrade level
    double prizeVal = 0;              // the prize of the current absence

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Upgrade() override;
    void AdsUpgrade() override;  // the free offline-earnings offer
    void Collect();              // the panel's collect button
    void AdsCollect();           // the panel's double-collect button

    // The quit step: stores the local date and time once the tutorial is done, unless a prize
    // is still waiting on the panel.
    void OnApplicationQuit();

private:
    void CheckPrize();

    Application::HookId _quitHook = 0;
    Application::HookId _resumeHook = 0;
    bool _prizeOffered = false;  // a prize is on the panel and not collected yet
};

}  // namespace rg
