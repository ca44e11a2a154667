#pragma once

#include <string>

namespace rg {

class Button;
class GameObject;

// The hierarchy path of an object, from its scene's root: the names joined by '/'
// ("HUD/UpgradePanel/Sheet/BallSpeed/Buy"). Where siblings share a name, each of them carries
// its place among them, from 0: "Content/Achievement(3)/Claim".
class WidgetPath {
public:
    static std::string Of(const GameObject* g);
    // The path names the object: it is its whole path, or the end of it from a '/' on
    // ("BallSpeed/Buy").
    static bool Names(const std::string& path, const GameObject* g);
    // The first shown button whose name is `name` or, for a name with a '/', whose path it
    // names; nullptr when none.
    static Button* FindShownButton(const std::string& name);
};

}  // namespace rg
