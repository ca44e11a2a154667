#pragma once

#include <vector>

#include "core/GameVersion.h"
#include "platform/core/EventChannel.h"
#include "platform/math/Color.h"
#include "platform/scene/Singleton.h"

namespace rg {

class MergeManager;
class DragManager;
class UIManager;
class AdsService;

// The hub of a level: gold, levels, the board list, the live balls and the multipliers the
// rest of the game reads. Every earning goes through UpdateGold, every spending through Payment.
class GameManager : public Singleton<GameManager> {
    RG_COMPONENT(GameManager)

public:
    // Process-wide state that survives scene loads.
    static inline GameVersion gameVersion = GameVersion::Version1;
    static inline EventChannel<double> OnCashErned;     // the total gold earned
    static inline EventChannel<int> OnLevelComplite;    // the new highest unlocked level

    int curLevel = 1;
    int unlockedLevel = 1;
    double baseCash = 0;
    double totalCash = 0;
    double nextLevelPrice = 0;
    std::vector<Ref<GameObject>> objects;  // the shapes on the board, in save order
    std::vector<Ref<GameObject>> balls;    // the live balls
    std::vector<Ref<GameObject>> PipeList;
    std::vector<Ref<GameObject>> PipeConnectList;
    Ref<GameObject> ballSpawn;
    double extraGold = 0;  // income bonus in percent
    Color prizeCanvasTextColor{0, 1, 0, 1};
    float gameSpeedMulti = 1;
    bool vibrationPause = false;
    int maxLevel = 5;

    void Awake() override;
    void Start() override;

    void UpdateGold(double gainedGold);
    void Payment(double paymentMoney);
    void LoadLevel(int level);
    void NextLevel();
    void PreviousLevel();
    void SaveList();
    void LoadList();
    int GetMaxObjectIndex() const;

    // Forgets the one-time set-up, as at a new process (tests and the headless runner).
    static void ResetProcessState();
    // Marks the one-time set-up as done, as after the first level scene of a process, so
    // that a level built directly in code starts at once (tests and tools).
    static void MarkSetUpDone() { sdkReady = true; }

private:
    static inline bool sdkReady = false;
    void SdkLoad();

    Ref<MergeManager> _merge;
    Ref<UIManager> _ui;
    Ref<DragManager> _dm;
    AdsService* sdkManager = nullptr;
    bool _setUpSkipped = false;  // this manager ran SdkLoad; its scene is being replaced
};

}  // namespace rg
