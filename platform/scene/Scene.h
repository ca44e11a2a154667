#pragma once

#include <string>
#include <vector>

namespace rg {

class GameObject;

// A loaded scene: its root objects in creation order.
class Scene {
public:
    Scene(int buildIndex, std::string name, bool live) : _buildIndex(buildIndex), _name(std::move(name)), _live(live) {}

    int buildIndex() const { return _buildIndex; }
    const std::string& name() const { return _name; }
    // False for the template store, whose objects never run.
    bool isLive() const { return _live; }
    const std::vector<GameObject*>& rootObjects() const { return _roots; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    void AddRoot(GameObject* g) { _roots.push_back(g); }
    void RemoveRoot(GameObject* g) { std::erase(_roots, g); }

    int _buildIndex;
    std::string _name;
    bool _live;
    std::vector<GameObject*> _roots;
};

}  // namespace rg
