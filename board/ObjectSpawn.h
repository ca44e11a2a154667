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
    void Check() override;

private:
    void Spawn(int index);
    // The first socket of `sockets` without a child, or -1.
    int FirstEmptySocket() const;
    // Step two of a bonus or reward shape: seated from the tables in the first empty socket.
    void PlaceFromTemplates(int shapeIndex);
    // Unpickable growth from 10 % over 0.2 s; then the shape joins the board list, which is stored.
    void Grow(GameObject* shape);
};

}  // namespace rg
