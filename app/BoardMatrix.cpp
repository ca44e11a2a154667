/*
 * Plays one level headless, frame by frame, and measures how long its balls stay out and how they
 * die. A Session sets up the game on a memory store, StoreLevel writes the save the level starts
 * from, and Open steps the scenes until that level runs. From then on Watch reads the balls after
 * each frame and writes into the Result. The order matters: building a Session clears PlayerPrefs,
 * so the save is written after it and before Open. NormalRoute and Play each use their own
 * Session, one after the other.
 */
#include "app/BoardMatrix.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "app/GameScenes.h"
#include "app/GameSession.h"
#include "balls/BallMovement.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectSpawn.h"
#include "content/GameData.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerPrefs.h"

namespace rg {

namespace {

// The fixed step in seconds of game time, so frame counts convert directly: 600 frames are ten
// seconds.
constexpr float kFrame = 1.0f / 60.0f;

// The game on a memory store holding a level's board, from the start-up scene to the
// level; everything it set is put back when it goes.
class Session {
public:
    // The prefs are cleared once the game is set up with its store, so StoreLevel writes onto an
    // empty save.
    Session(std::shared_ptr<const GameData> data, std::uint32_t seed)
        : _ads(Instant()),
          _game({.store = &_store, .ads = &_ads, .gameVersion = std::nullopt, .seed = seed, .clearTemplates = true}) {
        PlayerPrefs::DeleteAll();
        Log::SetQuiet(true);
        _buildList = GameScenes::BuildList(std::move(data));
    }
    // _game is given the addresses of _store and _ads, which a copied Session would not own.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the game and steps until the stored level runs; false when it never does.
    bool Open(int level) {
        // An empty build list leaves no scene 0 to load.
        if (_buildList.empty()) return false;
        SceneManager::SetBuildList(_buildList);
        SceneManager::LoadScene(0);
        Engine::Get().Step(0);
        // The level gets at most 600 frames to appear. The manager is looked up anew on each pass
        // because none may exist yet, and two more frames run once it is active.
        for (int i = 0; i < 600; ++i) {
            GameManager* gm = FindObjectOfType<GameManager>();
            if (gm && gm->curLevel == level && gm->isActiveAndEnabled()) {
                Frames(2);
                return true;
            }
            Frames(1);
        }
        return false;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(kFrame);
    }

private:
    // Static, because it is called in the initializer list before the members exist.
    static SimulatedAds::Policy Instant() {
        SimulatedAds::Policy p;
        p.instant = true;
        p.showInterstitials = false;
        return p;
    }

    // The store and the ads are declared before _game, which points to them: they are built first
    // and destroyed last.
    MemoryStore _store;
    SimulatedAds _ads;
    GameSession _game;
    std::vector<SceneManager::Entry> _buildList;
};

// A played level with the tutorial done, the rate prompt answered (so that no panel pauses
// the run) and `balls` balls; `shapes` holds the shape level of every socket in buying order.
void StoreLevel(int level, int balls, const std::vector<int>& shapes, const LevelData& data) {
    PlayerPrefs::SetInt(StoredKeys::tutorial, 1);
    PlayerPrefs::SetInt(StoredKeys::rateUs, 1);
    PlayerPrefs::SetInt(StoredKeys::curLevel, level);
    PlayerPrefs::SetInt(StoredKeys::unlockedLevel, level);
    // The key counts the balls beyond the first, so 11 balls are stored as 10 and a single ball as
    // 0.
    PlayerPrefs::SetInt(StoredKeys::PerLevel(level, "_addBall"), balls - 1);
    // An empty list stores a count of 0 and no shape entries, which is how NormalRoute gets its
    // empty board.
    PlayerPrefs::SetInt(StoredKeys::ListCount(level), static_cast<int>(shapes.size()));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // The i-th shape belongs to the i-th socket bought; at() throws if there are more shapes
        // than sockets.
        const CellData& c = data.board.socketOrder.at(i);
        PlayerPrefs::SetInt(StoredKeys::ObjectLevel(level, static_cast<int>(i)), shapes[i]);
        // Column 3, row 2 is stored as "X:3 Y:2".
        PlayerPrefs::SetString(StoredKeys::Parent(level, static_cast<int>(i)),
                               "X:" + std::to_string(c.column) + " Y:" + std::to_string(c.row));
    }
}

// What one ball has done since it was last thrown.
struct Watched {
    // Tests false once the ball is destroyed, which is how Watch notices a death.
    Ref<GameObject> ball;
    bool out = false;
    // Game time of the last change of `out`.
    double since = 0;
    int row = -1;     // the board row it rolls along, -1 between rows or off the board
    float sense = 0;  // +1 right, -1 left, 0 not rolling along a row
    int turnsInRow = 0;
};

// Keeps a record per ball between frames and adds what it sees to the result. It holds references
// to the level's board and the result, so both must outlive it.
class Watch {
public:
    Watch(const LevelData& level, BoardMatrix::Result& result) : _board(level.board), _result(result) {}

