#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rg {

class Scene;

// A scene load or unload in progress.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }

private:
    friend class SceneManager;
    float _progress = 0;
    bool _done = false;
    int _framesLeft = 0;
    int _framesTotal = 0;
    bool _unload = false;
    int _buildIndex = -1;
};

// The build list of scenes by index; each scene is made by a builder function that creates
// its objects. Loads of a single scene take effect at the end of the frame; additive loads
// and unloads run over several frames and report their progress.
class SceneManager {
public:
    struct Entry {
        std::string name;
        std::function<void()> build;
    };

    static void SetBuildList(std::vector<Entry> scenes);
    static int sceneCountInBuildSettings();

    // Replaces every loaded scene with the scene of that index at the end of the frame.
    // An index outside the build list is logged and ignored.
    static void LoadScene(int buildIndex);
    // Loads the scene next to the loaded ones over a few frames.
    static std::shared_ptr<AsyncOperation> LoadSceneAsyncAdditive(int buildIndex);
    // Unloads a loaded scene over a few frames (done at once when it is not loaded).
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    static Scene* GetActiveScene();
    static Scene* GetSceneByBuildIndex(int buildIndex);
    // The index of the scene that the last single load switched to, or -1.
    static int pendingLoad();

    // Number of frames an asynchronous operation takes (default 4).
    static void SetAsyncFrames(int frames);

    // Called by the engine at the end of every frame.
    static void EndOfFrame();
    // Forgets pending loads (engine reset).
    static void Reset();

private:
    static void Build(int buildIndex, bool single);
};

}  // namespace rg
