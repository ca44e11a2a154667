/*
 * Builds the records from a fixed table, lays the stored progress over them by title, and derives
 * from both the list of records on offer. Awake has to run these steps in that order: loading
 * looks titles up in the built list, and the offer depends on the rewarded flags just loaded.
 * Later an event report or a claim changes one record, writes the whole list to PlayerPrefs and
 * lets CheckAchievementInfo turn the indicator on or off. Only a claim rebuilds the offered list,
 * because that list depends on rewarded flags and not on achieved ones.
 */
#include "achievements/AchievementManager.h"

#include <array>
#include <cstdint>
#include <optional>

#include "achievements/AchievementCupAnimation.h"
#include "achievements/AchievementGoldReward.h"
#include "achievements/AchievementPanel.h"
#include "achievements/AchievementPanelItem.h"
#include "achievements/AchievementRecordSalvage.h"
#include "achievements/AchievementSaveData.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {

struct CatalogueRow {
    // The title is also the key in the stored record: once a row is renamed, its old entry is
    // ignored as an unknown title and the row starts fresh.
    const char* title;
    // An index into achievementIcons, which must stay below kIconCount for the size check in
    // InitializeAchievements to cover it.
    int icon;
    // The largest amount, 2000000000, still fits the 32-bit range, which ends at 2147483647; a
    // bigger step would need a wider type here and in AchievementGoldReward.
    std::int32_t goldAmount;
};

// The catalogue in panel order. Every row needs one event.
// clang-format off
constexpr std::array<CatalogueRow, 47> kCatalogue{{
    {"Discover Shape 1", 0, 100},
    {"Discover Shape 2", 1, 200},
    {"Discover Shape 3", 2, 300},
    {"Discover Shape 4", 3, 400},
    {"Discover Shape 5", 4, 500},
    {"Discover Shape 6", 5, 600},
    {"Discover Shape 7", 6, 700},
    {"Discover Shape 8", 7, 800},
    {"Discover Shape 9", 8, 900},
    {"Discover Shape 10", 9, 1000},
    {"Discover Shape 11", 10, 1100},
    {"Discover Shape 12", 11, 1200},
    {"Discover Shape 13", 12, 1300},
    {"Discover Shape 14", 13, 1400},
    {"Discover Ball 2", 14, 200},
    {"Discover Ball 3", 15, 300},
    {"Discover Ball 4", 16, 400},
    {"Discover Ball 5", 17, 500},
    {"Discover Ball 6", 18, 600},
    {"Discover Ball 7", 19, 700},
    {"Discover Ball 8", 20, 800},
    {"Discover Ball 9", 21, 900},
    {"Discover Ball 10", 22, 1000},
    {"Earn $100", 23, 100},
    {"Earn $1K", 23, 1000},
    {"Earn $10K", 23, 10000},
    {"Earn $50K", 23, 50000},
    {"Earn $100K", 23, 100000},
    {"Earn $250K", 23, 250000},
    {"Earn $500K", 23, 500000},
    {"Earn $1M", 23, 1000000},
    {"Earn $2M", 23, 2000000},
    {"Earn $5M", 23, 5000000},
    {"Earn $10M", 23, 10000000},
    {"Earn $20M", 23, 20000000},
    {"Earn $50M", 23, 50000000},
    {"Earn $100M", 23, 100000000},
    {"Earn $250M", 23, 250000000},
    {"Earn $500M", 23, 500000000},
    {"Earn $750M", 23, 750000000},
    {"Earn $1B", 23, 1000000000},
    {"Earn $2B", 23, 2000000000},
    {"Discover Level 2", 23, 100},
    {"Discover Level 3", 23, 200},
    {"Discover Level 4", 23, 300},
    {"Discover Level 5", 23, 400},
    {"Discover Last Level", 23, 500},
}};
// clang-format on

// The two series, as index ranges of the catalogue (first and last step).
constexpr std::array<std::array<int, 2>, 2> kSeries{{{23, 41}, {42, 45}}};

