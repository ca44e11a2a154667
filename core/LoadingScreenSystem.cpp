/*
 * Drives the switch from the title screen to the first level behind a loading screen. Awake adds
 * the title scene, and a press of Space leads to LoadGame, which queues one unload and one load in
 * scenesLoading and starts two routines. GetSceneLoadProgress polls that list and hides the screen
 * once every operation is done; hiding it is also what ends GenerateTips.
 */
#include "core/LoadingScreenSystem.h"

#include <cmath>

#include "core/GameCurrencyFormatter.h"
#include "core/ProgressBar.h"
#include "core/SceneIndexes.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rg {

void LoadingScreenSystem::Awake() {
    SceneManager::LoadSceneAsyncAdditive(static_cast<int>(SceneIndexes::TITLE_SCREEN));
}

void LoadingScreenSystem::Update() {
    if (Input::GetKeyDown(KeyCode::Space)) LoadGame();
}

void LoadingScreenSystem::LoadGame() {
    if (backgroundImage && !backgrounds.empty())
        backgroundImage->sprite =
            backgrounds[static_cast<std::size_t>(Random::Range(0, static_cast<int>(backgrounds.size())))];
    // The screen is activated before GenerateTips starts, because that routine's loop ends as soon
    // as it finds the screen inactive.
    if (loadingScreen) loadingScreen->SetActive(true);
    StartRoutine(GenerateTips());
    scenesLoading.push_back(SceneManager::UnloadSceneAsync(static_cast<int>(SceneIndexes::TITLE_SCREEN)));
    scenesLoading.push_back(SceneManager::LoadSceneAsyncAdditive(static_cast<int>(SceneIndexes::LEVEL1)));
    StartRoutine(GetSceneLoadProgress());
}

Routine LoadingScreenSystem::GetSceneLoadProgress() {
    for (std::size_t i = 0; i < scenesLoading.size(); ++i) {
        while (!scenesLoading[i]->isDone()) {
            float sum = 0;
            for (const auto& op : scenesLoading) sum += op->progress();
            // The mean over all operations, not just the one being waited for: an unload at 1 and
            // a load at 0.5 give 1.5 / 2 * 100 = 75.
            totalSceneProgress = sum / static_cast<float>(scenesLoading.size()) * 100;
            if (progressText)
                progressText->SetText("Loading Environments " +
                                      GameCurrencyFormatter::DefaultFloatText(totalSceneProgress) + "%");
            if (bar) bar->current = static_cast<int>(std::nearbyint(totalSceneProgress));  // halves to even
            co_await NextFrame();
        }
    }
    if (loadingScreen) loadingScreen->SetActive(false);
}

Routine LoadingScreenSystem::GenerateTips() {
    if (tips.empty()) co_return;
    std::size_t index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(tips.size())));
    if (tipsText) tipsText->SetText(tips[index]);
    // Checked once per cycle of 3.5 s, so a cycle already begun still finishes after the screen is
    // hidden.
    while (loadingScreen && loadingScreen->activeInHierarchy()) {
        co_await WaitSeconds(3);
        if (alphaCanvas) UiTweens::Fade(alphaCanvas, 0, 0.5f);
        co_await WaitSeconds(0.5f);
        // Wraps to the first tip: with three tips, index 2 is followed by 0.
        index = (index + 1) % tips.size();
        if (tipsText) tipsText->SetText(tips[index]);
        if (alphaCanvas) UiTweens::Fade(alphaCanvas, 1, 0.5f);
    }
}

}  // namespace rg
