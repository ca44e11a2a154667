/*
 * Runs a small idle economy. Balls report the cells they enter, a shape there pays gold through
 * Earn, and the purchase methods spend that gold and raise their own prices. The shapes and levels
 * lists are indexed by the same cell number and must change together, with level 0 meaning empty.
 * Update advances the clocks, handles the keys and finally copies the state into the HUD through
 * Refresh.
 */
#include "app/window/demo/DemoGame.h"

#include <cmath>
#include <cstdio>

#include "app/window/demo/DemoScene.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rg {

namespace {
// PlaceShape and Merge index levels and shapes up to this count without a bounds check, so both
// lists must be sized before either runs, as DemoScene::Build does.
constexpr int kCells = DemoScene::kColumns * DemoScene::kRows;
constexpr int kMaxBalls = 40;
constexpr float kBonusEvery = 20;  // seconds until the bonus ring is full again

std::string Signed(const std::string& money) {
    std::string s(1, '+');
    s += money;
    return s;
}
}  // namespace

// Divides by 1000 at most four times, so amounts past the last suffix keep T and just grow longer.
// For 1234, v becomes 1.234 with suffix K and prints as $1.23K.
std::string DemoGame::Money(double amount) {
    static const char* suffix[] = {"", "K", "M", "B", "T"};
    int i = 0;
    double v = amount;
    while (std::fabs(v) >= 1000 && i < 4) {
        v /= 1000;
        ++i;
    }
    char buf[32];
    // Rounding down keeps 999.6 at $999 instead of showing $1000 without a suffix.
    if (i == 0)
        std::snprintf(buf, sizeof buf, "$%.0f", std::floor(v));
    else
        std::snprintf(buf, sizeof buf, v < 10 ? "$%.2f%s" : v < 100 ? "$%.1f%s" : "$%.0f%s", v, suffix[i]);
    return buf;
}

// The inverse of DemoScene::CellPosition. Adding 0.5 lets a cell reach half a cell around its
// centre: 0.6 cells right of cell 0 gives floor(1.1), column 1. A plain cast would round -0.2 to 0
// and count points left of the board as column 0.
int DemoGame::CellAt(Vector3 p) const {
    Vector3 first = DemoScene::CellPosition(0);
    int col = static_cast<int>(std::floor((p.x - first.x) / DemoScene::kCell + 0.5f));
    int row = static_cast<int>(std::floor((first.y - p.y) / DemoScene::kCell + 0.5f));
    if (col < 0 || col >= DemoScene::kColumns || row < 0 || row >= DemoScene::kRows) return -1;
    return row * DemoScene::kColumns + col;
}

void DemoGame::Play(const char* clip, float volume) {
    if (AudioSource* s = sfx.get()) s->PlayOneShot(AudioClips::Load(clip), volume);
}

void DemoGame::BallEntered(int cell, Vector3 where) {
    if (cell < 0 || cell >= static_cast<int>(levels.size()) || levels[cell] == 0) return;
    Earn(DemoScene::ValueOf(levels[cell]), where);
    if (GameObject* shape = shapes[cell].get()) {
        // Ends an earlier tween on this shape first, so that two do not drive its scale at once
        // when balls follow each other closely.
        Tweens::Kill(shape->transform(), true);
        Tweens::PunchScale(shape->transform(), {0.12f, 0.12f, 0.12f}, 0.3f, 6);
    }
}

void DemoGame::Earn(double amount, Vector3 where) {
    gold += amount;
    // Collected for the income display until Update turns it into a rate; advertisement rewards
    // pass through here and count too.
    _earnedRecently += amount;
    DemoScene::MakeFloatingText(Signed(Money(amount)), {where.x, where.y + 0.25f, -0.8f}, {1.0f, 0.86f, 0.3f, 1});
    // Limits the coin sound to one per 0.09 s, however many balls score. The start value of -1
    // lets the first one play even at time 0.
    if (Time::time() - _lastCoinSound > 0.09) {
        _lastCoinSound = Time::time();
        Play("coin", 0.25f);
    }
}

