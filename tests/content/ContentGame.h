#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/math/Vector2.h"
#include "platform/store/MemoryStore.h"

namespace rg {
class Button;
class GameManager;
class GameObject;
class ObjectManager;
}  // namespace rg

namespace rg::test {

// The real game built from a data folder (the shipped one by default) on a memory store, with
// advertisements that complete at once. It starts at scene 0 on a fresh install, or on the
// save that `save` writes into the emptied store first (stored keys as the scenario scripts
// set them); the helpers step frames of 1/60 s and drive the game through its buttons and
// drags.
class ContentGame {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit ContentGame(const std::string& dataDir = "", const std::function<void()>& save = {});
    ContentGame(const ContentGame&) = delete;
    ContentGame& operator=(const ContentGame&) = delete;

    // The build list's problems (empty when the data is good).
    const std::vector<std::string>& errors() const { return _errors; }
    bool ok() const { return _errors.empty() && _sceneCount != 0; }
    int sceneCount() const { return _sceneCount; }

    void Frames(int n);
    void Run(float seconds);
    // Steps frames until the level scene of that number runs (at most `seconds`).
    bool WaitForLevel(int level, float seconds = 10);

    GameManager* gm() const;
    // The socket of the tutorial's (and the shape purchase's) order.
    GameObject* Socket(int orderIndex) const;
    int LevelIn(int orderIndex) const;
    // A shown, interactable button by its object name, clicked through the pointer (a press
    // and a release at its centre, so the hit test decides); false when none is shown.
    bool Press(const std::string& buttonName);
    // A drag from one socket's shape to another socket, through the pointer.
    void Drag(GameObject* from, GameObject* to);
    // Plays the six tutorial steps as a player would.
    void PlayTutorial();

    MemoryStore store;
    SimulatedAds ads;

private:
    GameSession _session;
    std::vector<std::string> _errors;
    int _sceneCount = 0;
};

}  // namespace rg::test
