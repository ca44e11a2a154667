/*
 * Runs the cooldown of the keep-shape offer and the pause while its panel asks. Update raises
 * keepShape when the timer runs out; OpenKeepShapePanel stores the level, source socket and
 * target, and either button hands them back to the DragManager after Answered has reset the offer.
 */
#include "board/KeepShapeManager.h"

#include "board/DragManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"

namespace rg {

void KeepShapeManager::Start() {
    timer = cooldownTime;
}

void KeepShapeManager::Update() {
    // The timer stands still while an offer waits, and until the tutorial key is stored.
    if (keepShape || !PlayerPrefs::HasKey(StoredKeys::tutorial)) return;
    timer -= Time::deltaTime();
    if (timer <= 0) keepShape = true;
}

void KeepShapeManager::OpenKeepShapePanel(int dragedShapeLevel, GameObject* dragedShapeLastParent, GameObject* grid) {
    Time::SetTimeScale(0);
    keepedShapeLevel = dragedShapeLevel;
    keepedShapeLastParent = dragedShapeLastParent;
    mergedGrid = grid;
    if (Image* image = keepShapeImage.get()) {
        // Levels start at 1 and icons at 0, so level 3 shows shapeIcons[2]. A level outside the
        // list is logged, and the panel still opens.
        if (dragedShapeLevel >= 1 && dragedShapeLevel <= static_cast<int>(shapeIcons.size()))
            image->sprite = shapeIcons[static_cast<std::size_t>(dragedShapeLevel - 1)];
        else
            Log::Error("KeepShapeManager has no icon for shape level " + std::to_string(dragedShapeLevel) + ".");
    }
    if (GameObject* panel = keepShapePanel.get()) panel->SetActive(true);
}

void KeepShapeManager::Answered() {
    keepShape = false;
    timer = cooldownTime;
    Time::SetTimeScale(1);
    if (GameObject* panel = keepShapePanel.get()) panel->SetActive(false);
}

void KeepShapeManager::KeepShape() {
    // Runs first, so the offer is down and time scale is back at 1 before the shapes change.
    Answered();
    if (DragManager* dm = dragManager.get()) dm->KeepShape(keepedShapeLevel, keepedShapeLastParent, mergedGrid);
}

void KeepShapeManager::ClosePanel() {
    Answered();
    if (DragManager* dm = dragManager.get()) dm->NotKeepShape(mergedGrid);
}

bool KeepShapeManager::IsPanelOpen() const {
    const GameObject* panel = keepShapePanel.get();
    return panel && panel->activeInHierarchy();
}

void KeepShapeManager::RemapRefs(const RefRemap& remap) {
    remap(keepShapePanel);
    remap(keepShapeImage);
}

}  // namespace rg