// The length of one tween. A shake chains a few of them and stays well below kShakeInterval, so it
// is over before the loop starts the next one on the same cup.
constexpr float kCupStep = 0.1f;
constexpr float kCupAngle = 15;
constexpr float kShakeInterval = 3;

}  // namespace

void AchievementManager::Awake() {
    InitializeAchievements();
    LoadAchievementProgress();
    UpdateCurrentAchievements();
}

// The rows wait for Start because the panel builds them from currentAchievements, which Awake
// fills.
void AchievementManager::Start() {
    if (AchievementPanel* panel = achievementPanel.get()) panel->InitializeAchievementItems();
}

// Only the scene references are passed on; the record lists hold none and are rebuilt by Awake.
void AchievementManager::RemapRefs(const RefRemap& remap) {
    remap(achievementPanel);
    remap(achievementCupAnimations);
    remap(achievementCups);
}

void AchievementManager::InitializeAchievements() {
    // Too few sprites are reported but do not stop the build: with 20 of them, the rows with icons
    // 20 to 23 get an empty name.
    if (achievementIcons.size() < kIconCount)
        Log::Error("AchievementManager: achievementIcons holds " + std::to_string(achievementIcons.size()) +
                   " sprites, " + std::to_string(kIconCount) + " are needed; the missing icons are left empty.");
    std::vector<std::shared_ptr<Achievement>> list;
    list.reserve(kCatalogue.size());
    for (const CatalogueRow& row : kCatalogue) {
        const auto icon = static_cast<std::size_t>(row.icon);
        list.push_back(std::make_shared<Achievement>(row.title,
                                                     icon < achievementIcons.size() ? achievementIcons[icon] : "",
                                                     std::make_shared<AchievementGoldReward>(row.goldAmount), 1));
    }
    // Each step is linked to the one after it, so the loop stops before the last: for {23, 41}, i
    // runs from 23 to 40, and "Earn $2B" at 41 gets a previous step but no next one.
    for (const auto& [first, last] : kSeries)
        for (int i = first; i < last; ++i)
            list[static_cast<std::size_t>(i)]->SetNextAchievement(list[static_cast<std::size_t>(i + 1)].get());
    // The move hands over the shared pointers and leaves the records where they are, so the raw
    // links set above stay valid.
    allAchievements = std::move(list);
}

