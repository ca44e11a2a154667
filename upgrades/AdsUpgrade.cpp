/*
 * Lets frame time run down once the tutorial is done, then switches the free offers on a single
 * time. adsStart holds the countdown still until adsAgain() hides the buttons and refills the
 * time.
 */
#include "upgrades/AdsUpgrade.h"

#include "core/StoredKeys.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "screens/UIManager.h"

namespace rg {

void AdsUpgrade::Start() {
    time = adsTime;
}

void AdsUpgrade::Update() {
    // Until the tutorial key exists, time stays at the full adsTime.
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial) || adsStart) return;
    time -= Time::deltaTime();
    if (time <= 0) {
        UIManager* ui = UIManager::Instance();
        ui->adsStart = true;
        for (const Ref<GameObject>& b : freeUpgradeButtons)
            if (b) b->SetActive(true);
        ui->CheckButtons();
        adsStart = true;
    }
}

void AdsUpgrade::adsAgain() {
    UIManager* ui = UIManager::Instance();
    ui->adsStart = false;
    for (const Ref<GameObject>& b : freeUpgradeButtons)
        if (b) b->SetActive(false);
    adsStart = false;
    time = adsTime;
    ui->CheckButtons();
}

}  // namespace rg
