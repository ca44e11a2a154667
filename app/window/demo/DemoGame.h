#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rg {

class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
struct AudioClip;

// The rules of the window's demo board: balls earn gold on the shapes they roll onto, the
// purchase buttons add balls and shapes and merge pairs, the bonus panel offers a rewarded
// advertisement. Keys: 1-9 place a shape of that level, Space adds a ball, V shows a
// rewarded advertisement, B an interstitial, Esc closes the bonus panel.
class DemoGame final : public Component {
    RG_COMPONENT(DemoGame)

public:
    double gold = 1234;
    int level = 2;
    double ballPrice = 50, shapePrice = 120, mergePrice = 5000, nextLevelPrice = 25000;
    // Per cell: the shape there (or none) and its level (0 when empty).
    std::vector<Ref<GameObject>> shapes;
    std::vector<int> levels;
    int ballCount = 0;

    Ref<Text> goldText, incomeText, nextLevelText, levelText;
    Ref<Text> ballPriceText, shapePriceText, mergePriceText;
    Ref<Image> levelProgress, bonusRing;
    Ref<Button> ballButton, shapeButton, mergeButton, unlockButton, bonusButton;
    Ref<GameObject> bonusPanel;
    Ref<AudioSource> sfx;
    Ref<Transform> coin;

    // The board cell under a world point, or -1.
    int CellAt(Vector3 p) const;
    void BallEntered(int cell, Vector3 where);
    void Earn(double amount, Vector3 where);

    void BuyBall();
    void BuyShape();
    void Merge();
    void Unlock();
    void OpenBonus();
    // Closes the panel on top; false when none is open.
    bool CloseTopPanel();
    void WatchAd();
    void ShowInterstitial();
    // Places a shape of that level on a free cell; false when the board is full.
    bool PlaceShape(int shapeLevel, bool celebrate);
    void AddBall(bool celebrate);

    // "$950", "$1.23K", "$45.6M".
    static std::string Money(double amount);

    void Update() override;

private:
    void Play(const char* clip, float volume);
    void Refresh();

    double _earnedRecently = 0;
    double _incomeRate = 0;
    float _incomeClock = 0;
    double _lastCoinSound = -1;
    float _bonusClock = 0;
};

}  // namespace rg
