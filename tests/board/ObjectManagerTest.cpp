/*
 * Checks what a placed shape displays: its level label, and the reward text it sends to the shared
 * PrizeCanvasText. A text is an entry with an amount and a start time, and its place and alpha are
 * worked out from the entry and a given time, so the rise and the fade are checked without running
 * the scene.
 */
#include <gtest/gtest.h>

#include "balls/PrizeCanvasText.h"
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

TEST_F(ObjectManagerTest, TheRewardTextShowsTheCreditedHitAndRisesAway) {
    GameObject* shape = scene->PlaceShape(2, 1);
    const Vector3 at = shape->transform()->position();
    scene->gm->extraGold = 50;
    auto* record = shape->GetComponent<ObjectManager>();
    PrizeCanvasText* texts = PrizeCanvasText::Instance();
    record->ShowRewardText(2);

    ASSERT_EQ(texts->Showing().size(), 1u);
    const PrizeCanvasText::Entry e = texts->Showing().front();
    EXPECT_DOUBLE_EQ(e.amount, scene->gm->CreditedGold(2));
    // 2 with 50 percent extra gold is 3, and 3 times the factor 3 is 9.
    EXPECT_EQ(PrizeCanvasText::Text(e), "$9.0") << "what the hit credits, bonus and factor 3 included";
    EXPECT_EQ(e.source, shape->GetInstanceID());
    EXPECT_EQ(PrizeCanvasText::PositionAt(e, e.start), (Vector3{at.x, at.y, -0.5f}));
    EXPECT_EQ(PrizeCanvasText::AlphaAt(e, e.start), 1);

    // It rises 0.9 in 0.9 s while it fades (out over 2 s), then holds still until it goes at 1.1 s.
    EXPECT_LT(PrizeCanvasText::AlphaAt(e, e.start + 0.5), 1);
    EXPECT_GT(PrizeCanvasText::AlphaAt(e, e.start + 0.5), 0.5f);
    EXPECT_NEAR(PrizeCanvasText::PositionAt(e, e.start + 0.9).y, at.y + 0.9f, 1e-4f);
    EXPECT_EQ(PrizeCanvasText::PositionAt(e, e.start + 1.05), PrizeCanvasText::PositionAt(e, e.start + 0.9));
    EXPECT_FLOAT_EQ(PrizeCanvasText::AlphaAt(e, e.start + 1.05), PrizeCanvasText::AlphaAt(e, e.start + 0.9));
    // 1.0 s is still short of the 1.1 s life; the next 0.125 s bring it to 1.125 s and past it.
    scene->Run(1.0f);
    EXPECT_EQ(texts->Showing().size(), 1u);
    scene->Run(0.125f);
    EXPECT_TRUE(texts->Showing().empty());

    struct Case {
        double extraGold, val;
        const char* shown;
    };
    // 0.5 x 1.25 x 3 = 1.875 shows as 1.9, and 12345.678 x 3 = 37037.034 shows in thousands as
    // 37.0K.
    for (const Case& c : {Case{0, 1, "$3.0"}, Case{25, 0.5, "$1.9"}, Case{0, 12345.678, "$37.0K"}}) {
        scene->gm->extraGold = c.extraGold;
        record->ShowRewardText(c.val);
        // No time is run between the cases, so the newest text is read from the end of the list.
        EXPECT_EQ(PrizeCanvasText::Text(texts->Showing().back()), c.shown);
    }
}

}  // namespace
}  // namespace rg::test
