/*
 * Turns number keys into free shapes. Update maps a key to a template index, SpawnClick finds a
 * childless socket, and Spawn seats the shape from the placement tables and grows it from a tenth
 * of its size.
 */
#include "board/PcInputs.h"

#include <string>

#include "board/DragManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/LayerMask.h"
#include "platform/tween/Tweens.h"

namespace rg {

void PcInputs::Update() {
    // Relies on consecutive digit key codes: k = 3 tests Alpha1 + 2 and asks for template 2. Keys
    // pressed in the same frame are each handled.
    for (int k = 1; k <= 9; ++k)
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + k - 1))) SpawnClick(k - 1);
}

void PcInputs::SpawnClick(int objectIndex) {
    if (!Spawnable()) return;
    for (std::size_t i = 0; i < sockets.size(); ++i)
        if (const GameObject* s = sockets[i].get(); s && s->ChildCount() == 0) {
            Spawn(objectIndex, static_cast<int>(i));
            return;
        }
}

bool PcInputs::Spawnable() const {
    std::size_t full = 0;
    // A missing socket counts as full, which matches the search in SpawnClick.
    for (const Ref<GameObject>& s : sockets)
        if (!s || s->ChildCount() > 0) ++full;
    return full < sockets.size();
}

void PcInputs::Spawn(int objectIndex, int index) {
    // With 5 templates, key 6 gives index 5 and stops here with a warning.
    if (objectIndex < 0 || objectIndex >= static_cast<int>(objectTemplates.size()) ||
        !objectTemplates[static_cast<std::size_t>(objectIndex)]) {
        Log::Warning("PcInputs has no shape template for key " + std::to_string(objectIndex + 1) + ".");
        return;
    }
    // The socket index is used unchecked, because SpawnClick passes only a present socket it has
    // just found empty.
    GameObject* shape = GameObject::Instantiate(objectTemplates[static_cast<std::size_t>(objectIndex)].get(),
                                                sockets[static_cast<std::size_t>(index)]->transform());
    Transform* t = shape->transform();
    const DragManager::Placement seat = DragManager::PlacementOf(shape);
    t->SetLocalEulerAngles(seat.euler);
    t->SetLocalPosition(seat.position);
    t->SetLocalScale(seat.scale);

    // Remembered before the swap below, so that the tween's end can make the shape pickable again.
    _defaultLayer = shape->layer;
    shape->layer = LayerMask::NameToLayer("Ignore Raycast");
    // Read after the seat's scale is set, since this is the size the tween returns to.
    const Vector3 full = t->localScale();
    t->SetLocalScale(full * 0.1f);
    Ref<PcInputs> self = this;
    Ref<GameObject> grown = shape;
    Tweens::Scale(t, full, 0.2f).OnComplete([self, grown] {
        if (GameObject* g = grown.get(); g && self) g->layer = self->_defaultLayer;
    });
}

}  // namespace rg
