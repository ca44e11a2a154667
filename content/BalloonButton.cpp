/*
 * Forwards button clicks to the RewardBalloon on the same object and, frame by frame, moves the
 * object up until its lifetime runs out.
 */
#include "content/BalloonButton.h"

#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "upgrades/RewardBalloon.h"

namespace rg {

void BalloonButton::Awake() {
    if (auto* button = GetComponent<Button>()) {
        // The listener keeps a Ref, so a click arriving after this component is destroyed does
        // nothing.
        Ref<BalloonButton> self = this;
        button->onClick.AddListener([self] {
            if (BalloonButton* b = self.get())
                if (auto* balloon = b->GetComponent<RewardBalloon>()) balloon->BalloonClick();
        });
    }
}

void BalloonButton::Update() {
    const float dt = Time::deltaTime();
    age += dt;
    if (auto* rect = GetComponent<RectTransform>())
        rect->SetAnchoredPosition(rect->anchoredPosition() + Vector2{0, riseSpeed * dt});
    if (age >= lifeSeconds)
        if (auto* balloon = GetComponent<RewardBalloon>()) {
            // Set before the call, this keeps the age test from passing again on later frames.
            age = -1e9f;  // once
            balloon->DestroyBalloon();
        }
}

}  // namespace rg
