/*
 * Spawns a text canvas showing a gold amount and runs two tweens on it, a rise and a longer fade;
 * the end of the rise stops both and destroys the copy.
 */
#include "board/RewardText.h"

#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Text.h"

namespace rg {

// `extraGold` is a percentage on top of `val`: 50 and 2 give 150 / 100 * 2 = 3, so "$3.00".
std::string RewardText::Format(double extraGold, double val) {
    // Two decimals, halves rounded away from zero.
    const double shown = std::round((extraGold + 100) / 100 * val * 100) / 100;
    char buf[64];
    std::snprintf(buf, sizeof buf, "$%.2f", shown);
    return buf;
}

GameObject* RewardText::Show(GameManager* gm, const GameObject* canvasTemplate, Vector3 at, double val) {
    if (!canvasTemplate) return nullptr;
    Transform* parent = gm ? gm->transform() : nullptr;
    GameObject* copy = GameObject::Instantiate(canvasTemplate, at, Quaternion::identity(), parent);
    Text* text = copy->GetComponentInChildren<Text>(true);
    if (text) {
        text->SetText(Format(gm ? gm->extraGold : 0, val));
        UiTweens::Fade(text, 0, 2);
    }
    // The callback runs 0.9 s later, when the copy may already be gone, so it tests refs instead
    // of holding raw pointers.
    Ref<GameObject> copyRef(copy);
    Ref<Text> textRef(text);
    Tweens::LocalMoveY(copy->transform(), at.y + 0.9f, 0.9f).OnComplete([copyRef, textRef] {
        if (!copyRef) return;
        Tweens::Kill(copyRef.get());
        // The 2 s fade is still running at this point.
        if (textRef) Tweens::Kill(textRef.get());
        Object::Destroy(copyRef.get(), 0.2f);
    });
    return copy;
}

}  // namespace rg
