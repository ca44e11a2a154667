#include "app/Invariants.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "audio/Options.h"
#include "audio/RateUsPopup.h"
#include "board/DragManager.h"
#include "board/KeepShapeManager.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "screens/PanelCloser.h"
#include "upgrades/OfflineProgressUpgrade.h"

namespace rg {

namespace {

bool Live(const Component* c) {
    return !c->destroyPending() && !c->gameObject()->isTemplate();
}

// The components of a type in the loaded scenes (shown or not). The rules run after every
// frame of a bot, and a search of every component is most of a frame: the list is kept and
// searched again when the loaded scenes or the number of live components change, one of its
// components has gone, or a second (60 frames) has passed.
template <class T>
std::vector<T*> All() {
    struct Cache {
        std::vector<const Scene*> scenes;
        std::vector<Ref<T>> found;
        std::size_t components = 0;
        long long frame = -1000;
    };
    static Cache cache;
    std::vector<const Scene*> scenes;
    for (const auto& scene : Engine::Get().scenes()) scenes.push_back(scene.get());
    const bool gone = std::any_of(cache.found.begin(), cache.found.end(), [](const Ref<T>& r) { return !r; });
    const std::size_t components = Engine::Get().liveComponents().size();
    if (gone || scenes != cache.scenes || components != cache.components || Time::frameCount() - cache.frame >= 60 ||
        Time::frameCount() < cache.frame) {
        cache.scenes = std::move(scenes);
        cache.components = components;
        cache.found.clear();
        for (T* t : FindObjectsOfType<T>(true)) cache.found.emplace_back(t);
        cache.frame = Time::frameCount();
    }
    std::vector<T*> live;
    for (const Ref<T>& r : cache.found)
        if (T* t = r.get(); t && Live(t)) live.push_back(t);
    return live;
}

bool Shown(const GameObject* g) {
    return g && g->activeInHierarchy() && !g->isTemplate();
}

bool Pressable(Button* b) {
    return b && b->isActiveAndEnabled() && b->IsInteractableInHierarchy();
}

template <class T, class Field>
void AddPanels(std::vector<GameObject*>& out, Field field) {
    for (T* owner : All<T>())
        if (Live(owner))
            if (GameObject* panel = (owner->*field).get()) out.push_back(panel);
}

bool AdvertisementShowing() {
    auto* ads = dynamic_cast<SimulatedAds*>(&Ads::Get());
    return ads && ads->showing();
}

// The close button the back key would press for that panel, when one is known.
Button* CloseButtonOf(const GameObject* panel) {
    for (PanelCloser* closer : All<PanelCloser>()) {
        if (!Live(closer)) continue;
        for (const PanelCloser::Entry& e : closer->panels)
            if (e.panel.get() == panel && e.closeButton) return e.closeButton.get();
    }
    return nullptr;
}

bool AnyPressableButtonIn(GameObject* panel) {
    for (Button* b : panel->GetComponentsInChildren<Button>())
        if (Pressable(b)) return true;
    return false;
}

}  // namespace

const std::vector<Invariants::Rule>& Invariants::Rules() {
    static const std::vector<Rule> rules{
        {"paused only by a panel", &PausedOnlyByAPanel},
        {"shown panels can close", &ShownPanelsCanClose},
        {"gold finite and not negative", &GoldFiniteAndNotNegative},
        {"stored numbers finite", &StoredNumbersFinite},
        {"board in sockets", &BoardInSockets},
    };
    return rules;
}

std::vector<std::string> Invariants::Broken() {
    std::vector<std::string> broken;
    for (const Rule& rule : Rules())
        if (auto what = rule.check()) broken.push_back(std::string(rule.name) + ": " + *what);
    return broken;
}

std::vector<GameObject*> Invariants::PausingPanels() {
    std::vector<GameObject*> panels;
    AddPanels<Options>(panels, &Options::optionPanel);
    AddPanels<RateUsPopup>(panels, &RateUsPopup::rateUsPanel);
    AddPanels<OfflineProgressUpgrade>(panels, &OfflineProgressUpgrade::offlinePanel);
    AddPanels<KeepShapeManager>(panels, &KeepShapeManager::keepShapePanel);
    return panels;
}

std::optional<std::string> Invariants::PausedOnlyByAPanel() {
    if (Time::timeScale() != 0 || AdvertisementShowing()) return std::nullopt;
    for (GameObject* panel : PausingPanels())
        if (Shown(panel)) return std::nullopt;
    return "the time scale is 0 and neither a pausing panel nor an advertisement is shown";
}

std::optional<std::string> Invariants::ShownPanelsCanClose() {
    std::vector<GameObject*> panels = PausingPanels();
    for (PanelCloser* closer : All<PanelCloser>())
        if (Live(closer))
            for (const PanelCloser::Entry& e : closer->panels)
                if (GameObject* g = e.panel.get()) panels.push_back(g);
    for (GameObject* panel : panels) {
        if (!Shown(panel)) continue;
        Button* close = CloseButtonOf(panel);
        if (close ? Pressable(close) : AnyPressableButtonIn(panel)) continue;
        return "the panel '" + panel->name + "' is shown and " +
               (close ? "its close button '" + close->gameObject()->name + "' cannot be pressed"
                      : std::string("has no button that can be pressed"));
    }
    return std::nullopt;
}

std::optional<std::string> Invariants::GoldFiniteAndNotNegative() {
    auto bad = [](double g) { return !std::isfinite(g) || g < 0; };
    for (GameManager* gm : All<GameManager>())
        if (Live(gm) && gm->started() && bad(gm->baseCash))
            return "the level's gold is " + std::to_string(gm->baseCash);
    if (PlayerPrefs::HasKey(StoredKeys::gold) && bad(PlayerPrefs::GetFloat(StoredKeys::gold, 0)))
        return "the stored gold is " + std::to_string(PlayerPrefs::GetFloat(StoredKeys::gold, 0));
    return std::nullopt;
}

std::optional<std::string> Invariants::StoredNumbersFinite() {
    for (const auto& [key, value] : PlayerPrefs::Store().Entries())
        if (const double* d = std::get_if<double>(&value); d && !std::isfinite(*d))
            return "the stored key '" + key + "' is " + std::to_string(*d);
    return std::nullopt;
}

std::optional<std::string> Invariants::BoardInSockets() {
    for (GameManager* gm : All<GameManager>()) {
        if (!Live(gm) || !gm->started()) continue;
        const DragManager* dm = gm->GetComponent<DragManager>();
        const GameObject* dragged = dm ? dm->objectToMove.get() : nullptr;
        for (const Ref<GameObject>& ref : gm->objects) {
            const GameObject* shape = ref.get();
            if (!shape || shape == dragged) continue;
            const GameObject* socket = shape->ParentObject();
            if (!socket || !(socket->CompareTag("Socket") || socket->CompareTag("Slot")))
                return "the board's shape '" + shape->name + "' stands in no socket";
            int shapes = 0;
            for (int i = 0, n = socket->ChildCount(); i < n; ++i)
                if (socket->ChildObject(i)->GetComponent<ObjectManager>()) ++shapes;
            if (shapes > 1) return "the socket '" + socket->name + "' holds " + std::to_string(shapes) + " shapes";
        }
    }
    return std::nullopt;
}

}  // namespace rg
