#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace rg {

// Swaps the background as more shapes are bought: one background per 40 purchases, with a
// short effect at two anchors when it changes during play.
class BackgroundManager : public Component {
    RG_COMPONENT(BackgroundManager)

public:
    Ref<GameObject> background;                // carries the renderer whose material is replaced
    std::vector<Material> backgroundTextures;  // entry k serves purchase levels 40k + 1 .. 40(k + 1)
    Ref<GameObject> vfxTargetRight;
    Ref<GameObject> vfxTargetLeft;
    Ref<GameObject> vfxRightAndLeft;  // the change effect, copied to both anchors
    std::int32_t curBakcgorundIndex = 0;

    // spawnLevel is the shape-purchase level; isStart marks the call made when the level opens,
    // which changes the background without the effect.
    void SetBackgroundTexture(std::int32_t spawnLevel, bool isStart);

    void RemapRefs(const RefRemap& remap) override;

private:
    void PlayChangeEffect();
};

}  // namespace rg
