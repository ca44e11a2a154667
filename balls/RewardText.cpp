/*
 * Builds a floating reward from a template, then runs a fade on the text and a rise on the copy.
 * The end of the rise cleans up both; Ref copies let the callbacks notice objects destroyed
 * earlier.
 */
#include "balls/RewardText.h"

#include <cstdio>

#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace rg {

// An extraGold of 50 and a val of 4 give 150 / 100 * 4, shown as $6.00.
std::string RewardText::Format(double extraGold, double val) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "$%.2f", (extraGold + 100) / 100 * val);
    return buf;
}

GameObject* RewardText::Show(GameManager* gm, const GameObject* canvasTemplate, Vector3 at, double val) {
    if (!canvasTemplate) return nullptr;
    Transform* parent = gm ? gm->transform() : nullptr;
    GameObject* copy = GameObject::Instantiate(canvasTemplate, at, Quaternion::identity(), parent);
    Text* text = copy->GetComponentInChildren<Text>(true);
    if (text) {
        text->SetText(Format(gm ? gm->extraGold : 0, val));
        Ref<Text> ref(text);
        Tweens::To([ref] { return ref ? ref->color().a : 0.0f; },
                   [ref](float a) {
                       if (!ref) return;
                       Color c = ref->color();
                       c.a = a;
                       ref->SetColor(c);
                   },
                   0.0f, 2.0f)
            .SetTarget(text);
    }
    Ref<GameObject> copyRef(copy);
    Ref<Text> textRef(text);
    // The rise ends after 0.9 seconds, cutting the 2-second fade short, and the copy goes 0.2
    // seconds later.
    Tweens::LocalMoveY(copy->transform(), at.y + 0.9f, 0.9f).OnComplete([copyRef, textRef] {
        if (!copyRef) return;
        Tweens::Kill(copyRef.get());
        if (textRef) Tweens::Kill(textRef.get());
        Object::Destroy(copyRef.get(), 0.2f);
    });
    return copy;
}

}  // namespace rg
