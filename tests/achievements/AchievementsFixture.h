/*
 * Gives the achievement tests a small level scene and the means to run and read it. SetUp puts an
 * empty recording store behind PlayerPrefs; Open or OpenWithRecord then builds the hub and the
 * achievement scene and steps the first frame. The helpers that read the scene may be used only
 * after that, because its pointers start as null. The engine, the channels and PlayerPrefs are
 * shared by the whole process, so they are reset on both sides of a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "achievements/Achievement.h"
#include "achievements/AchievementCupAnimation.h"
#include "achievements/AchievementManager.h"
#include "achievements/AchievementPanel.h"
#include "achievements/AchievementPanelItem.h"
#include "achievements/AchievementReciverAddBall.h"
#include "achievements/AchievementReciverCash.h"
#include "achievements/AchievementReciverLevel.h"
#include "achievements/AchievementReciverShape.h"
#include "balls/AddBall.h"
#include "board/DragManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/BallsScene.h"
#include "tests/support/SceneParts.h"

namespace rg::test {

inline const std::array<std::string, 19> kMoneyTitles{
    "Earn $100",  "Earn $1K",   "Earn $10K",  "Earn $50K", "Earn $100K", "Earn $250K", "Earn $500K",
    "Earn $1M",   "Earn $2M",   "Earn $5M",   "Earn $10M", "Earn $20M",  "Earn $50M",  "Earn $100M",
    "Earn $250M", "Earn $500M", "Earn $750M", "Earn $1B",  "Earn $2B"};
// Runs parallel to kMoneyTitles: entry 3 is 50000 for "Earn $50K". The two lists must keep the
// same length and order.
inline const std::array<double, 19> kMoneyAmounts{
    100,      1000,     10000,    50000,     100000,    250000,    500000,    1000000,    2000000,   5000000,
    10000000, 20000000, 50000000, 100000000, 250000000, 500000000, 750000000, 1000000000, 2000000000};

// The 47 titles in catalogue order.
inline std::vector<std::string> CatalogueTitles() {
    // 14 shapes, 9 balls (from 2), 19 money steps, 4 levels (from 2) and the last level make 47.
    // The order matters, because the save test builds its expected text from it.
    std::vector<std::string> t;
    for (int n = 1; n <= 14; ++n) t.push_back("Discover Shape " + std::to_string(n));
    for (int n = 2; n <= 10; ++n) t.push_back("Discover Ball " + std::to_string(n));
    for (const std::string& m : kMoneyTitles) t.push_back(m);
    for (int n = 2; n <= 5; ++n) t.push_back("Discover Level " + std::to_string(n));
    t.push_back("Discover Last Level");
    return t;
}

// A memory store that keeps the achievement record as it stood at every flush.
class FlushRecordingStore : public MemoryStore {
public:
    std::vector<std::string> flushedRecords;
    // Copies the record before passing the flush on, so a flush that came ahead of the write would
    // show the old text. One copy per flush also makes the size of the list the number of flushes.
    bool Flush() override {
        flushedRecords.push_back(GetString(AchievementManager::AchievementSaveKey));
        return MemoryStore::Flush();
    }
};

// The achievement part of a level scene: the manager with its two markers and two cups, the
// panel with a row template of two looks, and the four listeners on an object of their own.
struct AchievementScene {
    // These pointers own nothing. They refer to the scene of the last Build and must not be used
    // after an engine reset.
    AchievementManager* manager = nullptr;
    AchievementPanel* panel = nullptr;
    GameObject* container = nullptr;
    std::array<AchievementCupAnimation*, 2> markers{};
    std::array<GameObject*, 2> cups{};
    GameObject* listeners = nullptr;

    // Creates the objects in the scene being built (or inside an open batch).
    static AchievementScene Build() {
        AchievementScene s;
        GameObject* hud = GameObject::Create("AchievementHud");
        s.manager = hud->AddComponent<AchievementManager>();
        // The number in the name is the index, so a sprite called "icon23" shows which entry was
        // picked.
        for (int i = 0; i < AchievementManager::kIconCount; ++i)
            s.manager->achievementIcons.push_back("icon" + std::to_string(i));
        for (int i = 0; i < 2; ++i) {
            GameObject* marker = Child(hud, "Marker" + std::to_string(i));
            s.markers[static_cast<std::size_t>(i)] = marker->AddComponent<AchievementCupAnimation>();
            s.markers[static_cast<std::size_t>(i)]->menuInfo = Child(marker, "MenuInfo");
            s.markers[static_cast<std::size_t>(i)]->cupInfo = Child(marker, "CupInfo");
            // Both parts start hidden, so a marker that shows must have been switched on later.
            s.markers[static_cast<std::size_t>(i)]->menuInfo->SetActive(false);
            s.markers[static_cast<std::size_t>(i)]->cupInfo->SetActive(false);
            s.manager->achievementCupAnimations.emplace_back(s.markers[static_cast<std::size_t>(i)]);
            s.cups[static_cast<std::size_t>(i)] = Child(hud, "Cup" + std::to_string(i));
            s.manager->achievementCups.emplace_back(s.cups[static_cast<std::size_t>(i)]);
        }
        GameObject* panelObject = GameObject::Create("AchievementPanel");
        s.panel = panelObject->AddComponent<AchievementPanel>();
        // Holds only rows, so a row's sibling index is its place in the list on screen.
        s.container = Child(panelObject, "Content");
        s.panel->contentContainer = s.container;
        s.panel->panelItemTemplate = RowTemplate();
        s.manager->achievementPanel = s.panel;

        // Not a child of the panel, so hiding the panel leaves the listeners active.
        s.listeners = GameObject::Create("AchievementListeners");
        s.listeners->AddComponent<AchievementReciverShape>();
        s.listeners->AddComponent<AchievementReciverAddBall>();
        s.listeners->AddComponent<AchievementReciverCash>();
        s.listeners->AddComponent<AchievementReciverLevel>();
        return s;
    }

    // A row: look 0 shown, look 1 hidden, each with a title, an icon and a reward text.
    static AchievementPanelItem* RowTemplate() {
        GameObject* row = GameObject::CreateTemplate("AchievementRow");
        auto* item = row->AddComponent<AchievementPanelItem>();
        // Index i means the same look in each of these lists; 0 is the normal look and 1 the
        // rewarded one.
        for (int i = 0; i < 2; ++i) {
            GameObject* look = Child(row, "Look" + std::to_string(i));
            look->SetActive(i == 0);
            item->achievementPanels.emplace_back(look);
            item->titleTexts.emplace_back(Child(look, "Title")->AddComponent<Text>());
            item->achievementIcons.emplace_back(Child(look, "Icon")->AddComponent<Image>());
            item->goldEarnedTexts.emplace_back(Child(look, "Reward")->AddComponent<Text>());
        }
        GameObject* button = Child(row, "Claim");
        button->AddComponent<Image>();
        item->claimButton = button->AddComponent<Button>();
        // Order matters: the tests expect entry 0 on a claimable row and entry 1 on a row that
        // cannot be claimed.
        item->btnBgs = {"claimOn", "claimOff"};
        return item;
    }
};

// The rows of the panel as they stand under the content container, in sibling order.
inline std::vector<AchievementPanelItem*> RowsInOrder(const GameObject* container) {
    // Children without the row component are skipped. After a rebuild, step one frame first, since
    // the old rows last until it ends.
    std::vector<AchievementPanelItem*> rows;
    for (int i = 0; i < container->ChildCount(); ++i)
        if (auto* row = container->ChildObject(i)->GetComponent<AchievementPanelItem>()) rows.push_back(row);
    return rows;
}

inline std::vector<std::string> TitlesOf(const std::vector<std::shared_ptr<Achievement>>& list) {
    std::vector<std::string> t;
    for (const auto& a : list) t.push_back(a->Title());
    return t;
}

// The titles marked achieved in a stored record, in record order.
inline std::vector<std::string> AchievedIn(const std::string& record) {
    std::vector<std::string> t;
    // Passing false turns parse exceptions off: text that does not parse gives a discarded value,
    // which is no object, and so an empty list. The entries themselves must be objects, because
    // value() throws on other types.
    const auto j = nlohmann::json::parse(record, nullptr, false);
    if (!j.is_object() || !j.contains("entries")) return t;
    for (const auto& e : j["entries"])
        if (e.value("isAchieved", false)) t.push_back(e.value("title", ""));
    return t;
}

// A level hub (GameManager) and the achievement scene, started.
class AchievementsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    FlushRecordingStore store;
    GameManager* gm = nullptr;
    AchievementScene scene;

    void SetUp() override {
        Engine::Get().Reset();
        Time::SetTimeScale(1);
        // The store goes in before DeleteAll, so that the wipe hits this test's store and not
        // whichever was set before.
        PlayerPrefs::SetStore(&store);
        PlayerPrefs::DeleteAll();
        GameManager::ResetProcessState();
        ClearChannels();
    }

    void TearDown() override {
        ClearChannels();
        Engine::Get().Reset();
        GameManager::ResetProcessState();
        // The store is a member and dies with the fixture, so PlayerPrefs must let go of it. This
        // comes after the engine reset, so objects that end there still have a store.
        PlayerPrefs::SetStore(nullptr);
    }

    // The channels are static and outlive a scene; a listener left in one could be called by a
    // later test's events.
    static void ClearChannels() {
        GameManager::OnCashErned.Clear();
        GameManager::OnLevelComplite.Clear();
        ObjectSpawn::OnShapeSpawn.Clear();
        DragManager::OnShapeMerge.Clear();
        AddBall::OnBallSpawn.Clear();
    }

    // Builds the scene as a level opens it and runs its first frame.
    void Open() {
        gm = BallsScene::Hub();
        Engine::Get().BeginBatch();
        scene = AchievementScene::Build();
        Engine::Get().EndBatch();
        Frames(1);
    }

    void OpenWithRecord(const std::string& record) {
        // Written before the scene exists, because the record is read while it opens. Setting it
        // does not flush, so flushedRecords holds only what is saved later.
        PlayerPrefs::SetString(AchievementManager::AchievementSaveKey, record);
        Open();
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(kFrame);
    }
    static void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    AchievementManager* manager() const { return scene.manager; }
    // Returns null for an unknown title. The manager's list keeps ownership, so the pointer must
    // not outlive the scene.
    Achievement* Find(const std::string& title) const {
        for (const auto& a : scene.manager->allAchievements)
            if (a->Title() == title) return a.get();
        return nullptr;
    }
    std::vector<std::string> Achieved() const {
        std::vector<std::string> t;
        for (const auto& a : scene.manager->allAchievements)
            if (a->IsAchieved()) t.push_back(a->Title());
        return t;
    }
    std::vector<std::string> Current() const { return TitlesOf(scene.manager->GetCurrentAchievements()); }
    std::string Stored() const { return PlayerPrefs::GetString(AchievementManager::AchievementSaveKey, ""); }
    // Not the opposite of MarkersHidden: if only some of the parts are on, both return false.
    bool MarkersShown() const {
        for (const AchievementCupAnimation* m : scene.markers)
            if (!m->menuInfo->activeSelf() || !m->cupInfo->activeSelf()) return false;
        return true;
    }
    bool MarkersHidden() const {
        for (const AchievementCupAnimation* m : scene.markers)
            if (m->menuInfo->activeSelf() || m->cupInfo->activeSelf()) return false;
        return true;
    }
    // The cup's tilt in degrees, signed (-180, 180].
    float CupTilt(int cup) const {
        // A tilt of -15 can be reported as 345, and 345 - 360 gives -15 again; 180 itself stays as
        // it is.
        float z = scene.cups[static_cast<std::size_t>(cup)]->transform()->eulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    // Marks the titles achieved and, with rewarded, rewarded, as the stored record would.
    static std::string Record(const std::vector<std::string>& achieved, const std::vector<std::string>& rewarded = {}) {
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        for (const std::string& t : achieved) {
            // A title found only in rewarded gets no entry, since the loop runs over achieved; a
            // rewarded title belongs in both lists.
            const bool r = std::find(rewarded.begin(), rewarded.end(), t) != rewarded.end();
            entries.push_back({{"title", t}, {"isAchieved", true}, {"isRewarded", r}, {"currentCount", 1}});
        }
        // The outer braces hold one key and value pair, which the library turns into an object.
        // The ordered type keeps the keys of each entry in the order written.
        return nlohmann::ordered_json{{"entries", entries}}.dump();
    }
};

}  // namespace rg::test
