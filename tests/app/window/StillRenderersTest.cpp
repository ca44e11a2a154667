#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/window/StillRenderers.h"

namespace rg::test {
namespace {

using Still = StillRenderers<int>;
using Layer = Still::Layer;
constexpr int kStill = Still::kStill;

// A scene of renderers named by number, each with a look and a weight, noted frame by frame.
class StillScene {
public:
    struct Renderer {
        int look = 0;
        std::size_t weight = 1;
    };

    // One frame of every renderer; the frame's answer.
    Layer Frame(bool mayBuild = true) {
        _inLayer.clear();
        std::map<int, const Still::Entry*> entries;
        for (const auto& [key, r] : renderers) entries[key] = &still.Note(&_keys[key], r.look, r.weight);
        const Layer layer = still.EndFrame(mayBuild);
        for (const auto& [key, e] : entries)
            if (e->inLayer()) _inLayer.insert(key);
        return layer;
    }
    // Frames while nothing changes; the answers counted.
    std::map<Layer, int> Frames(int count) {
        std::map<Layer, int> answers;
        for (int i = 0; i < count; ++i) ++answers[Frame()];
        return answers;
    }
    bool InLayer(int key) const { return _inLayer.count(key) > 0; }

    std::map<int, Renderer> renderers;
    Still still;

private:
    int _keys[16] = {};
    std::set<int> _inLayer;
};

TEST(StillRenderers, TheLayerIsDrawnOnceWhatKeepsStillHasHeldLongEnoughAndThenKept) {
    StillScene scene;
    scene.renderers = {{0, {1, 10}}, {1, {1, 10}}, {2, {1, 10}}};
    // The first frame sees them, the next kStill frames see them hold.
    EXPECT_EQ(scene.Frames(kStill), (std::map<Layer, int>{{Layer::None, kStill}}));
    EXPECT_EQ(scene.Frame(), Layer::Build);
    EXPECT_TRUE(scene.InLayer(0) && scene.InLayer(1) && scene.InLayer(2));
    EXPECT_EQ(scene.Frames(500), (std::map<Layer, int>{{Layer::Keep, 500}}));

    // One that moves every frame stays out; the layer keeps the others, drawn again once.
    scene.renderers[2].look = 2;
    EXPECT_EQ(scene.Frame(), Layer::Build);
    EXPECT_FALSE(scene.InLayer(2));
    EXPECT_TRUE(scene.InLayer(0) && scene.InLayer(1));
    for (int i = 0; i < 300; ++i) {
        ++scene.renderers[2].look;
        ASSERT_EQ(scene.Frame(), Layer::Keep) << i;
    }
}

TEST(StillRenderers, WhatMovesNowAndThenWaitsLongerEachTimeItSpoilsTheLayer) {
    StillScene scene;
    // The pin is heavy enough that its rest alone is worth drawing the layer again.
    scene.renderers = {{0, {1, 10}}, {1, {1, 10}}};
    scene.Frames(kStill + 1);
    ASSERT_TRUE(scene.InLayer(1));
    int needed = kStill;
    for (int wake = 0; wake < 3; ++wake) {
        ++scene.renderers[1].look;
        EXPECT_EQ(scene.Frame(), Layer::Build) << "a renderer the layer holds moved: " << wake;
        EXPECT_FALSE(scene.InLayer(1));
        needed *= 2;
        // It has held for one frame less than it now needs...
        EXPECT_EQ(scene.Frames(needed - 1), (std::map<Layer, int>{{Layer::Keep, needed - 1}}));
        // ...and joins the layer once it has held long enough.
        EXPECT_EQ(scene.Frame(), Layer::Build);
        EXPECT_TRUE(scene.InLayer(1));
    }
}

TEST(StillRenderers, ALightRendererComingToRestWaitsForTheNextDrawingOfTheLayer) {
    StillScene scene;
    scene.renderers = {{0, {1, 100}}, {1, {1, 1}}, {2, {1, 100}}};
    scene.Frames(kStill + 1);
    ++scene.renderers[1].look;
    EXPECT_EQ(scene.Frame(), Layer::Build);
    // Its rest weighs less than a sixteenth of the frame: the layer is not drawn for it.
    EXPECT_EQ(scene.Frames(4 * kStill), (std::map<Layer, int>{{Layer::Keep, 4 * kStill}}));
    EXPECT_FALSE(scene.InLayer(1));
    // Another one's move draws the layer again, and it goes in.
    ++scene.renderers[2].look;
    EXPECT_EQ(scene.Frame(), Layer::Build);
    EXPECT_TRUE(scene.InLayer(1));
    EXPECT_FALSE(scene.InLayer(2));
}

TEST(StillRenderers, AGoneRendererOrADroppedLayerSpoilsIt) {
    StillScene scene;
    scene.renderers = {{0, {1, 10}}, {1, {1, 10}}, {2, {1, 10}}};
    scene.Frames(kStill + 1);
    scene.renderers.erase(2);
    EXPECT_EQ(scene.Frame(), Layer::Build);
    EXPECT_TRUE(scene.InLayer(0) && scene.InLayer(1));

    // While the view moves, the layer is dropped and not drawn again.
    for (int i = 0; i < 5; ++i) {
        scene.still.DropLayer();
        EXPECT_EQ(scene.Frame(false), Layer::None);
        EXPECT_FALSE(scene.InLayer(0));
    }
    EXPECT_EQ(scene.Frame(), Layer::Build);

    // A renderer that comes back is a new one: it waits as a new one does.
    scene.renderers[2] = {1, 10};
    EXPECT_EQ(scene.Frame(), Layer::Keep);
    EXPECT_FALSE(scene.InLayer(2));
}

TEST(StillRenderers, NoLayerWhileLessThanHalfTheWeightKeepsStill) {
    StillScene scene;
    scene.renderers = {{0, {1, 10}}, {1, {1, 11}}};
    for (int i = 0; i < 3 * kStill; ++i) {
        ++scene.renderers[1].look;
        ASSERT_EQ(scene.Frame(), Layer::None) << i;
    }
    // Once the heavier one has rested as long, the two go in.
    EXPECT_EQ(scene.Frames(kStill - 1), (std::map<Layer, int>{{Layer::None, kStill - 1}}));
    EXPECT_EQ(scene.Frame(), Layer::Build);
    EXPECT_TRUE(scene.InLayer(0) && scene.InLayer(1));
}

}  // namespace
}  // namespace rg::test
