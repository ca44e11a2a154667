#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace rg {

class DragManager;
class Image;

// The keep-shape offer: every cooldownTime seconds of play after the tutorial, a merge may
// also leave a copy of the target's level in the socket the dragged shape came from. The
// game pauses while the panel asks.
class KeepShapeManager : public Component {
    RG_COMPONENT(KeepShapeManager)

public:
    Ref<DragManager> dragManager;
    Ref<GameObject> keepShapePanel;
    Ref<Image> keepShapeImage;
    std::vector<std::string> shapeIcons;  // entry k is the icon of level k + 1
    float cooldownTime = 300;
    float timer = 0;
    bool keepShape = false;  // the offer is ready
    int keepedShapeLevel = 0;
    Ref<GameObject> keepedShapeLastParent;
    Ref<GameObject> mergedGrid;

    void Start() override;
    void Update() override;

    // Pauses the game and shows the offer for a shape of that level (the target's).
    void OpenKeepShapePanel(int dragedShapeLevel, GameObject* dragedShapeLastParent, GameObject* mergedGrid);
    // The panel's keep button.
    void KeepShape();
    // The panel's close button: decline.
    void ClosePanel();
    bool IsPanelOpen() const;

    void RemapRefs(const RefRemap& remap) override;

private:
    // Closes the panel, resumes the game and starts a new cooldown.
    void Answered();
};

}  // namespace rg
