/*
 * Loads the catalogue's template on the first call, instantiates it and keeps a reference to the
 * copy's component for later calls.
 */
#include "audio/GameAssets.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"

namespace rg {

GameAssets* GameAssets::Instance() {
    if (!_Instance) {
        GameObject* tpl = Resources::Load("GameAssets");
        if (!tpl) return nullptr;
        GameObject* copy = GameObject::Instantiate(tpl);
        _Instance = copy->GetComponent<GameAssets>();
    }
    return _Instance.get();
}

}  // namespace rg