void DemoGame::AddBall(bool celebrate) {
    if (ballCount >= kMaxBalls) return;
    Vector3 start = DemoScene::CellPosition(DemoScene::kColumns * (DemoScene::kRows - 1) / 2);
    start = {3.0f, start.y + 3.2f, -0.45f};
    // The angle turns by 0.37 rad per ball while the speed stays 2.4. A ballCount of 0 gives 3.6
    // rad, which heads left and slightly down.
    float a = 3.6f + 0.37f * ballCount;
    DemoScene::MakeBall(start, {2.4f * std::cos(a), 2.4f * std::sin(a), 0}, ballCount, this);
    ++ballCount;
    if (celebrate) DemoScene::MakeBurst(start, {0.8f, 1.0f, 0.7f, 1}, 24, 2.0f);
}

bool DemoGame::PlaceShape(int shapeLevel, bool celebrate) {
    for (int k = 0; k < kCells; ++k) {
        // Visits cells 5, 22, 39 and so on, modulo kCells. The walk reaches every cell once only
        // while kCells is not a multiple of 17.
        int cell = (k * 17 + 5) % kCells;  // spread over the board rather than filling row by row
        if (levels[cell] != 0) continue;
        GameObject* shape = DemoScene::MakeShape(shapeLevel, DemoScene::CellPosition(cell));
        shapes[cell] = shape;
        levels[cell] = shapeLevel;
        shape->transform()->SetLocalScale({0.2f, 0.2f, 0.2f});
        Tweens::Scale(shape->transform(), 1, 0.35f).SetEase(Ease::OutBack);
        if (celebrate)
            DemoScene::MakeBurst(DemoScene::CellPosition(cell) + Vector3{0, 0, -0.5f}, DemoScene::ColorOf(shapeLevel),
                                 30, 2.5f);
        return true;
    }
    return false;
}

void DemoGame::BuyBall() {
    // AddBall refuses silently at the limit, so the limit is tested here too, before gold is
    // taken.
    if (gold < ballPrice || ballCount >= kMaxBalls) return;
    gold -= ballPrice;
    ballPrice = std::round(ballPrice * 1.35);
    AddBall(true);
    Play("purchase", 0.6f);
}

void DemoGame::BuyShape() {
    if (gold < shapePrice) return;
    // Placing comes before paying, so a full board costs nothing.
    if (!PlaceShape(1, true)) return;
    gold -= shapePrice;
    shapePrice = std::round(shapePrice * 1.4);
    Play("purchase", 0.6f);
}

void DemoGame::Merge() {
    if (gold < mergePrice) return;
    // The first pair of equal shapes becomes one shape of the next level.
    for (int a = 0; a < kCells; ++a) {
        // Without this skip, two empty cells would count as an equal pair.
        if (levels[a] == 0) continue;
        for (int b = a + 1; b < kCells; ++b) {
            if (levels[b] != levels[a]) continue;
            int next = levels[a] + 1;
            if (GameObject* g = shapes[a].get()) Object::Destroy(g);
            if (GameObject* g = shapes[b].get()) Object::Destroy(g);
            shapes[a] = nullptr;
            levels[a] = 0;
            Vector3 p = DemoScene::CellPosition(b);
            // The merged shape stands in the later cell b and cell a becomes free. Gold is taken
            // only on this path, so a board without a pair costs nothing.
            shapes[b] = DemoScene::MakeShape(next, p);
            levels[b] = next;
            Tweens::PunchScale(shapes[b]->transform(), {0.3f, 0.3f, 0.3f}, 0.45f, 8);
            DemoScene::MakeBurst(p + Vector3{0, 0, -0.5f}, DemoScene::ColorOf(next), 40, 3.0f);
            gold -= mergePrice;
            mergePrice = std::round(mergePrice * 1.6);
            Play("merge", 0.7f);
            return;
        }
    }
}

void DemoGame::Unlock() {
    if (gold < nextLevelPrice) return;
    gold -= nextLevelPrice;
    // With 30000 gold and a price of 25000, 5000 gold stays and the next price is 100000, so the
    // progress bar drops to 0.05.
    nextLevelPrice *= 4;
    ++level;
    for (float x : {-2.5f, 0.0f, 2.5f}) DemoScene::MakeBurst({x, 1.5f, -1}, {1.0f, 0.84f, 0.3f, 1}, 50, 3.5f);
    Play("levelup", 0.8f);
}

