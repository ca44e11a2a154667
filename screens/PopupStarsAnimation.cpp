#include "screens/PopupStarsAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

namespace rg {

void PopupStarsAnimation::Start() {
    StartRoutine(PopStars());
}

Routine PopupStarsAnimation::PopStars() {
    // By index: the list may be changed by the scene while the routine waits.
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (GameObject* star = stars[i].get())
            Tweens::Scale(star->transform(), Vector3(1, 1, 1), 0.5f).SetEase(Ease::InOutBack);
        co_await WaitSeconds(0.1f);
    }
}

}  // namespace rg
