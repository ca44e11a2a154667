#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Singleton.h"

namespace rg {

class AsyncOperation;
class CanvasGroup;
class Image;
class ProgressBar;
class Text;

// A loading screen that switches scenes additively, with a progress percentage, a random
// background and rotating tips.
class LoadingScreenSystem : public Singleton<LoadingScreenSystem> {
    RG_COMPONENT(LoadingScreenSystem)

public:
    Ref<GameObject> loadingScreen;
    Ref<ProgressBar> bar;
    Ref<Text> progressText;
    std::vector<std::string> backgrounds;  // sprite names
    Ref<Image> backgroundImage;
    Ref<Text> tipsText;
    Ref<CanvasGroup> alphaCanvas;
    std::vector<std::string> tips;
    std::vector<std::shared_ptr<AsyncOperation>> scenesLoading;
    float totalSceneProgress = 0;

    void Awake() override;
    void Update() override;
    // Shows the loading screen and switches from the title screen to the first level.
    void LoadGame();
    Routine GetSceneLoadProgress();
    Routine GenerateTips();
};

}  // namespace rg