void DemoGame::OpenBonus() {
    GameObject* panel = bonusPanel.get();
    // An open panel is left alone, so a second press does not restart the fade.
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    if (auto* group = panel->GetComponent<CanvasGroup>()) {
        group->SetAlpha(0);
        UiTweens::Fade(group, 1, 0.2f);
    }
    Play("click", 0.6f);
}

bool DemoGame::CloseTopPanel() {
    GameObject* panel = bonusPanel.get();
    if (!panel || !panel->activeSelf()) return false;
    panel->SetActive(false);
    Play("click", 0.5f);
    return true;
}

void DemoGame::WatchAd() {
    // The advertisement may answer after this component is gone, so the callback holds a Ref and
    // checks it instead of using this.
    Ref<DemoGame> self(this);
    CloseTopPanel();
    Ads::Get().ShowRewarded([self](bool rewarded) {
        DemoGame* g = self.get();
        if (!g || !rewarded) return;
        // Only an earned reward empties the bonus ring; a declined advertisement leaves it
        // running.
        g->_bonusClock = 0;
        g->Earn(500, {0, 2, -1});
        DemoScene::MakeBurst({0, 2, -1}, {1.0f, 0.84f, 0.3f, 1}, 60, 3.5f);
    });
}

void DemoGame::ShowInterstitial() {
    Ads::Get().ShowInterstitial([] {}, -1, true);
}

void DemoGame::Refresh() {
    if (Text* t = goldText.get()) t->SetText(Money(gold));
    if (Text* t = incomeText.get()) t->SetText(Signed(Money(_incomeRate)) + " / s");
    if (Text* t = levelText.get())
        t->SetText("LEVEL " + std::to_string(level) + "  \u2192  " + std::to_string(level + 1));
    if (Text* t = nextLevelText.get()) t->SetText(Money(nextLevelPrice));
    if (Image* i = levelProgress.get()) i->SetFillAmount(static_cast<float>(gold / nextLevelPrice));
    if (Image* i = bonusRing.get()) i->SetFillAmount(_bonusClock / kBonusEvery);
    if (Text* t = ballPriceText.get()) t->SetText(ballCount >= kMaxBalls ? "MAX" : Money(ballPrice));
    if (Text* t = shapePriceText.get()) t->SetText(Money(shapePrice));
    if (Text* t = mergePriceText.get()) t->SetText(Money(mergePrice));
    if (Button* b = ballButton.get()) b->SetInteractable(gold >= ballPrice && ballCount < kMaxBalls);
    if (Button* b = shapeButton.get()) b->SetInteractable(gold >= shapePrice);
    if (Button* b = mergeButton.get()) b->SetInteractable(gold >= mergePrice);
    if (Button* b = unlockButton.get()) b->SetInteractable(gold >= nextLevelPrice);
}

void DemoGame::Update() {
    const float dt = Time::deltaTime();
    _incomeClock += dt;
    if (_incomeClock >= 1) {
        // The shown income follows the gold earned per second, smoothed.
        double perSecond = _earnedRecently / _incomeClock;
        // A rate of 0 takes the new measurement whole; otherwise it moves 40% of the way, so 100
        // followed by a second at 200 shows 140.
        _incomeRate = _incomeRate == 0 ? perSecond : _incomeRate * 0.6 + perSecond * 0.4;
        _earnedRecently = 0;
        _incomeClock = 0;
    }
    // Wraps and keeps the remainder: 19.9 + 0.2 becomes 0.1.
    _bonusClock = std::fmod(_bonusClock + dt, kBonusEvery);

    for (int k = 1; k <= 9; ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + k))) PlaceShape(k, true);
    if (Input::GetKeyDown(KeyCode::Space)) AddBall(true);
    if (Input::GetKeyDown(KeyCode::V)) WatchAd();
    if (Input::GetKeyDown(KeyCode::B)) ShowInterstitial();
    if (Input::GetKeyDown(KeyCode::Escape)) CloseTopPanel();
    // Comes last, so that the labels already show what this frame's keys changed.
    Refresh();
}

}  // namespace rg
