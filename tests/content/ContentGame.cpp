/*
 * Builds a game from a data folder and drives it from a test, stepping the engine in fixed frames
 * and feeding it pointer events. The constructor empties the stored keys, lets the test write its
 * save and loads the first scene; after that the helpers move time on through Frames. Scene
 * objects are looked up anew on each call, so no helper keeps a pointer across a scene change.
 */
#include "tests/content/ContentGame.h"

#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "content/GameContent.h"
#include "core/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneQuery.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/Tutorial.h"

namespace rg::test {

namespace {
SimulatedAds::Policy Instant() {
    SimulatedAds::Policy p;
    p.showInterstitials = false;
    return p;
}
}  // namespace

ContentGame::ContentGame(const std::string& dataDir, const std::function<void()>& save)
    : ads(Instant()),
      _session({.store = &store, .ads = &ads, .gameVersion = std::nullopt, .seed = 0, .clearTemplates = true}) {
    // The order matters: clearing after `save` would lose the test's keys, and loading the scene
    // before it would start the game without them.
    PlayerPrefs::DeleteAll();
    if (save) save();
    auto list = GameContent::BuildList(dataDir, _errors);
    // Counted before the list is moved away below.
    _sceneCount = static_cast<int>(list.size());
    SceneManager::SetBuildList(std::move(list));
    if (_sceneCount > 0) SceneManager::LoadScene(0);
    Engine::Get().Step(0);
}

void ContentGame::Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Step(kFrame);
}

void ContentGame::Run(float seconds) {
    // Adding a half rounds to the nearest frame: 0.3 s is 18 frames, and a quotient of 17.99 would
    // otherwise be cut to 17.
    Frames(static_cast<int>(seconds / kFrame + 0.5f));
}

bool ContentGame::WaitForLevel(int level, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        GameManager* g = gm();
        if (g && g->curLevel == level && SceneManager::GetActiveScene() && g->isActiveAndEnabled()) {
            Frames(2);
            return true;
        }
        Frames(1);
    }
    return false;
}

GameManager* ContentGame::gm() const {
    return FindObjectOfType<GameManager>();
}

GameObject* ContentGame::Socket(int orderIndex) const {
    auto* spawn = FindObjectOfType<ObjectSpawn>();
    if (!spawn || orderIndex < 0 || orderIndex >= static_cast<int>(spawn->sockets.size())) return nullptr;
    return spawn->sockets[static_cast<std::size_t>(orderIndex)].get();
}

int ContentGame::LevelIn(int orderIndex) const {
    GameObject* s = Socket(orderIndex);
    // A result of 0 means no shape: the socket is missing or empty, or its first child has no
    // ObjectManager.
    if (!s || s->ChildCount() == 0) return 0;
    auto* om = s->ChildObject(0)->GetComponent<ObjectManager>();
    return om ? om->level : 0;
}

bool ContentGame::Press(const std::string& name) {
    for (Button* b : FindObjectsOfType<Button>()) {
        if (b->gameObject()->name != name || !b->isActiveAndEnabled()) continue;
        auto* rect = b->GetComponent<RectTransform>();
        if (!rect) continue;
        // Taken once, so that press and release hit the same point even if the button moves in the
        // frame between them.
        const Vector2 at = rect->GetScreenRect().center();
        Input::FeedMouseButton(0, true, at);
        Frames(1);
        Input::FeedMouseButton(0, false, at);
        Frames(1);
        return true;
    }
    return false;
}

void ContentGame::Drag(GameObject* from, GameObject* to) {
    Camera* cam = Camera::main();
    if (!cam || !from || !to) return;
    auto screen = [cam](GameObject* g) {
        const Vector3 s = cam->WorldToScreenPoint(g->transform()->position());
        return Vector2{s.x, s.y};
    };
    const Vector2 a = screen(from), b = screen(to);
    Input::FeedMouseButton(0, true, a);
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        // Ten equal steps: i = 5 is halfway and i = 10 is b itself, where the button is then
        // released.
        Input::FeedMouseMove(Vector2::LerpUnclamped(a, b, i / 10.0f));
        Frames(1);
    }
    Input::FeedMouseButton(0, false, b);
    Frames(1);
}

void ContentGame::PlayTutorial() {
    Press("SpawnShape");
    Run(0.3f);
    Drag(Socket(0), Socket(Tutorial::kFirstTarget));
    Run(0.3f);
    Press("SpawnShape");
    Run(0.3f);
    Drag(Socket(0), Socket(Tutorial::kSecondTarget));
    Run(0.3f);
    Press("SpawnShape");
    Run(0.3f);
    // Goes to the same socket as the second drag, so the two shapes meet there and merge.
    Drag(Socket(0), Socket(Tutorial::kSecondTarget));
    Run(0.6f);
}

}  // namespace rg::test
