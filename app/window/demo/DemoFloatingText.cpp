/*
 * Slows the rise to nothing as the age nears lifetime, then destroys the whole object.
 */
#include "app/window/demo/DemoFloatingText.h"

#include "platform/math/Mathf.h"
#include "platform/scene/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace rg {

void DemoFloatingText::Update() {
    _age += Time::deltaTime();
    transform()->Translate({0, riseSpeed * Time::deltaTime() * (1 - _age / lifetime), 0});
    if (auto* group = GetComponent<CanvasGroup>()) {
        float fadeStart = lifetime * 0.45f;
        // With lifetime 1.1 the fade starts at 0.495 s and ends at 1.1 s.
        group->SetAlpha(1 - Mathf::Clamp01((_age - fadeStart) / (lifetime - fadeStart)));
    }
    if (_age >= lifetime) Object::Destroy(gameObject());
}

}  // namespace rg
