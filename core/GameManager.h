#pragma once

#include <array>
#include <optional>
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
    // A designer's choice of variant (--game-version): it replaces the shipped one as soon
    // as the one-time set-up has run, for the rest of the process.
    static inline std::optional<GameVersion> chosenVersion;
    static inline EventChannel<double> OnCashErned;   // the total gold earned
    static inline EventChannel<int> OnLevelComplite;  // the new highest unlocked level
    // Every change of the gold, for the instruments that keep the books: an earning with the
    // amount earned and the gold credited for it, a payment with its price.
    static inline EventChannel<double, double> OnGoldCredited;
    static inline EventChannel<double> OnGoldPaid;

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
    double extraGold = 0;  // income bonus in percent: the sum of its parts
    Color prizeCanvasTextColor{0, 1, 0, 1};
    float gameSpeedMulti = 1;
    bool vibrationPause = false;
    int maxLevel = 5;

    void Awake() override;
    void Start() override;

    // The income upgrades that each own a part of the bonus.
    enum class IncomePart { Level, Inherited, Count };
    // Sets one part of the income bonus; extraGold becomes the sum of the parts, so neither
    // upgrade overwrites what the other one gives.
    void SetIncomePart(IncomePart part, double percent);

    void UpdateGold(double gainedGold);
    // What UpdateGold(gainedGold) credits now: the income bonus and the earning multiplier
    // applied. Every text that shows what an earning pays shows this amount.
    double CreditedGold(double gainedGold) const;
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

    std::array<double, static_cast<std::size_t>(IncomePart::Count)> _incomeParts{};
    Ref<MergeManager> _merge;
    Ref<UIManager> _ui;
    Ref<DragManager> _dm;
    AdsService* sdkManager = nullptr;
    bool _setUpSkipped = false;  // this manager ran SdkLoad; its scene is being replaced
};

}  // namespace rg
