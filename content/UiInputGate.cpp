/*
 * Decides each frame whether the drag manager is enabled, with a running drag overriding both
 * other tests.
 */
#include "content/UiInputGate.h"

#include "board/DragManager.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace rg {

void UiInputGate::Update() {
    DragManager* dm = dragManager.get();
    if (!dm) return;
    if (dm->objectToMove || dm->isDragging()) {
        dm->SetEnabled(true);
        return;
    }
    bool covered = false;
    // An empty panel reference counts as not shown.
    for (const Ref<GameObject>& panel : coveringPanels) covered = covered || (panel && panel->activeInHierarchy());
    // True only in the frame the button goes down, so holding it does not keep the board disabled.
    const bool pressOnHud = Input::GetMouseButtonDown(0) && EventSystem::IsPointerOverGameObject();
    dm->SetEnabled(!covered && !pressOnHud);
}

void UiInputGate::RemapRefs(const RefRemap& remap) {
    remap(dragManager);
    remap(coveringPanels);
}

}  // namespace rg
