/*
 * Turns the loaded game data into scene templates on demand and keeps them behind Ref handles. A
 * request first tests whether its stored handles still refer to live objects, builds what is gone,
 * and then hands out raw pointers. Callers should therefore ask again after the engine has been
 * reset instead of holding on to the pointers.
 */
#include "content/ContentTemplates.h"

#include "audio/GameAssets.h"
#include "content/BallFactory.h"
#include "content/GameData.h"
#include "platform/audio/AudioClips.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"

namespace rg {

// An empty list counts as not alive, which is what makes the first request build; one dead handle
// condemns the whole list.
bool ContentTemplates::Alive(const std::vector<Ref<GameObject>>& list) {
    if (list.empty()) return false;
    for (const Ref<GameObject>& g : list)
        if (!g) return false;
    return true;
}

std::vector<GameObject*> ContentTemplates::Raw(const std::vector<Ref<GameObject>>& list) {
    std::vector<GameObject*> out;
    for (const Ref<GameObject>& g : list) out.push_back(g.get());
    return out;
}

// The reference into the map stays valid while `make` runs, even if `make` adds other keys,
// because std::map does not move its entries.
GameObject* ContentTemplates::Cached(const std::string& key, const std::function<GameObject*()>& make) {
    Ref<GameObject>& r = _cached[key];
    if (!r) r = make();
    return r.get();
}

GameObject* ContentTemplates::SoundCatalogue() {
    // The clips the catalogue names are registered unless the front end has registered them
    // already, with their true lengths.
    const SoundsData& sounds = _data->sounds;
    // Registration has to come before the template is built, since the builder below looks the
    // clips up by name.
    for (const SoundClipData& c : sounds.clips)
        if (!AudioClips::Load(c.clip)) AudioClips::Register(c.clip, c.length);
    if (!sounds.music.empty() && !AudioClips::Load(sounds.music)) AudioClips::Register(sounds.music, sounds.musicLength);
    GameObject* catalogue = Cached("GameAssets", [&sounds] {
        GameObject* t = GameObject::CreateTemplate("GameAssets");
        auto* assets = t->AddComponent<GameAssets>();
        for (const SoundClipData& c : sounds.clips) assets->SoundAudioClipArray.push_back({c.sound, AudioClips::Load(c.clip)});
        return t;
    });
    Resources::Register("GameAssets", catalogue);
    return catalogue;
}

std::vector<GameObject*> ContentTemplates::Shapes(const ShapeFactory::Space& space) {
    auto& list = _shapes[space];
    if (!Alive(list)) {
        // The survivors are dropped too, so entry k stays level k + 1.
        list.clear();
        for (const ShapeData& shape : _data->shapes.shapes)
            list.emplace_back(ShapeFactory::Build(shape, _data->shapes, space));
    }
    return Raw(list);
}

std::vector<GameObject*> ContentTemplates::Balls() {
    if (!Alive(_balls)) {
        _balls.clear();
        for (std::size_t i = 0; i < _data->balls.balls.size(); ++i)
            _balls.emplace_back(BallFactory::Build(_data->balls.balls[i], static_cast<int>(i)));
    }
    return Raw(_balls);
}

}  // namespace rg
