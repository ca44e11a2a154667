#include "balls/AddBall.h"

#include "balls/BallMovement.h"
#include "balls/PipeManager.h"
#include "balls/SpawnedBallAnim.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "screens/UIManager.h"
#include "upgrades/BallSpeedUpgrade.h"
#include "upgrades/AdsUpgrade.h"

namespace rg {

void AddBall::Awake() {
    UpgradeBase::Awake();
    prefsKey = "_addBall";
}

void AddBall::Start() {
    UpgradeBase::Start();
    adsBallCount = 0;
    if (adsBallCountText) adsBallCountText->SetText(std::to_string(adsBallCount) + "/1");
    if (_ballTemplates.size() < 2)
        Log::Error("AddBall on '" + gameObject()->name + "' needs at least two ball templates, has " +
                   std::to_string(_ballTemplates.size()) + ".");
    LoadBalls();
    if (_ui) _ui->BallSpawnText(CurrentPrice());
}

GameObject* AddBall::MakeBall(int t, Transform* parent) {
    if (t < 0 || t >= static_cast<int>(_ballTemplates.size()) || !_ballTemplates[t]) {
        Log::Error("AddBall on '" + gameObject()->name + "' has no ball template " + std::to_string(t) + ".");
        return nullptr;
    }
    GameObject* ball = GameObject::Instantiate(_ballTemplates[t].get(), parent);
    if (auto* movement = ball->GetComponent<BallMovement>()) {
        movement->ballIndex = t;
        movement->_addBall = this;
        // A bought or a replacement ball rolls at the speed the player bought, not the template's.
        if (const BallSpeedUpgrade* speed = ballSpeed.get())
            if (const std::optional<float> v = speed->BallSpeed()) movement->ballSpeed = *v;
    }
    return ball;
}

GameObject* AddBall::SpawnAtPoint(int t) {
    GameObject* ball = MakeBall(t);
    if (!ball) return nullptr;
    if (_spawnPoint) ball->transform()->SetPosition(_spawnPoint->transform()->position());
    ball->AddComponent<SpawnedBallAnim>();
    GameManager::Instance()->balls.emplace_back(ball);
    return ball;
}

void AddBall::LoadBalls() {
    if (level < 0) return;
    PipeManager* pipe = PipeManager::Instance();
    // The loop includes level itself, so level 0 makes one ball and level 3 makes four.
    for (int k = 0; k <= level; ++k) {
        ballCount += 1;
        CheckBallCount();
        // An unset entry in the slot list counts as no slot, just like an index past its end.
        const bool hasSlot = k < static_cast<int>(pipe->ballSlots.size()) && pipe->ballSlots[k];
        GameObject* ball = MakeBall(ballCount, hasSlot ? pipe->ballSlots[k]->transform() : nullptr);
        // The index has already moved on, so a failed ball does not make the next one retry the
        // same template.
        if (!ball) continue;
        if (hasSlot) {
            ball->transform()->SetLocalPosition(Vector3::zero());
        } else {
            // More balls than slots: the extra ones wait at the spawn point for a free slot.
            if (_spawnPoint) ball->transform()->SetPosition(_spawnPoint->transform()->position());
            pipe->PutInSlot(ball);
        }
        GameManager::Instance()->balls.emplace_back(ball);
    }
}

void AddBall::BallSpawn() {
    if (IsMaxLevel()) return;
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial)) return;
    Ref<AddBall> self(this);
    Ads::Get().ShowInterstitial(
        [self] {
            // The ball comes only with its step: the balls stay one more than the level, which
            // is what the next start of the level makes of them.
            if (!self || !self->TookAStep()) return;
            self->ballCount += 1;
            self->CheckBallCount();
            self->SpawnAtPoint(self->ballCount);
            OnBallSpawn.Raise(self->ballCount + 1);
            if (self->_ui) self->_ui->BallSpawnText(self->CurrentPrice());
        },
        -1, false);
}

void AddBall::ADSUpgrade() {
    // At the last step there is nothing left to give: no advertisement, no ball.
    if (IsMaxLevel()) return;
    Ref<AddBall> self(this);
    Ads::Get().ShowRewarded([self](bool earned) {
        if (!earned || !self || self->IsMaxLevel()) return;
        const int previous = self->adsBallCount;
        self->adsBallCount += 1;
        if (previous == 0) {
            self->freeUpgrade = true;
            // A refused step (a finger on the screen) keeps the free step for the next purchase.
            if (self->TookAStep()) {
                self->ballCount += 1;  // used before it wraps: the only way to the last template
                self->SpawnAtPoint(self->ballCount);
                if (self->_ui) self->_ui->BallSpawnText(self->CurrentPrice());
                self->CheckBallCount();
            }
            self->adsBallCount = 0;
        }
        PlayerPrefs::SetInt("adsBallCount", self->adsBallCount);
        if (self->adsBallCountText) self->adsBallCountText->SetText(std::to_string(self->adsBallCount) + "/1");
        if (auto* offers = self->GetComponent<AdsUpgrade>()) offers->adsAgain();
    });
}

bool AddBall::TookAStep() {
    const int before = level;
    Upgrade();
    return level > before;
}

// Leaves the level, the price text and ballCount untouched.
void AddBall::BallSpawnWithoutPay(int ballIndex) {
    SpawnAtPoint(ballIndex);
}

void AddBall::Check() {
    if (_ui) _ui->BallSpawnText(CurrentPrice());
}

void AddBall::CheckBallCount() {
    // The size is cast before the subtraction, so an empty list gives -1 instead of a huge
    // unsigned number, and the index becomes 0.
    if (ballCount >= static_cast<int>(_ballTemplates.size()) - 1) ballCount = 0;
}

}  // namespace rg
