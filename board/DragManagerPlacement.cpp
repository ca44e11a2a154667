/*
 * Finds how a shape sits in its socket from the level on its ObjectManager, and applies that seat
 * to its transform. RowOf picks the table row, PlacementOf copies it out, and the three getters
 * each return one part of that copy. Seat reparents a shape and then writes all three parts.
 */
#include "board/DragManager.h"
#include "board/ObjectManager.h"

namespace rg {

namespace {
// How a shape of each level sits in its socket; levels without a row use the last one.
struct Row {
    int level;
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};
constexpr Row kPlacements[] = {
    {1, {0.455f, -0.526f, -0.532f}, {-180, 0, 0}, {2.744125f, 2.744125f, 3.29295f}},
    {4, {-0.492f, -0.556f, 0.563f}, {-180, 180, 0}, {2.402652f, 2.417902f, 2.901482f}},
    {7, {0.378f, -0.568f, 0.66f}, {-180, -90, 0}, {2.959302f, 2.502251f, 2.530714f}},
    {9, {-0.429f, -0.424f, -0.518f}, {0, 0, 0}, {-2.741831f, -2.13275f, -3.193609f}},
};
constexpr Row kOtherLevels{0, {0, -0.4f, 0}, {-180, 0, 0}, {3.605496f, 3.605496f, 4.326595f}};

// A null shape or one without an ObjectManager gets the fallback row too, so the returned
// reference is valid for any input. Level 4 finds the second row; level 5 matches none and gets
// kOtherLevels.
const Row& RowOf(const GameObject* shape) {
    const auto* om = shape ? shape->GetComponent<ObjectManager>() : nullptr;
    if (om)
        for (const Row& p : kPlacements)
            if (p.level == om->level) return p;
    return kOtherLevels;
}
}  // namespace

DragManager::Placement DragManager::PlacementOf(const GameObject* shape) {
    const Row& row = RowOf(shape);
    return {row.position, row.euler, row.scale};
}

Vector3 DragManager::GetSnapPos(const GameObject* shape) const {
    return PlacementOf(shape).position;
}
Vector3 DragManager::GetLocalEulerAngles(const GameObject* shape) const {
    return PlacementOf(shape).euler;
}
Vector3 DragManager::GetLocalScale(const GameObject* shape) const {
    return PlacementOf(shape).scale;
}

void DragManager::Seat(GameObject* shape, GameObject* socket) const {
    if (!shape) return;
    Transform* t = shape->transform();
    // The parent comes first because the values below are relative to the socket; they replace
    // whatever local pose the reparenting left.
    t->SetParent(socket ? socket->transform() : nullptr);
    t->SetLocalPosition(GetSnapPos(shape));
    t->SetLocalEulerAngles(GetLocalEulerAngles(shape));
    t->SetLocalScale(GetLocalScale(shape));
}

}  // namespace rg
