/*
 * Lets frame time run down once the tutorial is done, then raises both offer flags on the UI
 * manager. adsStart prevents a repeat until adsAgain().
 */
#include "upgrades/NewAdsUpgrade.h"

#include "core/StoredKeys.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/UIManager.h"

namespace rg {

void NewAdsUpgrade::Start() {
    time = adsTime;
}

void NewAdsUpgrade::Update() {
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial) || adsStart) return;
    time -= Time::deltaTime();
    if (time <= 0) {
        UIManager* ui = UIManager::Instance();
        ui->adsStart = true;
        ui->newAdsStart = true;
        ui->NewCheckButtonsVersion();
        adsStart = true;
    }
}

// Also valid before the offers open; the countdown then starts over from adsTime.
void NewAdsUpgrade::adsAgain() {
    UIManager* ui = UIManager::Instance();
    ui->adsStart = false;
    adsStart = false;
    time = adsTime;
    ui->newAdsStart = false;
    ui->NewCheckButtonsVersion();
}

}  // namespace rg