    // After a frame: new balls, throws, holes and deaths.
    void After(const GameManager& gm) {
        const double now = Time::time();
        // Deaths are counted first, from the record of the last frame in which the ball was still
        // there: with two or more turns in its row it counts as stuck.
        for (auto it = _balls.begin(); it != _balls.end();) {
            if (it->ball) {
                ++it;
                continue;
            }
            // A ball destroyed on the board ends its stay here, without counting as a pass.
            if (it->out) Stay(now - it->since);
            (it->turnsInRow >= 2 ? _result.stuckDeaths : _result.otherDeaths) += 1;
            it = _balls.erase(it);
        }
        for (const Ref<GameObject>& ball : gm.balls) {
            if (!ball) continue;
            auto it = std::find_if(_balls.begin(), _balls.end(), [&](const Watched& w) { return w.ball == ball; });
            if (it == _balls.end()) {
                _balls.push_back(Watched{ball});
                // push_back may move the vector's storage, so the iterator is taken again.
                it = _balls.end() - 1;
            }
            Follow(*it, now);
        }
    }
    // At the end: the balls still on the board count with their stay so far.
    void Finish() {
        // These stays can raise the longest one but are not passes, since no hole ended them.
        const double now = Time::time();
        for (const Watched& w : _balls)
            if (w.ball && w.out) Stay(now - w.since);
    }

private:
    void Stay(double seconds) { _result.longestStay = std::max(_result.longestStay, seconds); }

    void Follow(Watched& w, double now) {
        const auto* movement = w.ball->GetComponent<BallMovement>();
        if (!movement) return;
        // A change of isOutPipe is a throw or a hole. Going back in closes the stay and counts a
        // pass; both directions restart the clock and forget the row.
        if (movement->isOutPipe != w.out) {
            if (w.out) {
                Stay(now - w.since);
                ++_result.passes;
            }
            w.out = movement->isOutPipe;
            w.since = now;
            w.row = -1;
            w.sense = 0;
            w.turnsInRow = 0;
        }
        if (!w.out) return;
        const Vector3 p = w.ball->transform()->position();
        // Height in units of rows: 2.2 rounds to row 2 and is 0.2 away, so the ball is on it,
        // while 2.4 is 0.4 away and lies between rows.
        const float rows = (p.y - _board.origin.y) / _board.cellSize;
        const int row = static_cast<int>(std::lround(rows));
        const bool onRow = std::fabs(rows - static_cast<float>(row)) < 0.3f && row >= 0 && row < _board.rows;
        // Leaving here keeps the row, the sense and the turns, so a ball that hops and lands in
        // the same row goes on counting.
        if (!onRow || std::fabs(movement->direction.y) > 0.5f) return;
        const float sense = movement->direction.x > 0 ? 1.0f : -1.0f;
        // A new row starts at zero turns. Rolling right, left and right again in one row gives two
        // turns, enough for a stuck death.
        if (row != w.row) {
            w.row = row;
            w.turnsInRow = 0;
        } else if (w.sense != 0 && sense != w.sense) {
            ++w.turnsInRow;
        }
        w.sense = sense;
    }

    const BoardData& _board;
    BoardMatrix::Result& _result;
    std::vector<Watched> _balls;
};

// Data passed in is used as it is, otherwise the data is loaded. The result can still be null, so
// callers check it.
std::shared_ptr<const GameData> Shipped(std::shared_ptr<const GameData> data) {
    return data ? data : GameScenes::Load("");
}

// Takes the shape out of a socket of the board and puts a new one of `level` in its place.
void Replace(GameObject* socket, int level) {
    // Without one of the managers, or with a level outside the templates, the board stays as it
    // is.
    GameManager* gm = GameManager::Instance();
    auto* drag = FindObjectOfType<DragManager>();
    auto* merge = FindObjectOfType<MergeManager>();
    if (!gm || !drag || !merge || level < 1 || level > static_cast<int>(merge->objectTemplates.size())) return;
    if (socket->ChildCount() > 0) {
        GameObject* old = socket->ChildObject(0);
        // The old shape leaves the manager's list while its pointer is still valid, and is
        // destroyed at once so that the socket is empty for the new one.
        std::erase_if(gm->objects, [old](const Ref<GameObject>& r) { return r.get() == old; });
        Object::DestroyImmediate(old);
    }
    // Levels count from 1 and templates from 0, so level 1 is template 0.
    GameObject* shape =
        GameObject::Instantiate(merge->objectTemplates[static_cast<std::size_t>(level - 1)].get(), socket->transform());
    gm->objects.push_back(shape);
    drag->Seat(shape, socket);
    // Saved last, when the new shape is both listed and seated.
    gm->SaveList();
}

}  // namespace

