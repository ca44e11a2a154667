#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ShapeFactory.h"
#include "platform/scene/Ref.h"

namespace rg {

class GameObject;
struct GameData;

// The templates the level scenes share: the shapes of every level, the balls and the floating
// reward text. They are built on first use and kept in the engine's template store; when the
// engine has dropped its templates (a reset between runs) they are built again.
class ContentTemplates {
public:
    explicit ContentTemplates(std::shared_ptr<const GameData> data) : _data(std::move(data)) {}

    // The shape templates by level (entry k is level k + 1) for boards of that geometry.
    std::vector<GameObject*> Shapes(const ShapeFactory::Space& space);
    // The ball templates by ball level (entry i is ball level i + 1).
    std::vector<GameObject*> Balls();
    // The sound catalogue "GameAssets", registered in Resources (again after a reset).
    GameObject* SoundCatalogue();
    // Any other template of a scene, made by `make` on first use of its key.
    GameObject* Cached(const std::string& key, const std::function<GameObject*()>& make);

private:
    static bool Alive(const std::vector<Ref<GameObject>>& list);
    static std::vector<GameObject*> Raw(const std::vector<Ref<GameObject>>& list);

    std::shared_ptr<const GameData> _data;
    std::map<ShapeFactory::Space, std::vector<Ref<GameObject>>> _shapes;
    std::vector<Ref<GameObject>> _balls;
    std::map<std::string, Ref<GameObject>> _cached;
};

}  // namespace rg
