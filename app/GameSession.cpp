/*
 * Starts one game on freshly reset process-wide state and takes it down again. The constructor
 * resets first and plugs in the store and advertisements last; Quit runs the quit hooks, resets
 * the engine and writes the store, in that order. The destructor resets the engine itself when
 * Quit was not called, but then runs no hooks and saves nothing.
 */
#include "app/GameSession.h"

#include "audio/SoundManager.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"

namespace rg {

GameSession::GameSession(const Options& options) : _hasStore(options.store != nullptr) {
    Engine::Get().Reset(options.clearTemplates);
    Input::Reset();
    EventSystem::Reset();
    Screen::Reset();
    Application::Reset();
    GameManager::ResetProcessState();
    GameManager::chosenVersion = options.gameVersion;
    SoundManager::requestCounts.clear();
    Random::InitState(options.seed);
    if (options.store) PlayerPrefs::SetStore(options.store);
    Ads::Set(options.ads);
}

GameSession::~GameSession() {
    if (!_saved) Engine::Get().Reset(false);  // a quit has taken the scenes down already
    SceneManager::SetBuildList({});
    Input::Reset();
    EventSystem::Reset();
    Ads::Set(nullptr);
    if (_hasStore) PlayerPrefs::SetStore(nullptr);
}

bool GameSession::Quit() {
    if (_saved) return *_saved;
    Application::RunQuitHooks();
    Engine::Get().Reset(false);
    // Without a store from the options nothing is written and the quit counts as a success.
    _saved = !_hasStore || PlayerPrefs::Save();
    return *_saved;
}

}  // namespace rg
