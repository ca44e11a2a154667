#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace rg {

class AchievementManager;

// Counts the shape achievements: a bought shape (level 1) and the level each merge produced.
class AchievementReciverShape : public Component {
    RG_COMPONENT(AchievementReciverShape)

public:
    Ref<AchievementManager> achievementManager;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ObjectSpawn_OnObjectSpawn(int shapeLevel);

private:
    std::uint64_t _spawnToken = 0;
    std::uint64_t _mergeToken = 0;
};

}  // namespace rg
