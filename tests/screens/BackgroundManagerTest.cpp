/*
 * Checks how the purchase level picks the scene's background and when the change effect plays. The
 * fixture builds a small scene by hand and wires it into the manager; tests then call
 * SetBackgroundTexture and look at the renderer's material name, the stored index and the effect
 * copies under the two anchors. Material names act as markers for what was applied, so no real
 * textures are needed.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "screens/BackgroundManager.h"

namespace rg::test {
namespace {

class BackgroundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        GameObject* bg = GameObject::Create("background");
        renderer = bg->AddComponent<MeshRenderer>();
        // This name differs from the bg0, bg1 and later entries, so finding it afterwards proves
        // that the material was not replaced.
        renderer->material.name = "scene";
        right = GameObject::Create("right");
        right->transform()->SetPosition({3, 0, 1});
        left = GameObject::Create("left");
        left->transform()->SetPosition({-3, 0, 1});
        effect = GameObject::CreateTemplate("sparkle");
        // Starting at half size leaves room for the growth that the effect test measures.
        effect->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
        manager = GameObject::Create("backgrounds")->AddComponent<BackgroundManager>();
        manager->background = bg;
        manager->vfxTargetRight = right;
        manager->vfxTargetLeft = left;
        manager->vfxRightAndLeft = effect;
        UseBackgrounds(3);
    }
    void TearDown() override { Engine::Get().Reset(); }

    void UseBackgrounds(int n) {
        // Clearing first lets a test replace the three entries that SetUp installed instead of
        // adding to them.
        manager->backgroundTextures.clear();
        for (int k = 0; k < n; ++k) {
            Material m;
            m.name = "bg" + std::to_string(k);
            manager->backgroundTextures.push_back(m);
        }
    }
    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole number of 1/8 s frames: 1.875 s gives 15 steps
        // and 0.25 s gives 2.
        for (int i = 0; i < static_cast<int>(seconds * 8 + 0.5f); ++i) Engine::Get().Step(0.125f);
    }
    // The copies are parented to the anchors, which have no other children, so one played effect
    // counts as 2.
    int EffectCopies() const { return right->transform()->childCount() + left->transform()->childCount(); }

    MeshRenderer* renderer = nullptr;
    GameObject* right = nullptr;
    GameObject* left = nullptr;
    GameObject* effect = nullptr;
    BackgroundManager* manager = nullptr;
};

TEST_F(BackgroundManagerTest, EachBackgroundServesFortyPurchases) {
    struct Case {
        int backgrounds;
        int spawnLevel;
        bool isStart;
        const char* shown;
        int index;
        int effects;
    };
    // The expected index is (level - 1) / 40 in whole numbers: 40 gives 0, 41 gives 1, 95 and 120
    // give 2, and 121 gives 3, which is past a list of three. Index 0 is already current at the
    // start, so those rows keep "scene" and do not switch to "bg0".
    const Case cases[] = {
        {3, 40, false, "scene", 0, 0},  // still the first background's range
        {3, 41, false, "bg1", 1, 2},    // first purchase past 40: change with the effect
        {3, 95, true, "bg2", 2, 0},     // at start: no effect
        {2, 95, true, "scene", 0, 0},   // past the last background: nothing
        {3, 0, true, "scene", 0, 0},    // level 0 and below map to the first entry
        {3, -7, false, "scene", 0, 0},  {3, 120, false, "bg2", 2, 2},
        {3, 121, false, "scene", 0, 0}, {3, 2147483647, false, "scene", 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh scene for each row puts the index back to 0 and removes earlier effect copies.
        // It also replaces the fixture's pointers, so none may be held across this call.
        SetUp();
        UseBackgrounds(c.backgrounds);
        manager->SetBackgroundTexture(c.spawnLevel, c.isStart);
        EXPECT_EQ(renderer->material.name, c.shown) << c.spawnLevel;
        EXPECT_EQ(manager->curBakcgorundIndex, c.index) << c.spawnLevel;
        EXPECT_EQ(EffectCopies(), c.effects) << c.spawnLevel;
    }
}

TEST_F(BackgroundManagerTest, TheChangeEffectGrowsAtBothAnchorsAndGoesAfterTwoSeconds) {
    manager->SetBackgroundTexture(41, false);
    ASSERT_EQ(right->transform()->childCount(), 1);
    ASSERT_EQ(left->transform()->childCount(), 1);
    // Ref turns false once its object is destroyed, which lets the end of the test ask about
    // copies that are gone; a raw pointer would dangle.
    Ref<GameObject> r = right->transform()->GetChild(0)->gameObject();
    Ref<GameObject> l = left->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(r->transform()->position(), Vector3(3, 0, 1));
    EXPECT_EQ(l->transform()->position(), Vector3(-3, 0, 1));

    // The same level again changes nothing and starts no second effect.
    manager->SetBackgroundTexture(41, false);
    EXPECT_EQ(EffectCopies(), 2);

    // At 1.875 s the copies must still exist, close to full size but short of it. The next 0.25 s
    // reaches 2.125 s, past their two-second life.
    Run(1.875f);
    ASSERT_TRUE(r && l);
    EXPECT_GT(r->transform()->localScale().x, 0.9f);
    EXPECT_LT(r->transform()->localScale().x, 1.0f);
    EXPECT_NEAR(l->transform()->localScale().y, r->transform()->localScale().y, 1e-5f);
    Run(0.25f);
    EXPECT_FALSE(r);
    EXPECT_FALSE(l);
    EXPECT_EQ(renderer->material.name, "bg1");
}

TEST_F(BackgroundManagerTest, MissingSceneDataIsReportedWithoutACrash) {
    Log::Capture log;
    manager->vfxRightAndLeft = nullptr;
    manager->SetBackgroundTexture(41, false);
    EXPECT_EQ(renderer->material.name, "bg1") << "the background still changes";
    EXPECT_EQ(log.Count("missing its change effect"), 1);

    manager->background = nullptr;
    // Level 81 asks for index 2, but with no renderer to change the index has to stay at 1, the
    // last background really shown.
    manager->SetBackgroundTexture(81, false);
    EXPECT_EQ(manager->curBakcgorundIndex, 1);
    EXPECT_EQ(log.Count("no background renderer"), 1);
}

}  // namespace
}  // namespace rg::test
