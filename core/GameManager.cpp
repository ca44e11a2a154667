#include "core/GameManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/audio/Haptics.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "screens/UIManager.h"

namespace rg {

void GameManager::ResetProcessState() {
    sdkReady = false;
    gameVersion = GameVersion::Version1;
    chosenVersion.reset();
}

void GameManager::Awake() {
    // The earnings change with every hit: the store's regular commit takes them, which loses
    // at most a second of them to a crash; everything else is committed in its own frame.
    PlayerPrefs::CommitLazily(StoredKeys::gold);
    PlayerPrefs::CommitLazily(StoredKeys::totalGold);
    curLevel = PlayerPrefs::GetInt(StoredKeys::curLevel, 1);
    unlockedLevel = PlayerPrefs::GetInt(StoredKeys::unlockedLevel, 1);
    sdkManager = &Ads::Get();
    if (!sdkReady) {
        // The first level scene of the process only hands over to the stored level. Once that
        // load is on its way nothing else of this scene wakes or starts: its tutorial would
        // wipe the store and its offline check would offer a prize in a scene never played.
        _setUpSkipped = true;
        SdkLoad();
        Scene* scene = gameObject()->scene();
        if (scene && SceneManager::pendingLoad() >= 0)
            for (GameObject* root : std::vector<GameObject*>(scene->rootObjects())) root->SetActive(false);
        return;
    }
    _ui = UIManager::Instance();
    _merge = GetComponent<MergeManager>();
    _dm = GetComponent<DragManager>();
    SoundManager::Initialize();
    Tweens::SetCapacity(4000, 1000);
}

void GameManager::SdkLoad() {
    sdkManager->SetInterstitialInterval(65);
    sdkReady = true;
    gameVersion = GameVersion::Version1;
    if (chosenVersion) gameVersion = *chosenVersion;
    LoadLevel(curLevel);
}

void GameManager::Start() {
    // The manager that ran the one-time set-up has no partners; its scene is being replaced.
    if (_setUpSkipped) return;
    const int count = PlayerPrefs::GetInt(StoredKeys::ListCount(curLevel), 0);
    // One empty slot per stored entry: LoadList takes the number of entries from the size of this
    // list.
    for (int i = 0; i < count; ++i) objects.emplace_back();
    baseCash = PlayerPrefs::GetFloat(StoredKeys::gold, 0);
    if (gameVersion != GameVersion::Version1) totalCash = PlayerPrefs::GetFloat(StoredKeys::totalGold, 0);
    if (_ui) _ui->UpdateGoldText(baseCash);
    LoadList();
}

void GameManager::UpdateGold(double gainedGold) {
    // The manager that only hands over to the stored level never read the gold: what its
    // scene earns must not overwrite it.
    if (_setUpSkipped) return;
    if (!vibrationPause) Haptics::LightImpact();
    const double gain = CreditedGold(gainedGold);
    baseCash += gain;
    PlayerPrefs::SetFloat(StoredKeys::gold, baseCash);
    OnGoldCredited.Raise(gainedGold, gain);
    if (gameVersion != GameVersion::Version1) {
        totalCash += gain;
        PlayerPrefs::SetFloat(StoredKeys::totalGold, totalCash);
        OnCashErned.Raise(totalCash);
    }
    if (_ui) {
        _ui->UpdateGoldText(baseCash);
        _ui->CheckButtons();
    }
}

void GameManager::SetIncomePart(IncomePart part, double percent) {
    _incomeParts[static_cast<std::size_t>(part)] = percent;
    extraGold = 0;
    for (double p : _incomeParts) extraGold += p;
}

double GameManager::CreditedGold(double gainedGold) const {
    return (extraGold + 100) * gainedGold / 100 * 3;
}

void GameManager::Payment(double paymentMoney) {
    if (_setUpSkipped) return;
    if (!vibrationPause) Haptics::LightImpact();
    baseCash -= paymentMoney;
    PlayerPrefs::SetFloat(StoredKeys::gold, baseCash);
    OnGoldPaid.Raise(paymentMoney);
    if (_ui) {
        _ui->CheckButtons();
        _ui->UpdateGoldText(baseCash);
    }
}

// The level number is also the scene index, which is why 0, the start-up scene, is accepted.
void GameManager::LoadLevel(int level) {
    if (level < 0 || level > maxLevel) {
        Log::Error("GameManager: level " + std::to_string(level) + " is outside 0.." + std::to_string(maxLevel) +
                   "; no scene loaded.");
        return;
    }
    SceneManager::LoadScene(level);
}

// Moving on costs gold only from the highest unlocked level; from a lower one the price block is
// skipped. Too little gold leaves everything unchanged and shows no ad.
void GameManager::NextLevel() {
    if (curLevel == unlockedLevel) {
        if (baseCash < nextLevelPrice) return;
        if (unlockedLevel >= maxLevel) {
            // The last level is bought: everything starts over but the gold and the tutorial.
            curLevel = 0;
            // The wipe has to come before unlockedLevel and curLevel are stored below, or it would
            // erase them. With maxLevel 10 the player ends up with unlockedLevel 11 and, from the
            // 0 set above, curLevel 1.
            PlayerPrefs::DeleteAll();
            PlayerPrefs::SetFloat(StoredKeys::gold, baseCash);
            PlayerPrefs::SetFloat(StoredKeys::totalGold, totalCash);
            // SaveList does nothing while this key is missing, so the flag also keeps board saving
            // switched on after the wipe.
            PlayerPrefs::SetInt(StoredKeys::tutorial, 1);
        }
        Payment(nextLevelPrice);
        ++unlockedLevel;
        PlayerPrefs::SetInt(StoredKeys::unlockedLevel, unlockedLevel);
        OnLevelComplite.Raise(unlockedLevel);
    }
    // After the restart every level is unlocked up to maxLevel + 1, which has no scene: the
    // step forward from the last level goes round to level 1.
    curLevel = curLevel >= maxLevel ? 1 : curLevel + 1;
    PlayerPrefs::SetInt(StoredKeys::curLevel, curLevel);
    // The callback may run after this manager is gone, so it holds a reference it can test instead
    // of a bare pointer.
    Ref<GameManager> self(this);
    Ads::Get().ShowInterstitial(
        [self] {
            if (!self) return;
            Tweens::KillAll(false);
            self->LoadLevel(self->curLevel);
        },
        -1, false);
}

// Going back is free and leaves unlockedLevel alone, so the way forward again costs nothing
// either.
void GameManager::PreviousLevel() {
    --curLevel;
    PlayerPrefs::SetInt(StoredKeys::curLevel, curLevel);
    Ref<GameManager> self(this);
    Ads::Get().ShowInterstitial(
        [self] {
            if (self) self->LoadLevel(self->curLevel);
        },
        -1, false);
}

void GameManager::SaveList() {
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial)) return;
    // Counts written entries and not list positions, so the stored indices have no gaps. If five
    // shapes were stored and three are left, the keys of entries 3 and 4 remain, but the count of
    // 3 keeps them from being read.
    int saved = 0;
    for (const Ref<GameObject>& entry : objects) {
        const ObjectManager* om = entry ? entry->GetComponent<ObjectManager>() : nullptr;
        if (!om) continue;  // a destroyed shape that is still listed has nothing to save
        const GameObject* socket = entry->ParentObject();
        PlayerPrefs::SetInt(StoredKeys::ObjectLevel(curLevel, saved), om->level);
        // The socket is stored by name and looked up by that name on loading, so socket names must
        // be unique within a level. A shape without a parent stores an empty name, which LoadList
        // skips.
        PlayerPrefs::SetString(StoredKeys::Parent(curLevel, saved), socket ? socket->name : std::string());
        ++saved;
    }
    PlayerPrefs::SetInt(StoredKeys::ListCount(curLevel), saved);
}

