#include "board/ObjectManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Text.h"

namespace rg {

void ObjectManager::Awake() {
    _gameManager = GameManager::Instance();
}

void ObjectManager::Start() {
    if (Text* label = GetComponentInChildren<Text>()) label->SetText(std::to_string(level));
}

void ObjectManager::ShowRewardText(double val) {
    GameManager* gm = _gameManager.get();
    GameObject* tpl = rewardingCanvas.get();
    if (!gm || !tpl) return;

    const Vector3 at = transform()->position();
    GameObject* copy = GameObject::Instantiate(tpl, {at.x, at.y, -0.5f}, Quaternion::identity(), gm->transform());
    Text* text = copy->GetComponentInChildren<Text>();
    if (text) {
        // The hit value with the income bonus, without the factor 3 that UpdateGold applies;
        // two decimals, halves rounded away from zero.
        const double shown = std::round((gm->extraGold + 100) / 100 * val * 100) / 100;
        char amount[64];
        std::snprintf(amount, sizeof amount, "%.2f", shown);
        text->SetText(std::string("$") + amount);
        UiTweens::Fade(text, 0, 2);
    }

    Ref<GameObject> copyRef = copy;
    Ref<Text> textRef = text;
    Tweens::LocalMoveY(copy->transform(), at.y + 0.9f, 0.9f).OnComplete([copyRef, textRef] {
        if (Text* t = textRef.get()) Tweens::Kill(t);
        if (GameObject* c = copyRef.get()) {
            Tweens::Kill(c);
            Object::Destroy(c, 0.2f);
        }
    });
}

}  // namespace rg
