/*
 * Listens to two sources, spawns and merges, and treats both alike: the shape's level picks the
 * title to count.
 */
#include "achievements/AchievementReciverShape.h"

#include <string>

#include "achievements/AchievementManager.h"
#include "board/DragManager.h"
#include "board/ObjectSpawn.h"

namespace rg {

void AchievementReciverShape::Awake() { achievementManager = AchievementManager::Instance(); }

void AchievementReciverShape::OnEnable() {
    Ref<AchievementReciverShape> self(this);
    auto handler = [self](int shapeLevel) {
        if (self) self->ObjectSpawn_OnObjectSpawn(shapeLevel);
    };
    // Both events share one handler but give separate tokens, and each token must go back to the
    // event that issued it.
    _spawnToken = ObjectSpawn::OnShapeSpawn.Subscribe(handler);
    _mergeToken = DragManager::OnShapeMerge.Subscribe(handler);
}

void AchievementReciverShape::OnDisable() {
    ObjectSpawn::OnShapeSpawn.Unsubscribe(_spawnToken);
    DragManager::OnShapeMerge.Unsubscribe(_mergeToken);
    _spawnToken = _mergeToken = 0;
}

void AchievementReciverShape::ObjectSpawn_OnObjectSpawn(int shapeLevel) {
    // The catalogue has shape titles for 1 to 14; a merge to level 5 counts "Discover Shape 5".
    if (shapeLevel < 1 || shapeLevel > 14) return;
    if (AchievementManager* m = achievementManager.get())
        m->IncrementAchievementCount("Discover Shape " + std::to_string(shapeLevel));
}

}  // namespace rg
