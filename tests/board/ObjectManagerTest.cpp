/*
 * Tests what a shape's ObjectManager puts on the screen: the level label and the reward text that
 * rises and fades. Each test works in a started BoardScene with default options. Reward copies
 * appear as children of scene->hub, and running the scene carries them through their tweens to
 * their destruction.
 */
#include <gtest/gtest.h>

#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/ui/Text.h"
#include "tests/support/BoardScene.h"

namespace rg::test {
namespace {

class ObjectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<BoardScene>();
        scene->Start();
    }
    void TearDown() override { scene.reset(); }
    std::unique_ptr<BoardScene> scene;
};

TEST_F(ObjectManagerTest, TheLevelLabelShowsFromTheFirstFrame) {
    GameObject* shape = scene->PlaceShape(3, 0);
    EXPECT_EQ(shape->GetComponent<ObjectManager>()->_gameManager.get(), scene->gm);
    scene->Frames(1);
    EXPECT_EQ(shape->GetComponentInChildren<Text>()->text(), "3");
}

TEST_F(ObjectManagerTest, TheRewardTextShowsTheBonusedHitAndRisesAway) {
    GameObject* shape = scene->PlaceShape(2, 1);
    const Vector3 at = shape->transform()->position();
    // extraGold is a percentage: a hit of 2 with 50 becomes 2 * 1.5 = 3.
    scene->gm->extraGold = 50;
    auto* record = shape->GetComponent<ObjectManager>();
    record->ShowRewardText(2);

    ASSERT_EQ(scene->hub->transform()->childCount(), 1);
    GameObject* copy = scene->hub->transform()->GetChild(0)->gameObject();
    // The plain pointer may be used only while this reference still holds, since the copy destroys
    // itself later.
    Ref<GameObject> copyRef = copy;
    Text* text = copy->GetComponentInChildren<Text>();
    EXPECT_EQ(text->text(), "$3.00") << "the bonus applies, the factor 3 of the gold does not";
    EXPECT_NEAR(copy->transform()->position().x, at.x, 1e-5f);
    EXPECT_NEAR(copy->transform()->position().y, at.y, 1e-5f);
    EXPECT_NEAR(copy->transform()->position().z, -0.5f, 1e-5f);

    scene->Run(0.5f);
    EXPECT_LT(text->color().a, 1);
    EXPECT_GT(text->color().a, 0.5f);
    scene->Run(0.45f);
    EXPECT_NEAR(copy->transform()->localPosition().y, at.y + 0.9f, 1e-4f);
    ASSERT_TRUE(copyRef) << "it stays 0.2 s after the rise";
    const float alpha = text->color().a;
    // This brings the time to 1.075 s with the copy still there. The next run brings it to 1.2 s,
    // when it has to be gone.
    scene->Run(0.125f);
    EXPECT_FLOAT_EQ(text->color().a, alpha) << "its tweens were killed";
    scene->Run(0.125f);
    EXPECT_FALSE(copyRef);

    struct Case {
        double extraGold, val;
        const char* shown;
    };
    // 0.5 with a 25 percent bonus is 0.625, shown rounded as $0.63. Large amounts get no thousands
    // separator.
    for (const Case& c : {Case{0, 1, "$1.00"}, Case{25, 0.5, "$0.63"}, Case{0, 12345.678, "$12345.68"}}) {
        scene->gm->extraGold = c.extraGold;
        record->ShowRewardText(c.val);
        // No frame runs inside the loop, so earlier copies are still there and the newest is the
        // last child.
        GameObject* last = scene->hub->transform()->GetChild(scene->hub->transform()->childCount() - 1)->gameObject();
        EXPECT_EQ(last->GetComponentInChildren<Text>()->text(), c.shown);
    }
}

}  // namespace
}  // namespace rg::test
