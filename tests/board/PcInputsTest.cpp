/*
 * Drives number-key placement of shapes through simulated input and engine steps. Socket 0 is
 * filled beforehand, so the first key press has to pick socket 1. The later steps build on the
 * sockets filled before them, so their order matters.
 */
#include <gtest/gtest.h>

#include "board/DragManager.h"
#include "board/PcInputs.h"
#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/LayerMask.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/BoardScene.h"

namespace rg::test {
namespace {

TEST(PcInputsTest, NumberKeysPlaceFreeUnsavedShapes) {
    BoardScene scene;
    scene.Start();
    auto* keys = GameObject::Create("Keys")->AddComponent<PcInputs>();
    keys->sockets.assign(scene.sockets.begin(), scene.sockets.end());
    keys->objectTemplates.assign(scene.templates.begin(), scene.templates.end());
    scene.PlaceShape(1, 0);

    Input::FeedKey(KeyCode::Alpha3, true);
    Engine::Get().Step(BoardScene::kFrame);
    Input::FeedKey(KeyCode::Alpha3, false);
    GameObject* shape = scene.ShapeIn(1);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(scene.LevelIn(1), 3);
    EXPECT_EQ(shape->layer, LayerMask::NameToLayer("Ignore Raycast"));
    // The shape changes layer only once it has settled, so the checks before and after this wait
    // see different states.
    scene.Run(0.25f);
    EXPECT_EQ(shape->layer, 0);
    EXPECT_EQ(shape->transform()->localScale(), scene.drag->GetLocalScale(shape));
    EXPECT_EQ(shape->transform()->localPosition(), scene.drag->GetSnapPos(shape));
    EXPECT_EQ(scene.BoardCount(), 1) << "not on the board list";
    EXPECT_FALSE(PlayerPrefs::HasKey("1_listCount"));

    // A key without a template is refused with a warning.
    Log::Capture log;
    Input::FeedKey(KeyCode::Alpha9, true);
    Engine::Get().Step(BoardScene::kFrame);
    EXPECT_EQ(scene.ShapeIn(2), nullptr);
    EXPECT_EQ(log.Count("no shape template for key 9"), 1);

    // Sockets 0 and 1 are taken and the refused key added nothing, so these two calls fill the
    // last free sockets.
    for (int i = 2; i < 4; ++i) keys->SpawnClick(0);
    EXPECT_FALSE(keys->Spawnable());
    keys->SpawnClick(0);  // a full board takes nothing
}

}  // namespace
}  // namespace rg::test
