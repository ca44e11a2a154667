#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/HudData.h"

namespace rg {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

// The HUD as built for one scene: its canvas and the nodes of every role, so that the level
// builder can wire them (only while it builds; nothing looks a role up during play).
struct HudTree {
    GameObject* canvas = nullptr;
    std::map<std::string, std::vector<GameObject*>> roles;

    // The node of a role (the n-th when several take it), or nullptr.
    GameObject* Node(const std::string& role, std::size_t n = 0) const;
    Text* TextOf(const std::string& role, std::size_t n = 0) const;
    Image* ImageOf(const std::string& role, std::size_t n = 0) const;
    Button* ButtonOf(const std::string& role, std::size_t n = 0) const;
    RectTransform* RectOf(const std::string& role, std::size_t n = 0) const;
};

// Builds widget trees from the HUD data: the overlay canvas with its panels in the scene, and
// the templates (the achievement row, the bonus balloon) that the game copies.
class HudFactory {
public:
    // The roles whose nodes are built as templates, not into the scene.
    static bool IsTemplateRole(const std::string& role);

    // The whole HUD in the scene being built. The level button node is laid out `levels` times
    // (one per level, `hud.levelButtonStep` apart, each showing hud.levelButtonText).
    static HudTree Build(const HudData& hud, int levels);
    // One widget and its subtree under `parent` (a scene or template object, or none).
    static GameObject* BuildWidget(const WidgetData& w, GameObject* parent, bool asTemplate, HudTree& tree);
};

}  // namespace rg
