/*
 * Picks a background material from the purchase level and swaps it on the background's renderer.
 * SetBackgroundTexture returns early when the level is past the list or its background is already
 * current; otherwise it records the new index and, outside the opening call, runs
 * PlayChangeEffect. That copies the effect to both anchors, scales the copies up together and
 * destroys them when the sequence completes.
 */
#include "screens/BackgroundManager.h"

#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace rg {

void BackgroundManager::SetBackgroundTexture(std::int32_t spawnLevel, bool isStart) {
    const auto count = static_cast<std::int32_t>(backgroundTextures.size());
    // Level 40 stays at k = 0 because 40 < 40 is false, while 41 moves on to k = 1; levels of zero
    // or below also give 0.
    std::int32_t k = 0;
    // 64-bit product: a huge level must not wrap into a small one.
    while (k < count && 40 * (static_cast<std::int64_t>(k) + 1) < spawnLevel) ++k;
    if (k >= count) return;  // beyond the last background
    if (k == curBakcgorundIndex) return;

    MeshRenderer* renderer = background ? background->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) {
        Log::Error("BackgroundManager on " + gameObject()->name + " has no background renderer to change.");
        return;
    }
    renderer->material = backgroundTextures[static_cast<std::size_t>(k)];
    // Recorded only after the material is set, so a call that found no renderer can be repeated.
    curBakcgorundIndex = k;

    if (!isStart) PlayChangeEffect();
}

void BackgroundManager::PlayChangeEffect() {
    GameObject* right = vfxTargetRight.get();
    GameObject* left = vfxTargetLeft.get();
    if (!vfxRightAndLeft || !right || !left) {
        Log::Error("BackgroundManager on " + gameObject()->name + " is missing its change effect or an anchor.");
        return;
    }
    Transform* r = right->transform();
    Transform* l = left->transform();
    GameObject* rightCopy = GameObject::Instantiate(vfxRightAndLeft.get(), r->position(), r->rotation(), r);
    GameObject* leftCopy = GameObject::Instantiate(vfxRightAndLeft.get(), l->position(), l->rotation(), l);

    Ref<GameObject> rightRef = rightCopy;
    Ref<GameObject> leftRef = leftCopy;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(rightCopy->transform(), rightCopy->transform()->localScale() * 2, 2));
    s.Join(Tweens::Scale(leftCopy->transform(), leftCopy->transform()->localScale() * 2, 2));
    s.OnComplete([rightRef, leftRef] {
        if (GameObject* g = rightRef.get()) Object::Destroy(g);
        if (GameObject* g = leftRef.get()) Object::Destroy(g);
    });
}

void BackgroundManager::RemapRefs(const RefRemap& remap) {
    remap(background);
    remap(vfxTargetRight);
    remap(vfxTargetLeft);
}

}  // namespace rg
