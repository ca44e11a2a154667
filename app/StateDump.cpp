/*
 * Builds a JSON snapshot of the running game, from the level manager's figures and the visible
 * interface to sounds, advertisements and the preference store. Build starts with the scene and
 * clock values, lets each Add method write its own keys into the same object, and puts the
 * registered sections between the widgets and the advertisements. The ordered JSON type keeps keys
 * in the order they were added, so the order of these calls is the order of the output. Parts
 * whose source is absent leave their keys out. Line gives the same snapshot as one line of text.
 */
#include "app/StateDump.h"

#include <map>
#include <variant>
#include <vector>

#include "app/WidgetPath.h"
#include "audio/SoundManager.h"
#include "balls/BallMovement.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/UIManager.h"

namespace rg {

namespace {
using json = nlohmann::ordered_json;

// A static inside the function is created at first use, so a section can be registered even while
// other static objects are still being initialised.
std::vector<std::pair<std::string, StateDump::Section>>& Sections() {
    static std::vector<std::pair<std::string, StateDump::Section>> sections;
    return sections;
}

// Every object of the loaded scenes, parents before children, in hierarchy order.
void Walk(GameObject* g, const std::function<void(GameObject*)>& visit) {
    // The object comes before its children, and their number is read once: a visitor must not add
    // or remove children during the walk.
    visit(g);
    for (int i = 0, n = g->ChildCount(); i < n; ++i) Walk(g->ChildObject(i), visit);
}
void WalkScenes(const std::function<void(GameObject*)>& visit) {
    for (const auto& scene : Engine::Get().scenes()) {
        if (!scene->isLive()) continue;
        for (GameObject* root : scene->rootObjects()) Walk(root, visit);
    }
}

// The size test comes first because the subtraction would wrap around for a string shorter than
// the suffix.
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Refuses null, objects about to be destroyed and templates, which a search by type may still
// return.
bool InLiveScene(const Component* c) {
    return c && !c->destroyPending() && !c->gameObject()->isTemplate();
}
}  // namespace

// Setting a name again replaces its section and moves it to the end of the order; an empty
// function just removes it.
void StateDump::SetSection(const std::string& name, Section section) {
    auto& sections = Sections();
    std::erase_if(sections, [&](const auto& s) { return s.first == name; });
    if (section) sections.emplace_back(name, std::move(section));
}

void StateDump::ClearSections() {
    Sections().clear();
}

json StateDump::Build() {
    json dump = json::object();
    Scene* active = SceneManager::GetActiveScene();
    // Without an active scene the index is -1, so the key is there in every dump.
    dump["scene"] = active ? active->buildIndex() : -1;
    dump["frame"] = Time::frameCount();
    dump["time"] = Time::time();
    dump["timeScale"] = Time::timeScale();
    dump["gameVersion"] = GameVersionName(GameManager::gameVersion);
    AddGame(dump);
    AddPanels(dump);
    AddButtons(dump);
    AddTexts(dump);
    AddWidgets(dump);
    // A section returning no value leaves out its key. One that uses the name of an earlier key
    // overwrites it, while ads, sounds and store are written later and would replace the section's
    // value.
    for (const auto& [name, section] : Sections())
        if (auto value = section()) dump[name] = std::move(*value);
    AddAds(dump);
    json sounds = json::object();
    for (const auto& [sound, count] : SoundManager::requestCounts) sounds[SoundManager::NameOf(sound)] = count;
    dump["sounds"] = std::move(sounds);
    AddStore(dump);
    return dump;
}

// An indent of -1 keeps everything on one line, and the replace handler substitutes invalid UTF-8
// in names or texts where the default would throw.
std::string StateDump::Line() {
    return Build().dump(-1, ' ', false, json::error_handler_t::replace);
}

void StateDump::AddGame(json& dump) {
    // FindObjectOfType, not Instance(): a dump must never make a manager.
    GameManager* gm = FindObjectOfType<GameManager>();
    // Without a manager the game's keys are missing altogether, not null, so a reader has to test
    // for them.
    if (!gm) return;
    dump["gold"] = gm->baseCash;
    dump["totalGold"] = gm->totalCash;
    dump["level"] = gm->curLevel;
    dump["unlockedLevel"] = gm->unlockedLevel;
    dump["nextLevelPrice"] = gm->nextLevelPrice;

    json board = json::array();
    // An empty reference still gets an entry, with null socket and level, so positions in the
    // array match those in the manager's list.
    for (const Ref<GameObject>& ref : gm->objects) {
        json entry = json::object();
        GameObject* shape = ref.get();
        GameObject* socket = shape ? shape->ParentObject() : nullptr;
        ObjectManager* om = shape ? shape->GetComponent<ObjectManager>() : nullptr;
        entry["socket"] = socket ? json(socket->name) : json(nullptr);
        entry["level"] = om ? json(om->level) : json(nullptr);
        board.push_back(std::move(entry));
    }
    dump["board"] = std::move(board);

    // Only live balls count. With 5 live and 3 out of the pipe, inPipe is 2; a ball without a
    // BallMovement falls under inPipe as well.
    int count = 0, onBoard = 0;
    for (const Ref<GameObject>& ref : gm->balls) {
        GameObject* ball = ref.get();
        if (!ball) continue;
        ++count;
        if (BallMovement* m = ball->GetComponent<BallMovement>(); m && m->isOutPipe) ++onBoard;
    }
    dump["balls"] = {{"count", count}, {"onBoard", onBoard}, {"inPipe", count - onBoard}};
}

// Panels come from two sources: shown objects whose name ends in "Panel", in hierarchy order, then
// those the UIManager refers to.
void StateDump::AddPanels(json& dump) {
    json panels = json::array();
    std::vector<GameObject*> listed;
    auto add = [&](GameObject* g) {
        if (!g || !g->activeInHierarchy() || g->isTemplate()) return;
        // Compared by object and not by name, so a panel found both ways is listed once while two
        // panels sharing a name both appear.
        for (GameObject* seen : listed)
            if (seen == g) return;
        listed.push_back(g);
        panels.push_back(g->name);
    };
    WalkScenes([&](GameObject* g) {
        if (EndsWith(g->name, "Panel")) add(g);
    });
    // Adds the manager's panels that the name test did not catch.
    if (UIManager* ui = FindObjectOfType<UIManager>()) {
        for (const Ref<GameObject>* field :
             {&ui->mapPanel, &ui->achievementPanel, &ui->gameplayPanel, &ui->upgradePanel})
            add(field->get());
    }
    dump["panels"] = std::move(panels);
}

void StateDump::AddButtons(json& dump) {
    json buttons = json::object();
    std::map<std::string, bool> shownByName;
    // Hidden buttons are searched too, since the entry itself says whether the button is shown.
    for (Button* b : FindObjectsOfType<Button>(true)) {
        if (!InLiveScene(b)) continue;
        const std::string& name = b->gameObject()->name;
        if (name.empty()) continue;
        const bool shown = b->isActiveAndEnabled();
        // Of several buttons with one name the first shown one is listed.
        auto seen = shownByName.find(name);
        // A shown button replaces a hidden one of the same name. Once a shown one is listed
        // nothing replaces it, and among hidden ones the first stays.
        if (seen != shownByName.end() && (seen->second || !shown)) continue;
        shownByName[name] = shown;
        Text* label = b->GetComponentInChildren<Text>(true);
        buttons[name] = {{"shown", shown},
                         {"interactable", b->interactable()},
                         {"text", label ? json(label->text()) : json(nullptr)}};
    }
    dump["buttons"] = std::move(buttons);
}

void StateDump::AddTexts(json& dump) {
    json texts = json::object();
    for (Text* t : FindObjectsOfType<Text>()) {
        if (!InLiveScene(t) || !t->isActiveAndEnabled()) continue;
        const std::string& name = t->gameObject()->name;
        // The first shown text of a name wins; later ones are missing here but can still appear
        // among the widgets.
        if (name.empty() || texts.contains(name)) continue;
        texts[name] = t->text();
    }
    dump["texts"] = std::move(texts);
}

void StateDump::AddWidgets(json& dump) {
    // In hierarchy order, so that a panel's widgets stand together.
    json widgets = json::object();
    WalkScenes([&](GameObject* g) {
        // Children of a hidden object are still visited, so each object has to pass this test
        // itself.
        if (!g->activeInHierarchy() || g->isTemplate()) return;
        const Button* b = g->GetComponent<Button>();
        const Text* t = g->GetComponent<Text>();
        // An object can be active while its component is disabled, so both components are tested
        // on their own; an object with neither in use gets no entry.
        const bool button = b && b->isActiveAndEnabled() && !b->destroyPending();
        const bool text = t && t->isActiveAndEnabled() && !t->destroyPending();
        if (!button && !text) return;
        json w = json::object();
        // An object with both components is entered as a button. A visible label on a child object
        // also gets an entry of its own when the walk reaches it.
        if (button) {
            const Text* label = b->GetComponentInChildren<Text>(true);
            w["button"] = true;
            // Asks through the hierarchy, where the buttons list reads the button's own flag, so
            // the two can differ for one button.
            w["interactable"] = b->IsInteractableInHierarchy();
            w["text"] = label ? json(label->text()) : json(nullptr);
        } else {
            w["text"] = t->text();
        }
        // The key is the widget's path instead of its bare name; should two widgets give the same
        // path, the later one would replace the earlier.
        widgets[WidgetPath::Of(g)] = std::move(w);
    });
    dump["widgets"] = std::move(widgets);
}

void StateDump::AddAds(json& dump) {
    auto* ads = dynamic_cast<SimulatedAds*>(&Ads::Get());
    // Only the simulated service keeps these statistics; with another one the dump has no ads key.
    if (!ads) return;
    const SimulatedAds::Stats& s = ads->stats();
    dump["ads"] = {{"interstitialsRequested", s.interstitialsRequested},
                   {"interstitialsShown", s.interstitialsShown},
                   {"interstitialsSkippedByInterval", s.interstitialsSkippedByInterval},
                   {"interstitialsSkippedByPolicy", s.interstitialsSkippedByPolicy},
                   {"interstitialsSkippedBusy", s.interstitialsSkippedBusy},
                   {"rewardedRequested", s.rewardedRequested},
                   {"rewardedShown", s.rewardedShown},
                   {"rewardedEarned", s.rewardedEarned},
                   {"rewardedDeclined", s.rewardedDeclined},
                   {"rewardedBusy", s.rewardedBusy},
                   {"settingsOpened", s.settingsOpened}};
}

void StateDump::AddStore(json& dump) {
    json store = json::object();
    // The visit hands over the value in its stored type, so numbers stay numbers and strings stay
    // strings in the JSON. The key is captured under a name of its own because not every compiler
    // lets a lambda capture a structured binding directly.
    for (auto& [key, value] : PlayerPrefs::Store().Entries())
        std::visit([&, &key = key](auto& v) { store[key] = v; }, value);
    dump["store"] = std::move(store);
}

}  // namespace rg
