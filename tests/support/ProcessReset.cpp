// Every test starts from a fresh process state: the engine, the scene list, the one-time
// set-up of the game, the static event channels, the input, the store and the services.
// Without this, a test could meet what an earlier test left behind in static state.

#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "balls/AddBall.h"
#include "board/DragManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Haptics.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/DateTime.h"
#include "platform/core/Random.h"
#include "platform/core/UrlOpener.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"

namespace rg::test {
namespace {

void ResetProcess() {
    SceneManager::SetBuildList({});
    Engine::Get().Reset();
    GameManager::ResetProcessState();
    GameManager::OnCashErned.Clear();
    GameManager::OnLevelComplite.Clear();
    ObjectSpawn::OnShapeSpawn.Clear();
    DragManager::OnShapeMerge.Clear();
    AddBall::OnBallSpawn.Clear();
    SoundManager::soundTimerDictionary.clear();
    Input::Reset();
    EventSystem::Reset();
    Screen::Reset();
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::DeleteAll();
    Ads::Set(nullptr);
    AudioBackend::SetCurrent(nullptr);
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
    Haptics::SetBackend(nullptr);
    Resources::Clear();
    AudioClips::Clear();
    Random::InitState(0);
    DateTime::SetNowOverride(std::nullopt);
    Application::Reset();
    UrlOpener::Reset();
}

class ProcessResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetProcess(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessResetListener);
    return true;
}();

}  // namespace
}  // namespace rg::test
