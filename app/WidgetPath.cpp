/*
 * Turns an object's position in the scene tree into text and back into a match. Step names one
 * level, Of joins the levels from the object up to its root, and Names compares the end of that
 * result.
 */
#include "app/WidgetPath.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "platform/ui/Button.h"

namespace rg {

namespace {
// The object's name with its place among equally named siblings when it has any.
std::string Step(const GameObject* g) {
    const GameObject* parent = g->ParentObject();
    if (!parent) return g->name;
    int place = -1, same = 0;
    for (int i = 0, n = parent->ChildCount(); i < n; ++i) {
        const GameObject* sibling = parent->ChildObject(i);
        if (sibling == g) place = same;
        if (sibling->name == g->name) ++same;
    }
    // The place was taken before the count rose, so the second of three equal names gets "(1)".
    return same > 1 ? g->name + "(" + std::to_string(place) + ")" : g->name;
}
}  // namespace

std::string WidgetPath::Of(const GameObject* g) {
    std::string path;
    for (; g; g = g->ParentObject()) path = path.empty() ? Step(g) : Step(g) + "/" + path;
    return path;
}

bool WidgetPath::Names(const std::string& path, const GameObject* g) {
    const std::string full = Of(g);
    // The size test comes first because the unsigned subtraction would wrap for a path longer than
    // the full one.
    if (full.size() < path.size() || full.compare(full.size() - path.size(), path.size(), path) != 0) return false;
    // A partial match must begin at a '/': "Speed/Buy" does not name "Panel/BallSpeed/Buy".
    return full.size() == path.size() || full[full.size() - path.size() - 1] == '/';
}

Button* WidgetPath::FindShownButton(const std::string& name) {
    const bool isPath = name.find('/') != std::string::npos;
    for (Button* b : FindObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled() || b->destroyPending()) continue;
        if (isPath ? Names(name, b->gameObject()) : b->gameObject()->name == name) return b;
    }
    return nullptr;
}

}  // namespace rg
