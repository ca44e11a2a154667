/*
 * Puts the start-up scene together from the game data in one pass. The stored state is mended
 * first, then the camera, the loader and the canvas are created. Each canvas element goes through
 * one helper that parents and places it, and the caller then adds the image or text it shows.
 */
#include "content/StartUpScene.h"

#include "content/GameData.h"
#include "content/StoredStateCheck.h"
#include "core/LoadSDK.h"
#include "platform/camera/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rg {

namespace {

// Both anchors are the same point of the parent, so `size` is the widget's full size and
// `position` its offset from that point. `parent` must not be null.
GameObject* Widget(GameObject* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    auto* r = g->AddComponent<RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return g;
}

}  // namespace

void StartUpScene::Build(const GameData& data) {
    // Before any component reads the store.
    StoredStateCheck::Run(data, PlayerPrefs::Store());
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 0, -10});
    cameraObject->AddComponent<Camera>()->backgroundColor = data.startUp.background;

    GameObject::Create("LoadSDK")->AddComponent<LoadSDK>();

    GameObject* canvasObject = GameObject::Create("Start-up screen");
    canvasObject->AddComponent<Canvas>();
    // The empty position and size are placeholders, as Stretch() sets the backdrop's extent.
    GameObject* backdrop = Widget(canvasObject, "Backdrop", {0.5f, 0.5f}, {}, {});
    backdrop->GetComponent<RectTransform>()->Stretch();
    auto* image = backdrop->AddComponent<Image>();
    image->SetColor(data.startUp.background);
    image->raycastTarget = false;
    // Anchored 0.08 of the canvas height above the subtitle: 80 units on a canvas 1000 high.
    auto* title = Widget(canvasObject, "Title", {0.5f, 0.58f}, {}, {1000, 200})->AddComponent<Text>();
    title->SetText(data.startUp.title);
    title->fontSize = 140;
    title->bold = true;
    title->SetColor(data.startUp.titleColor);
    // An empty subtitle gets no widget at all, and the title keeps its place.
    if (!data.startUp.subtitle.empty()) {
        auto* sub = Widget(canvasObject, "Subtitle", {0.5f, 0.5f}, {}, {1000, 90})->AddComponent<Text>();
        sub->SetText(data.startUp.subtitle);
        sub->fontSize = 48;
        sub->SetColor(data.startUp.titleColor);
    }
}

}  // namespace rg
