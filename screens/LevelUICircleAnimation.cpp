/*
 * Chains the circle's tweens through completion callbacks, so the endless scale and swing start
 * only once the pop is back at scale 1.
 */
#include "screens/LevelUICircleAnimation.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tweens.h"

namespace rg {

void LevelUICircleAnimation::Start() {
    const Ref<Transform> t(transform());
    Tweens::Scale(t.get(), 1.15f, 0.1f).OnComplete([t] {
        // The transform may be gone by the time a tween completes.
        if (!t) return;
        Tweens::Scale(t.get(), 1.0f, 0.5f).OnComplete([t] {
            if (!t) return;
            Tweens::Scale(t.get(), 1.15f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutBack);
            Tweens::Rotate(t.get(), Vector3(0, 0, 45), 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutBack);
        });
    });
}

}  // namespace rg