// A record that parses and is complete is taken as it is; otherwise AchievementRecordSalvage picks
// out the readable entries. Records the text does not mention keep the fresh state from
// InitializeAchievements. Nothing is written over the stored record here; that happens at the next
// save.
void AchievementManager::LoadAchievementProgress() {
    const std::string text = PlayerPrefs::GetString(AchievementSaveKey, "");
    if (text.empty()) return;

    std::vector<std::string> problems;
    std::vector<AchievementSaveEntry> entries;
    std::string error;
    std::optional<AchievementSaveData> data = Json::FromText<AchievementSaveData>(text, &error);
    if (data && !AchievementRecordSalvage::EntriesComplete(text)) {
        data.reset();
        error = "an entry lacks one of its fields";
    }
    if (data) {
        entries = std::move(data->entries);
    } else {
        // This goes in even when the salvage itself has no complaint, so the damaged flag below is
        // set on every salvaged read.
        problems.push_back("damaged (" + error + ")");
        AchievementRecordSalvage::Result salvaged = AchievementRecordSalvage::Read(text);
        entries = std::move(salvaged.entries);
        problems.insert(problems.end(), salvaged.problems.begin(), salvaged.problems.end());
    }
    // Taken before the titles are looked up: an unknown title adds a problem too, but a record
    // that was read whole must not have series steps inferred.
    const bool damaged = !problems.empty();

    int applied = 0;
    // Marks, by catalogue index, the records that received stored values, so that the inference
    // below fills only the gaps.
    std::vector<bool> read(allAchievements.size(), false);
    for (const AchievementSaveEntry& entry : entries) {
        std::shared_ptr<Achievement> a = FindAchievement(entry.title);
        if (!a) {
            problems.push_back("unknown title \"" + entry.title + "\" ignored");
            continue;
        }
        // The stored state is set directly, without paying anything. If a title occurs twice, the
        // later entry wins.
        a->SetAchieved(entry.isAchieved);
        a->SetRewarded(entry.isRewarded);
        a->SetCurrentCount(entry.currentCount);
        for (std::size_t i = 0; i < allAchievements.size(); ++i)
            if (allAchievements[i] == a) read[i] = true;
        ++applied;
    }
    if (problems.empty()) return;

    // A series step is offered only once the step before it is rewarded, so a rewarded step
    // tells that every earlier step of its series was paid: those lost to the damage are not
    // offered again.
    int inferred = 0;
    if (damaged) {
        for (const auto& [first, last] : kSeries) {
            // Suppose steps 23 and 26 were read and 26 is rewarded: lastRewarded becomes 26, and
            // the unread steps 24 and 25 are set to achieved and rewarded with a count of 1. With
            // no rewarded step it stays -1 and the second loop does not run.
            int lastRewarded = -1;
            for (int i = first; i <= last; ++i)
                if (read[static_cast<std::size_t>(i)] && allAchievements[static_cast<std::size_t>(i)]->IsRewarded())
                    lastRewarded = i;
            for (int i = first; i < lastRewarded; ++i) {
                // A step that was read keeps its own flags, even if they say it was not rewarded.
                if (read[static_cast<std::size_t>(i)]) continue;
                Achievement& step = *allAchievements[static_cast<std::size_t>(i)];
                step.SetAchieved(true);
                step.SetRewarded(true);
                step.SetCurrentCount(step.TargetCount());
                ++inferred;
            }
        }
    }

    // Nothing of the stored text is lost: it is kept beside the record before the next save
    // replaces the record.
    std::string kept = PlayerPrefs::GetString(AchievementDamagedKey, "");
    // The same record is loaded again at each start until a save replaces it; this test keeps its
    // text from being appended every time.
    if (kept.find(text) == std::string::npos)
        PlayerPrefs::SetString(AchievementDamagedKey, kept.empty() ? text : kept + "\n" + text);

    // One line for the whole record.
    constexpr std::size_t kListed = 3;
    std::string line = "AchievementManager: stored record \"" + AchievementSaveKey + "\": ";
    for (std::size_t i = 0; i < problems.size() && i < kListed; ++i) line += (i ? "; " : "") + problems[i];
    // Five problems give three listed ones followed by "and 2 more".
    if (problems.size() > kListed) line += "; and " + std::to_string(problems.size() - kListed) + " more";
    line += ". Kept the progress of " + std::to_string(applied) + " achievements";
    if (inferred) line += " and took " + std::to_string(inferred) + " earlier series steps as rewarded";
    line += "; the others start fresh. The stored text is kept under \"" + AchievementDamagedKey + "\".";
    Log::Error(line);
}

// Every record is written, changed or not, so entries with unknown titles drop out of the stored
// text; LoadAchievementProgress has set that text aside by then.
void AchievementManager::SaveAchievementProgress() {
    AchievementSaveData data;
    data.entries.reserve(allAchievements.size());
    for (const auto& a : allAchievements)
        data.entries.push_back({a->Title(), a->IsAchieved(), a->IsRewarded(), a->CurrentCount()});
    PlayerPrefs::SetString(AchievementSaveKey, Json::ToText(data));
    PlayerPrefs::Save();
}

// A record is open when it has no previous step or that step is rewarded, and a rewarded step
// leaves once a next one exists to take its place. With step 23 rewarded and 24 not, 23 drops out,
// 24 is offered and 25 stays closed. Records without a next step remain listed after their reward.
void AchievementManager::UpdateCurrentAchievements() {
    currentAchievements.clear();
    for (const auto& a : allAchievements) {
        const Achievement* previous = a->PreviousAchievement();
        const bool opened = !previous || previous->IsRewarded();
        const bool kept = !a->NextAchievement() || !a->IsRewarded();
        if (opened && kept) currentAchievements.push_back(a);
    }
    CheckAchievementInfo();
}

std::shared_ptr<Achievement> AchievementManager::FindAchievement(const std::string& title) const {
    for (const auto& a : allAchievements)
        if (a->Title() == title) return a;
    return nullptr;
}

