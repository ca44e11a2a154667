/*
 * Turns the HUD data into scene objects and keeps a map from role to object. Build makes the
 * canvas, then BuildWidget walks the data depth first, adds the components a node asks for and
 * files the node under its role. Template nodes stay outside the scene but are filed in the same
 * map. Build then lays out the level buttons from a single node, and the HudTree lookups read the
 * finished map, giving nullptr for what is absent.
 */
#include "content/HudFactory.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rg {

namespace {

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not replaced again. The pattern must not be empty.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

}  // namespace

// Uses find instead of operator[], so asking for an unknown role adds no empty entry to the map.
GameObject* HudTree::Node(const std::string& role, std::size_t n) const {
    auto it = roles.find(role);
    return it != roles.end() && n < it->second.size() ? it->second[n] : nullptr;
}

Text* HudTree::TextOf(const std::string& role, std::size_t n) const {
    GameObject* g = Node(role, n);
    return g ? g->GetComponent<Text>() : nullptr;
}

Image* HudTree::ImageOf(const std::string& role, std::size_t n) const {
    GameObject* g = Node(role, n);
    return g ? g->GetComponent<Image>() : nullptr;
}

Button* HudTree::ButtonOf(const std::string& role, std::size_t n) const {
    GameObject* g = Node(role, n);
    return g ? g->GetComponent<Button>() : nullptr;
}

RectTransform* HudTree::RectOf(const std::string& role, std::size_t n) const {
    GameObject* g = Node(role, n);
    return g ? g->GetComponent<RectTransform>() : nullptr;
}

bool HudFactory::IsTemplateRole(const std::string& role) {
    return role == "achievementRow" || role == "balloon";
}

GameObject* HudFactory::BuildWidget(const WidgetData& w, GameObject* parent, bool asTemplate, HudTree& tree) {
    // A child of a template node is a template too, whatever its own role: makeTemplate is handed
    // down as asTemplate, which also lets the child attach to its parent.
    const bool makeTemplate = asTemplate || IsTemplateRole(w.role);
    GameObject* g = makeTemplate ? GameObject::CreateTemplate(w.name) : GameObject::Create(w.name);
    // A template root stands alone; its copies are given their parent when they are made.
    if (parent && (asTemplate || !IsTemplateRole(w.role))) g->transform()->SetParent(parent->transform(), false);
    auto* rect = g->AddComponent<RectTransform>();
    rect->SetAnchors(w.anchorMin, w.anchorMax);
    rect->SetPivot(w.pivot);
    rect->SetAnchoredPosition(w.position);
    rect->SetSizeDelta(w.size);
    if (w.hasImage) {
        auto* image = g->AddComponent<Image>();
        image->sprite = w.sprite;
        image->SetColor(w.color);
        image->raycastTarget = w.raycastTarget;
    }
    if (w.hasText) {
        auto* text = g->AddComponent<Text>();
        text->SetText(w.text);
        text->fontSize = w.fontSize;
        text->SetColor(w.textColor);
        text->alignment = w.alignment;
        text->bold = w.bold;
    }
    if (w.hasButton) g->AddComponent<Button>();
    if (w.hasGroup) g->AddComponent<CanvasGroup>();
    // Nodes are filed before their children and in data order, which fixes what index n means in
    // the lookups.
    if (!w.role.empty()) tree.roles[w.role].push_back(g);
    for (const WidgetData& c : w.children) BuildWidget(c, g, makeTemplate, tree);
    if (!w.active) g->SetActive(false);
    return g;
}

// Of the root node just the name and the children are used; its role, image and place have no
// effect.
HudTree HudFactory::Build(const HudData& hud, int levels) {
    HudTree tree;
    GameObject* canvasObject = GameObject::Create(hud.root.name.empty() ? "HUD" : hud.root.name);
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = hud.referenceResolution;
    canvas->matchWidthOrHeight = hud.matchWidthOrHeight;
    tree.canvas = canvasObject;
    for (const WidgetData& c : hud.root.children) {
        BuildWidget(c, canvasObject, false, tree);
    }
    // The level map's buttons: the one node of the data, laid out once per level.
    auto it = tree.roles.find("levelButton");
    if (it != tree.roles.end() && !it->second.empty()) {
        GameObject* first = it->second.front();
        GameObject* parent = first->ParentObject();
        const auto* rect = first->GetComponent<RectTransform>();
        const Vector2 start = rect ? rect->anchoredPosition() : Vector2{};
        std::vector<GameObject*> buttons{first};
        // Copies are made before the first button is renamed, so their names extend the plain
        // name. With levels = 3 two copies join the first; with 1 or less the first stands alone.
        for (int level = 2; level <= levels; ++level) {
            GameObject* copy = GameObject::Instantiate(first, parent ? parent->transform() : nullptr);
            copy->name = first->name + " " + std::to_string(level);
            buttons.push_back(copy);
        }
        first->name = first->name + " 1";
        // With a step of (0, -170) three buttons sit 0, 170 and 340 units below the start and show
        // the numbers 1, 2 and 3.
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (auto* r = buttons[i]->GetComponent<RectTransform>())
                r->SetAnchoredPosition(start + hud.levelButtonStep * static_cast<float>(i));
            if (auto* t = buttons[i]->GetComponentInChildren<Text>(true))
                t->SetText(Replace(hud.levelButtonText, "{0}", std::to_string(i + 1)));
        }
        // From here index 0 of the role is the button of level 1, index 1 that of level 2, and so
        // on.
        it->second = buttons;
    }
    return tree;
}

}  // namespace rg
