#pragma once

#include <string>

#include "platform/math/Vector2.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"

namespace rg::test {

// A new object under a parent at its local origin; under a template it is a template too, so
// that it is copied with its parent.
inline GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* g = parent->isTemplate() ? GameObject::CreateTemplate(name) : GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

// A widget of a given size anchored at one point of its parent.
inline RectTransform* Widget(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size) {
    RectTransform* r = Child(parent, name)->AddComponent<RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta(size);
    return r;
}

}  // namespace rg::test