// Fills the empty slots made by Start with new instances. A bad entry is logged and skipped, and
// the rest of the board is still restored.
void GameManager::LoadList() {
    const std::string where = "GameManager: board entry ";
    if (!_merge || !_dm) {
        if (!objects.empty())
            Log::Error("GameManager: no MergeManager or DragManager beside the GameManager; the board of level " +
                       std::to_string(curLevel) + " is not restored.");
        // Drops the empty slots, which would otherwise stay listed as shapes.
        std::erase_if(objects, [](const Ref<GameObject>& o) { return !o; });
        return;
    }
    const int templates = static_cast<int>(_merge->objectTemplates.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const int index = static_cast<int>(i);
        const int level = PlayerPrefs::GetInt(StoredKeys::ObjectLevel(curLevel, index));
        const std::string socketName = PlayerPrefs::GetString(StoredKeys::Parent(curLevel, index));
        const std::string entry = where + std::to_string(index) + " of level " + std::to_string(curLevel);
        GameObject* socket = socketName.empty() ? nullptr : GameObject::Find(socketName);
        if (!socket) {
            Log::Error(entry + ": no active socket named \"" + socketName + "\"; skipped.");
            continue;
        }
        GameObject* shapeTemplate = _merge->Merge(level);
        if (!shapeTemplate) {
            Log::Error(entry + ": shape level " + std::to_string(level) + " is outside 1.." +
                       std::to_string(templates) + "; skipped.");
            continue;
        }
        GameObject* shape = GameObject::Instantiate(shapeTemplate);
        _dm->Seat(shape, socket);
        // Stored at the entry's own index, so list order matches the saved order until the skipped
        // slots are removed below.
        objects[i] = shape;
    }
    // Skipped entries leave no hole: every listed shape is a live one.
    std::erase_if(objects, [](const Ref<GameObject>& o) { return !o; });
}

int GameManager::GetMaxObjectIndex() const {
    int best = 0;
    for (const Ref<GameObject>& o : objects)
        if (const ObjectManager* om = o ? o->GetComponent<ObjectManager>() : nullptr) best = std::max(best, om->level);
    // Stays 3 behind the highest level on the board and never goes below 0: level 5 gives 2, level
    // 4 gives 1, and level 3 or less, or an empty board, gives 0.
    return best - 1 > 2 ? best - 3 : 0;
}

}  // namespace rg
