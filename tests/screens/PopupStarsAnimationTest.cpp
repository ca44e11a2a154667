/*
 * Steps a popup with three real stars and one missing entry, notes the clock time at which each
 * star first changes scale, and compares the gaps between those times. At the end all three stars
 * must stand at full size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "screens/PopupStarsAnimation.h"
#include "tests/platform/scene/SceneFixture.h"

namespace rg::test {
namespace {

class PopupStarsAnimationTest : public SceneTest {};

TEST_F(PopupStarsAnimationTest, StarsPopInOrderATenthOfASecondApart) {
    constexpr float kDt = 0.005f;
    constexpr int kStars = 3;
    const Vector3 small(0.2f, 0.2f, 0.2f);
    auto* popup = GameObject::Create("Popup")->AddComponent<PopupStarsAnimation>();
    std::vector<Transform*> stars;
    for (int i = 0; i < kStars; ++i) {
        GameObject* star = GameObject::Create("Star");
        star->transform()->SetLocalScale(small);
        popup->stars.emplace_back(star);
        stars.push_back(star->transform());
    }
    // The popup's list becomes star, nothing, star, star, while the local list holds just the real
    // ones. The first two real stars are therefore two turns apart, 0.2 s, and the next pair one
    // turn, 0.1 s.
    popup->stars.insert(popup->stars.begin() + 1, Ref<GameObject>());  // a missing star waits its turn

    // -1 marks a star that has not moved yet, so only its first change is recorded.
    std::vector<double> firstMoved(kStars, -1);
    // 300 frames of 0.005 s make 1.5 s, enough for the last star to finish.
    for (int frame = 0; frame < 300; ++frame) {
        Engine::Get().Step(kDt);
        for (int i = 0; i < kStars; ++i)
            if (firstMoved[i] < 0 && stars[i]->localScale() != small) firstMoved[i] = Time::time();
    }
    ASSERT_GE(firstMoved[0], 0);
    // The missing star between the first two takes its 0.1 s as well.
    EXPECT_NEAR(firstMoved[1] - firstMoved[0], 0.2, 2 * kDt);
    EXPECT_NEAR(firstMoved[2] - firstMoved[1], 0.1, 2 * kDt);
    for (Transform* s : stars) {
        EXPECT_NEAR(s->localScale().x, 1, 1e-4);
        EXPECT_NEAR(s->localScale().y, 1, 1e-4);
        EXPECT_NEAR(s->localScale().z, 1, 1e-4);
    }
}

}  // namespace
}  // namespace rg::test
