/*
 * Puts new shapes into the first empty socket, either bought through Spawn or given through
 * PlaceFromTemplates. Both paths end in Grow, which animates the shape and adds it to the stored
 * board list. Purchases start with an advertisement and finish in its callback, so the conditions
 * are tested there, after the wait.
 */
#include "board/ObjectSpawn.h"

#include "board/DragManager.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/LayerMask.h"
#include "platform/tween/Tweens.h"
#include "screens/BackgroundManager.h"
#include "screens/UIManager.h"
#include "upgrades/AdsUpgrade.h"

namespace rg {

namespace {
constexpr float kGrowSeconds = 0.2f;
// Where a bought shape first sits in its socket, before it grows.
constexpr Vector3 kBoughtEuler{-180, 0, 0};
constexpr Vector3 kBoughtPosition{0.4f, -0.5f, -0.57f};
}  // namespace

void ObjectSpawn::Awake() {
    UpgradeBase::Awake();
    prefsKey = "_spawnLevel";
}

void ObjectSpawn::Start() {
    UpgradeBase::Start();
    if (UIManager* ui = _ui.get()) ui->AddObjectText(CurrentPrice());
    if (BackgroundManager* bg = backgroundManager.get()) bg->SetBackgroundTexture(level, true);
}

// Sockets are tried in list order, and having no child at all is what makes one empty.
int ObjectSpawn::FirstEmptySocket() const {
    for (std::size_t i = 0; i < sockets.size(); ++i)
        if (const GameObject* s = sockets[i].get(); s && s->ChildCount() == 0) return static_cast<int>(i);
    return -1;
}

bool ObjectSpawn::Spawnable() const {
    std::size_t full = 0;
    for (const Ref<GameObject>& s : sockets)
        if (!s || s->ChildCount() > 0) ++full;  // a missing socket can take nothing
    // An empty socket list gives 0 < 0, so nothing can spawn. True means FirstEmptySocket will
    // find a socket, because both use the same test.
    return full < sockets.size();
}

void ObjectSpawn::Check() {
    if (UIManager* ui = _ui.get()) ui->AddObjectText(CurrentPrice());
}

void ObjectSpawn::SpawnClick() {
    if (IsMaxLevel()) return;
    // The component may be gone when the advertisement ends, so the callback holds a Ref and looks
    // it up again.
    Ref<ObjectSpawn> self = this;
    Ads::Get().ShowInterstitial(
        [self] {
            ObjectSpawn* spawn = self.get();
            if (!spawn) return;
            GameManager* gm = spawn->_gm.get();
            // Tested only now because gold and sockets can change while the advertisement shows. A
            // held pointer also cancels the purchase.
            if (Input::GetMouseButton(0) || !gm || gm->baseCash < spawn->CurrentPrice() || !spawn->Spawnable()) return;
            spawn->Spawn(spawn->FirstEmptySocket());
            if (UIManager* ui = spawn->_ui.get()) ui->AddObjectText(spawn->CurrentPrice());
            if (BackgroundManager* bg = spawn->backgroundManager.get()) bg->SetBackgroundTexture(spawn->level, false);
        },
        -1, false);
}

void ObjectSpawn::ADSUpgrade() {
    if (IsMaxLevel()) return;
    Ref<ObjectSpawn> self = this;
    Ads::Get().ShowRewarded([self](bool rewarded) {
        ObjectSpawn* spawn = self.get();
        if (!spawn || !rewarded || spawn->IsMaxLevel() || !spawn->Spawnable()) return;
        // Set before Spawn, because Spawn calls Upgrade as its first step.
        spawn->freeUpgrade = true;
        spawn->Spawn(spawn->FirstEmptySocket());
        if (UIManager* ui = spawn->_ui.get()) ui->AddObjectText(spawn->CurrentPrice());
        if (auto* offers = spawn->GetComponent<AdsUpgrade>()) offers->adsAgain();
    });
}

void ObjectSpawn::Spawn(int index) {
    // The purchase step may refuse (tutorial, pointer held, gold short): the shape comes anyway.
    Upgrade();
    // An index outside the list, such as -1 from FirstEmptySocket, becomes null here and is logged
    // below instead of being used.
    GameObject* socket = index >= 0 && index < static_cast<int>(sockets.size())
                             ? sockets[static_cast<std::size_t>(index)].get()
                             : nullptr;
    if (!socket || !objectTemplate) {
        Log::Error("ObjectSpawn has no socket " + std::to_string(index) + " or no shape template to place.");
        return;
    }
    GameObject* shape = GameObject::Instantiate(objectTemplate.get(), socket->transform());
    // Only rotation and position are set; the scale stays as the template made it, and Grow takes
    // that as the full size.
    shape->transform()->SetLocalEulerAngles(kBoughtEuler);
    shape->transform()->SetLocalPosition(kBoughtPosition);
    Grow(shape);
    // Raised last, after Grow has put the shape on the board list.
    OnShapeSpawn.Raise(1);
}

void ObjectSpawn::BonusSpawn(int shapeIndex) {
    if (!Spawnable()) return;
    // A bonus shape is the reward of an advertisement: it is never charged and takes no
    // price step.
    PlaceFromTemplates(shapeIndex);
    if (UIManager* ui = _ui.get()) ui->AddObjectText(CurrentPrice());
}

// Places a shape as BonusSpawn does, but leaves the price label alone.
void ObjectSpawn::RewardSpawn(int index) {
    if (!Spawnable()) return;
    PlaceFromTemplates(index);
}

void ObjectSpawn::PlaceFromTemplates(int shapeIndex) {
    // Both callers test Spawnable just before, so the index is not -1 and the socket exists.
    GameObject* socket = sockets[static_cast<std::size_t>(FirstEmptySocket())].get();
    if (shapeIndex < 0 || shapeIndex >= static_cast<int>(objectTemplates.size()) ||
        !objectTemplates[static_cast<std::size_t>(shapeIndex)]) {
        Log::Error("ObjectSpawn has no shape template at index " + std::to_string(shapeIndex) + ".");
        return;
    }
    GameObject* shape =
        GameObject::Instantiate(objectTemplates[static_cast<std::size_t>(shapeIndex)].get(), socket->transform());
    // The seat follows the level on the new shape's ObjectManager, not shapeIndex.
    const DragManager::Placement seat = DragManager::PlacementOf(shape);
    shape->transform()->SetLocalPosition(seat.position);
    shape->transform()->SetLocalEulerAngles(seat.euler);
    shape->transform()->SetLocalScale(seat.scale);
    Grow(shape);
}

void ObjectSpawn::Grow(GameObject* shape) {
    _defaultLayer = shape->layer;
    // Unpickable while it grows: the pointer ray never hits this layer.
    shape->layer = LayerMask::NameToLayer("Ignore Raycast");
    Transform* t = shape->transform();
    // The caller's scale is the target size, so it must be final before Grow is called: a scale of
    // 3.6 starts at 0.36 and ends at 3.6.
    const Vector3 full = t->localScale();
    t->SetLocalScale(full * 0.1f);
    Ref<ObjectSpawn> self = this;
    Ref<GameObject> grown = shape;
    // The layer comes back only if both the shape and this component still exist when the tween
    // ends; until then the shape can't be picked up.
    Tweens::Scale(t, full, kGrowSeconds).OnComplete([self, grown] {
        ObjectSpawn* spawn = self.get();
        if (GameObject* g = grown.get(); g && spawn) g->layer = spawn->_defaultLayer;
    });
    if (GameManager* gm = _gm.get()) {
        // The shape is listed and the list saved at once, while the tween is still running.
        gm->objects.push_back(shape);
        gm->SaveList();
    }
}

}  // namespace rg