// The record need not be on offer: a later series step can be achieved while it is still closed,
// and it is then claimable as soon as the step before it has been claimed.
void AchievementManager::IncrementAchievementCount(const std::string& title) {
    // A report for an achievement already achieved changes nothing, so nothing is saved: the
    // money listener reports every passed threshold again on each earning, and a save forces
    // the store to disk, which would make every earning a flush.
    std::shared_ptr<Achievement> a = FindAchievement(title);
    if (a && !a->IsAchieved()) {
        a->IncrementCount();
        SaveAchievementProgress();
        if (AchievementPanel* panel = achievementPanel.get()) {
            for (const Ref<AchievementPanelItem>& row : panel->panelItems) {
                AchievementPanelItem* item = row.get();
                if (!item || !item->GetAchievement() || item->GetAchievement()->Title() != title) continue;
                // The row already holds this record; setting it again redraws the button and texts
                // from the new state.
                item->SetAchievement(a);
                break;
            }
        }
    }
    CheckAchievementInfo();
}

void AchievementManager::ClaimAchievementReward(const std::string& title) {
    std::shared_ptr<Achievement> a = FindAchievement(title);
    if (!a) return;
    // The order counts: the claim marks the record rewarded, the save stores that mark, the update
    // reads it to open the next series step, and the panel then builds its rows from the new list.
    a->ClaimReward();
    SaveAchievementProgress();
    UpdateCurrentAchievements();
    if (AchievementPanel* panel = achievementPanel.get()) panel->InitializeAchievementItems();
}

// Looks only at offered records, so an achieved step that is still closed does not start the
// indicator. The loop handle doubles as the on/off state, which makes repeated calls harmless.
void AchievementManager::CheckAchievementInfo() {
    bool waiting = false;
    for (const auto& a : currentAchievements) {
        if (a->IsAchieved() && !a->IsRewarded()) {
            waiting = true;
            break;
        }
    }
    if (waiting) {
        // Already running: a second loop would shake the same cups twice over, and its handle
        // would replace the first.
        if (_animationLoop) return;
        for (std::size_t i = 0; i < 2 && i < achievementCupAnimations.size(); ++i)
            if (AchievementCupAnimation* marker = achievementCupAnimations[i].get()) marker->StartCupAnim();
        _animationLoop = StartRoutine(AnimationLoop());
        return;
    }
    if (_animationLoop) {
        for (std::size_t i = 0; i < 2 && i < achievementCupAnimations.size(); ++i)
            if (AchievementCupAnimation* marker = achievementCupAnimations[i].get()) marker->StopCupAnim();
        StopRoutine(_animationLoop);
        // An empty handle means off, both for the tests above and for indicatorRunning.
        _animationLoop = {};
    }
    Tweens::Rotate(transform(), Vector3(0, 0, 0), kCupStep);
}

// Has no end of its own and runs until CheckAchievementInfo stops it through the handle.
Routine AchievementManager::AnimationLoop() {
    while (true) {
        for (std::size_t i = 0; i < 2 && i < achievementCups.size(); ++i) {
            Ref<GameObject> cup = achievementCups[i];
            if (!cup) continue;
            // The cup turns to +15, swings between there and -15 in three yoyo loops, and finally
            // returns to 0. Each callback holds its own Ref and tests it again, because the cup
            // may be destroyed while a tween runs.
            Tweens::Rotate(cup->transform(), Vector3(0, 0, kCupAngle), kCupStep).OnComplete([cup] {
                if (!cup) return;
                Tweens::Rotate(cup->transform(), Vector3(0, 0, -kCupAngle), kCupStep)
                    .SetLoops(3, LoopType::Yoyo)
                    .OnComplete([cup] {
                        if (cup) Tweens::Rotate(cup->transform(), Vector3(0, 0, 0), kCupStep);
                    });
            });
        }
        // The tweens run on their own, so the interval counts from the start of a shake, not from
        // its end.
        co_await WaitSeconds(kShakeInterval);
    }
}

}  // namespace rg
