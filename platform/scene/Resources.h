#pragma once

#include <string>

namespace rg {

class GameObject;

// Templates loadable by name (the game's resources); the content registers them.
class Resources {
public:
    static void Register(const std::string& name, GameObject* templateObject);
    // The template of that name, or nullptr.
    static GameObject* Load(const std::string& name);
    static void Clear();
};

}  // namespace rg
