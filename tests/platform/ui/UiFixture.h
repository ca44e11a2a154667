/*
 * Gives UI tests a known starting state, builders for small widget trees and a simulated pointer.
 * The builders stack up: a plain rectangle gains an image, and the image gains a button. Pointer
 * helpers feed the input queue and then step the engine, because widgets react during a frame and
 * not when the input is fed. A derived fixture that overrides SetUp has to call this one before it
 * builds anything.
 */
#pragma once

#include <gtest/gtest.h>

#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rg::testing {

// A fresh scene, a 1080 x 1920 screen and helpers that build widget trees.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Screen::Reset();
        Input::Reset();
        EventSystem::Reset();
    }
    // Screen size, input and event state are global, so a test that changed them must not leave
    // them to the next one.
    void TearDown() override {
        Screen::Reset();
        Input::Reset();
        EventSystem::Reset();
    }

    static Canvas* MakeCanvas(int sortingOrder = 0) {
        GameObject* g = GameObject::Create("Canvas");
        Canvas* c = g->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A widget with the given centre anchor point (in parent fractions) and size.
    static RectTransform* MakeRect(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                                   Vector2 position = {}) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        RectTransform* r = g->AddComponent<RectTransform>();
        // Equal minimum and maximum anchors make the size delta the widget's actual size. With
        // anchor {0.5, 0.5}, size {400, 200} and the default central pivot, it covers x 340 to 740
        // and y 860 to 1060 on the 1080 x 1920 screen.
        r->SetAnchors(anchor, anchor);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    }
    static Image* MakeImage(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size) {
        return MakeRect(parent, name, anchor, size)->gameObject()->AddComponent<Image>();
    }
    static Button* MakeButton(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size) {
        // The image comes first because it is what a pointer hit lands on.
        GameObject* g = MakeImage(parent, name, anchor, size)->gameObject();
        return g->AddComponent<Button>();
    }
    // A full-screen panel with an image that takes hits.
    static GameObject* MakePanel(GameObject* parent, const std::string& name) {
        RectTransform* r = MakeRect(parent, name, {0, 0}, {0, 0});
        // Stretching replaces the zero anchors and size, so the panel fills its parent; it is
        // full-screen only under a full-screen parent.
        r->Stretch();
        r->gameObject()->AddComponent<Image>();
        return r->gameObject();
    }

    static void Frame() { Engine::Get().Step(1.0f / 60); }
    static void Press(Vector2 at) {
        Input::FeedMouseButton(0, true, at);
        Frame();
    }
    static void Release(Vector2 at) {
        Input::FeedMouseButton(0, false, at);
        Frame();
    }
    static void Tap(Vector2 at) {
        // Press and release take one frame each, so a click has fired by the time this returns.
        Press(at);
        Release(at);
    }
};

}  // namespace rg::testing
