/*
 * Records requests to load and unload scenes and carries them out in EndOfFrame, so scenes are not
 * swapped while components are still updating. Asynchronous operations sit in a list shared with
 * their callers and count down frames; a single load is just one pending index. Both kinds of load
 * end in Build, which runs the scene's builder inside an Engine batch.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace rg {

namespace {
struct State {
    std::vector<SceneManager::Entry> buildList;
    // Holds one request, -1 for none; a later LoadScene in the same frame replaces the earlier
    // one.
    int pendingSingle = -1;
    std::vector<std::shared_ptr<AsyncOperation>> operations;
    int asyncFrames = 4;
};
State& state() {
    static State s;
    return s;
}
bool InBuildList(int index) { return index >= 0 && index < static_cast<int>(state().buildList.size()); }
}  // namespace

void SceneManager::SetBuildList(std::vector<Entry> scenes) { state().buildList = std::move(scenes); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(state().buildList.size()); }
// Values below 1 become 1. Operations already started keep the count they copied.
void SceneManager::SetAsyncFrames(int frames) { state().asyncFrames = std::max(1, frames); }
// Turns back to -1 as soon as EndOfFrame takes the request.
int SceneManager::pendingLoad() { return state().pendingSingle; }

// The build list and the asynchronous frame count survive a reset.
void SceneManager::Reset() {
    state().pendingSingle = -1;
    state().operations.clear();
}

void SceneManager::LoadScene(int buildIndex) {
    if (!InBuildList(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list.");
        return;
    }
    state().pendingSingle = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsyncAdditive(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!InBuildList(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list.");
        // The caller gets a finished operation rather than null, so code that polls isDone does
        // not wait forever.
        op->_done = true;
        op->_progress = 1;
        return op;
    }
    op->_buildIndex = buildIndex;
    op->_framesTotal = op->_framesLeft = state().asyncFrames;
    state().operations.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->_buildIndex = buildIndex;
    op->_unload = true;
    if (!GetSceneByBuildIndex(buildIndex)) {
        op->_done = true;
        op->_progress = 1;
        return op;
    }
    op->_framesTotal = op->_framesLeft = state().asyncFrames;
    state().operations.push_back(op);
    return op;
}

Scene* SceneManager::GetActiveScene() { return Engine::Get().activeScene(); }

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (const auto& s : Engine::Get().scenes())
        if (s->buildIndex() == buildIndex) return s.get();
    return nullptr;
}

// The index is used unchecked, so it must lie in the build list. The entry is a reference into
// that list, which must not be replaced while the builder runs.
void SceneManager::Build(int buildIndex, bool single) {
    Engine& e = Engine::Get();
    const Entry& entry = state().buildList[static_cast<std::size_t>(buildIndex)];
    Scene* s = e.CreateScene(buildIndex, entry.name);
    if (single) e.SetActiveScene(s);
    Scene* previous = BuildingScene();
    SetBuildingScene(s);
    e.BeginBatch();
    entry.build();
    // Restored before EndBatch, so objects created in an Awake that runs there no longer go to
    // this scene by way of the building scene.
    SetBuildingScene(previous);
    e.EndBatch();
}

// Asynchronous operations move on by one frame; the last frame loads or unloads the scene.
// Then a pending single load replaces every loaded scene.
void SceneManager::EndOfFrame() {
    State& st = state();
    // Iterates over a copy because a builder or an Awake may start another operation and grow the
    // list; that one first counts down next frame.
    auto ops = st.operations;
    for (auto& op : ops) {
        if (--op->_framesLeft > 0) {
            // With 4 frames the progress reads 0.225, 0.45 and 0.675, and the fourth frame does
            // the work and sets 1.
            op->_progress = 0.9f * static_cast<float>(op->_framesTotal - op->_framesLeft) / op->_framesTotal;
            continue;
        }
        if (op->_unload)
            Engine::Get().UnloadScene(GetSceneByBuildIndex(op->_buildIndex));
        else
            Build(op->_buildIndex, false);
        op->_progress = 1;
        op->_done = true;
    }
    std::erase_if(st.operations, [](const auto& op) { return op->_done; });

    if (st.pendingSingle >= 0) {
        int index = st.pendingSingle;
        // Cleared before the build, so a LoadScene called by the new scene stays pending for the
        // next end of frame.
        st.pendingSingle = -1;
        Engine& e = Engine::Get();
        // Operations still under way are dropped with the old scenes; those started during the
        // build below are kept.
        st.operations.clear();
        // The old scenes go first, so the new scene's objects never meet the old ones.
        while (!e.scenes().empty()) e.UnloadScene(e.scenes().back().get());
        // Whatever paused the old scenes went with them: a new scene starts running.
        Time::SetTimeScale(1);
        Build(index, true);
    }
}

}  // namespace rg
