#include "board/ObjectCollider.h"

#include "balls/PinSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace rg {

void ObjectCollider::OnTriggerEnter(Collider* other) {
    GameObject* pin = other ? other->gameObject() : nullptr;
    if (!pin || !pin->CompareTag("Pin")) return;
    if (pin->ParentObject() == gameObject()) return;  // one of our own pins
    for (int i = 0; i < index; ++i)
        if (otherPins[static_cast<std::size_t>(i)].get() == pin) return;
    // The layouts never let a shape cover more than four foreign pins; a fifth is not kept.
    if (index >= kSlots) return;
    otherPins[static_cast<std::size_t>(index)] = pin;
    ++index;
}

void ObjectCollider::ClearPins() {
    for (int i = 0; i < index && i < kSlots; ++i) {
        GameObject* pin = otherPins[static_cast<std::size_t>(i)].get();
        if (!pin) continue;  // destroyed with its shape meanwhile
        if (pin->ChildCount() > 0)
            if (auto* mesh = pin->ChildObject(0)->GetComponent<MeshRenderer>()) mesh->SetEnabled(true);
        if (pin->ChildCount() > 1) pin->ChildObject(1)->SetActive(true);
        if (auto* system = pin->GetComponent<PinSystem>()) system->isActive = true;
    }
    otherPins.fill(nullptr);
    index = 0;
}

}  // namespace rg
