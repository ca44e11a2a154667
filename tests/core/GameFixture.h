#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "core/LoadSDK.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/audio/Haptics.h"
#include "platform/audio/RecordingHapticsBackend.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/UIManager.h"
#include "tests/support/SceneParts.h"

namespace rg::test {

// The HUD widgets of a level scene, found again after every scene load.
struct Hud {
    Text* gold = nullptr;
    Text* nextLevel = nullptr;
    Text* income = nullptr;
    Button* incomeButton = nullptr;
    Button* nextLevelButton = nullptr;
    GameObject* incomeOffer = nullptr;
};

// A small game: scene 0 is the start-up scene, scenes 1..5 are levels with a manager object
// (GameManager, MergeManager, DragManager), a 3 x 2 board of sockets named "X:{0} Y:{1}" and a
// HUD. Each test starts from an empty engine, an empty memory store, instant advertisements
// and a new process.
class GameTest : public ::testing::Test {
protected:
    static constexpr int kLevels = 5;
    static constexpr int kShapeLevels = 6;
    static constexpr double kNextLevelPrice = 400;

    MemoryStore store;
    SimulatedAds ads;
    RecordingHapticsBackend haptics;
    std::vector<GameObject*> shapeTemplates;  // index k is the shape of level k + 1
    // Runs at the end of every level scene's build, to add what a test needs.
    std::function<void(int level)> onBuildLevel;

    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Time::SetTimeScale(1);
        PlayerPrefs::SetStore(&store);
        PlayerPrefs::DeleteAll();
        Ads::Set(&ads);
        Haptics::SetBackend(&haptics);
        GameManager::ResetProcessState();
        GameManager::OnCashErned.Clear();
        GameManager::OnLevelComplite.Clear();
        for (int k = 1; k <= kShapeLevels; ++k) {
            GameObject* t = GameObject::CreateTemplate("Shape" + std::to_string(k));
            t->tag = "Object";
            auto* om = t->AddComponent<ObjectManager>();
            om->level = k;
            om->value = k;
            GameObject* label = GameObject::CreateTemplate("Label");
            label->transform()->SetParent(t->transform());
            label->AddComponent<Text>();
            shapeTemplates.push_back(t);
        }
        std::vector<SceneManager::Entry> scenes;
        scenes.push_back({"Start", [] { GameObject::Create("Boot")->AddComponent<LoadSDK>(); }});
        for (int level = 1; level <= kLevels; ++level)
            scenes.push_back({"Level" + std::to_string(level), [this, level] { BuildLevel(level); }});
        SceneManager::SetBuildList(std::move(scenes));
    }

    void TearDown() override {
        GameManager::OnCashErned.Clear();
        GameManager::OnLevelComplite.Clear();
        Engine::Get().Reset();
        Input::Reset();
        Time::SetTimeScale(1);
        GameManager::ResetProcessState();
        Ads::Set(nullptr);
        Haptics::SetBackend(nullptr);
        PlayerPrefs::SetStore(nullptr);
    }

    virtual void BuildLevel(int level) {
        GameObject* managers = GameObject::Create("Managers");
        auto* gm = managers->AddComponent<GameManager>();
        gm->nextLevelPrice = kNextLevelPrice;
        managers->AddComponent<MergeManager>()->objectTemplates.assign(shapeTemplates.begin(), shapeTemplates.end());
        managers->AddComponent<DragManager>();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) GameObject::Create(SocketName(x, y))->tag = "Socket";

        GameObject* hud = GameObject::Create("HUD");
        auto* ui = hud->AddComponent<UIManager>();
        ui->_baseCashText = Child(hud, "Gold")->AddComponent<Text>();
        ui->_nextLevelText = Child(hud, "NextLevelPrice")->AddComponent<Text>();
        ui->_incomeCashText = Child(hud, "IncomePrice")->AddComponent<Text>();
        ui->_incomeButton = Child(hud, "IncomeButton")->AddComponent<Button>();
        ui->_nextLevelButton = Child(hud, "NextLevelButton")->AddComponent<Button>();
        ui->freeUpgradeIncomeButtons = Child(hud, "FreeIncome");
        ui->freeUpgradeIncomeButtons->SetActive(false);
        if (onBuildLevel) onBuildLevel(level);
    }

    static std::string SocketName(int x, int y) { return "X:" + std::to_string(x) + " Y:" + std::to_string(y); }

    static void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(dt);
    }

    // Opens the game on a level as a new process does: scene 1 hands over to the stored
    // level, whose scene then builds and starts.
    GameManager* Boot(int level = 1) {
        PlayerPrefs::SetInt("_curLevel", level);
        SceneManager::LoadScene(1);
        Frames(3);
        return gm();
    }

    // Moves to a level as the level map does and lets its scene start.
    GameManager* Open(int level) {
        PlayerPrefs::SetInt("_curLevel", level);
        gm()->LoadLevel(level);
        Frames(2);
        return gm();
    }

    static GameManager* gm() { return GameManager::Instance(); }
    static int sceneIndex() {
        return SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->buildIndex() : -1;
    }

    static Hud hud() {
        Hud h;
        UIManager* ui = UIManager::Instance();
        h.gold = ui->_baseCashText;
        h.nextLevel = ui->_nextLevelText;
        h.income = ui->_incomeCashText;
        h.incomeButton = ui->_incomeButton;
        h.nextLevelButton = ui->_nextLevelButton;
        h.incomeOffer = ui->freeUpgradeIncomeButtons;
        return h;
    }

    // Puts a new shape of that level into a socket and lists it, as a purchase does.
    GameObject* Place(int shapeLevel, int x, int y) {
        GameObject* shape = GameObject::Instantiate(shapeTemplates[static_cast<std::size_t>(shapeLevel - 1)]);
        gm()->GetComponent<DragManager>()->Seat(shape, GameObject::Find(SocketName(x, y)));
        gm()->objects.emplace_back(shape);
        return shape;
    }
};

}  // namespace rg::test