// Times the first complete stay of the level's single ball, from the frame isOutPipe turns true to
// the frame it turns false. Returns 0 when the level does not open, has no ball, or the ball
// finishes no stay.
double BoardMatrix::NormalRoute(int level, std::shared_ptr<const GameData> data) {
    data = Shipped(std::move(data));
    if (!data || level < 1 || level > static_cast<int>(data->levels.size())) return 0;
    Session session(data, 0);
    StoreLevel(level, 1, {}, data->levels[static_cast<std::size_t>(level - 1)]);
    if (!session.Open(level)) return 0;
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->balls.empty()) return 0;
    Ref<GameObject> ball = gm->balls.front();
    bool out = false;
    double since = 0;
    // At most 36000 frames, ten minutes of game time.
    for (int frame = 0; frame < 600 * 60 && ball; ++frame) {
        Session::Frames(1);
        // The ball may have been destroyed during the frame just run, so it is tested again.
        const auto* movement = ball ? ball->GetComponent<BallMovement>() : nullptr;
        if (!movement) break;
        if (movement->isOutPipe && !out) {
            out = true;
            since = Time::time();
        } else if (!movement->isOutPipe && out) {
            return Time::time() - since;
        }
    }
    return 0;
}

// Measures the normal route, fills the sockets, then runs the board for the given time. When it
// fails, `error` is set and the run's figures stay at zero.
BoardMatrix::Result BoardMatrix::Play(const Board& board, std::shared_ptr<const GameData> data) {
    Result result;
    data = Shipped(std::move(data));
    if (!data || board.level < 1 || board.level > static_cast<int>(data->levels.size())) {
        result.error = "no such level";
        return result;
    }
    // Runs to its end, its Session included, before the Session below is built; both work on the
    // same global prefs and scenes.
    result.normalRoute = NormalRoute(board.level, data);
    const LevelData& level = data->levels[static_cast<std::size_t>(board.level - 1)];
    // One generator serves the starting shapes and the later replacements, so the sequence of
    // draws follows from the seed.
    std::mt19937 mix(board.seed);
    const auto drawLevel = [&] { return std::uniform_int_distribution<int>(board.mixLowest, board.mixHighest)(mix); };
    std::vector<int> shapes(level.board.socketOrder.size(), board.shapeLevel);
    if (board.shapeLevel == 0)
        for (int& s : shapes) s = drawLevel();

    Session session(data, board.seed);
    StoreLevel(board.level, board.balls, shapes, level);
    if (!session.Open(board.level)) {
        result.error = "the level never opened";
        return result;
    }
    GameManager* gm = GameManager::Instance();
    auto* spawn = FindObjectOfType<ObjectSpawn>();
    if (!gm || !spawn) {
        result.error = "the level has no game manager or shape spawner";
        return result;
    }
    const double start = Time::time(), goldBefore = gm->baseCash;
    double nextReplace = start + board.replaceEvery;
    Watch watch(level, result);
    // Adding 0.5 rounds to the nearest frame instead of cutting off: 1800 seconds give 108000
    // frames.
    const int frames = static_cast<int>(board.seconds / kFrame + 0.5);
    for (int frame = 0; frame < frames; ++frame) {
        Session::Frames(1);
        watch.After(*gm);
        if (board.shapeLevel == 0 && Time::time() >= nextReplace && !spawn->sockets.empty()) {
            // Advances from the planned time, not the current one, so late frames do not add up:
            // with 15 seconds the replacements fall due at 15, 30 and 45.
            nextReplace += board.replaceEvery;
            const auto index = std::uniform_int_distribution<std::size_t>(0, spawn->sockets.size() - 1)(mix);
            Replace(spawn->sockets[index].get(), drawLevel());
        }
    }
    watch.Finish();
    // The change in cash over the run, not the balance.
    result.gold = gm->baseCash - goldBefore;
    return result;
}

}  // namespace rg
