#pragma once

#include <vector>

#include "platform/core/EventChannel.h"
#include "upgrades/UpgradeBase.h"

namespace rg {

class BallSpeedUpgrade;
class Text;

// The upgrade that buys balls; it also re-creates the balls of a level at its start and
// replaces destroyed balls. A ball comes only with a step of the level, so a level holds
// level + 1 balls and never more than its price table sells.
class AddBall final : public UpgradeBase {
    RG_COMPONENT(AddBall)

public:
    static inline EventChannel<int> OnBallSpawn;  // the ball level of a bought ball

    std::vector<Ref<GameObject>> _ballTemplates;  // index i is ball level i + 1
    Ref<GameObject> _spawnPoint;
    int adsBallCount = 0;
    Ref<Text> adsBallCountText;
    int ballCount = -1;  // template cursor
    Ref<BallSpeedUpgrade> ballSpeed;  // a new ball rolls at its speed (Version2)

    void Awake() override;
    void Start() override;
    void BallSpawn();
    void ADSUpgrade();
    void BallSpawnWithoutPay(int ballIndex);
    void Check() override;

private:
    void LoadBalls();
    void CheckBallCount();
    // Upgrade(), and whether it raised the level (it refuses silently).
    bool TookAStep();
    // A ball from template t (its ballIndex set), or nullptr with an error line.
    GameObject* MakeBall(int t, Transform* parent = nullptr);
    // Creates a ball from template t at the spawn point, falling into the pipe.
    GameObject* SpawnAtPoint(int t);
};

}  // namespace rg
