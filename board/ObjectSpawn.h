#pragma once

#include <vector>

#include "platform/core/EventChannel.h"
#include "upgrades/UpgradeBase.h"

namespace rg {

class BackgroundManager;
class DragManager;

// Buys shapes (for gold after an interstitial, or for a rewarded advertisement) into the
// first empty socket of a fixed order; they grow into place.
class ObjectSpawn final : public UpgradeBase {
    RG_COMPONENT(ObjectSpawn)

public:
    static inline EventChannel<int> OnShapeSpawn;  // always 1

    Ref<BackgroundManager> backgroundManager;
    Ref<DragManager> dragManager;
    std::vector<Ref<GameObject>> sockets;
    Ref<GameObject> objectTemplate;
    std::vector<Ref<GameObject>> objectTemplates;
    int _defaultLayer = 0;

    void Awake() override;
    void Start() override;
    void SpawnClick();
    void ADSUpgrade();
    void BonusSpawn(int shapeIndex);
    void RewardSpawn(int index);
    bool Spawnable() const;
    void Check();

private:
    void Spawn(int index);
};

}  // namespace rg
