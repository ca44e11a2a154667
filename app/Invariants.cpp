/*
 * Checks rules that should hold after any frame of a running game and describes the ones that do
 * not. Broken calls the checks in the table of Rules; each looks at the live scene, the store or
 * both, and returns a message or nothing. Most compare the present state alone, but the gold, ball
 * and store rules remember what an earlier check saw, in statics that outlive a game. They
 * therefore depend on being called regularly, the ball rule on consecutive frames. All finds the
 * components they work on and caches them per type.
 */
#include "app/Invariants.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <variant>

#include "audio/Options.h"
#include "balls/AddBall.h"
#include "balls/BallMovement.h"
#include "balls/PipeManager.h"
#include "balls/SpawnedBallAnim.h"
#include "board/ObjectSpawn.h"
#include "content/StoredStateCheck.h"
#include "audio/RateUsPopup.h"
#include "board/DragManager.h"
#include "board/KeepShapeManager.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreCommitSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "screens/PanelCloser.h"
#include "upgrades/BallSpeedUpgrade.h"
#include "upgrades/Income.h"
#include "upgrades/InheritIncomeUpgrade.h"
#include "upgrades/OfflineProgressUpgrade.h"
#include "upgrades/TapSpeed.h"

namespace rg {

namespace {

// The longest roll on a board, in routes through every row (LongestRoll). A ball rolls one
// route; a ball a corner or a bounce turns skips the rest of its row on the lane below it,
// and a ball sent back by a meeting leaves by the nearest side, so only the meetings with
// other balls add to a route. The longest rolls measured were 3.0 routes (the planner under
// Version2, two hours, twenty balls) and 1.7 under Version1: eight leaves more than twice
// that, and a ball kept on the board for ever still runs past it within minutes.
constexpr double kRollRoutes = 8;

// An object destroyed in this frame, still there until its end.
bool Going(const GameObject* g) {
    return g->transform()->destroyPending();
}

bool Live(const Component* c) {
    return !c->destroyPending() && !c->gameObject()->isTemplate();
}

// The components of a type in the loaded scenes (shown or not). The rules run after every
// frame of a bot, and a search of every component is most of a frame: the list is kept and
// searched again when the loaded scenes or the number of live components change, one of its
// components has gone, or a second (60 frames) has passed.
template <class T>
std::vector<T*> All() {
    struct Cache {
        std::vector<const Scene*> scenes;
        std::vector<Ref<T>> found;
        std::size_t components = 0;
        // Far enough below zero that the first call finds the cache too old and searches, even at
        // frame 0.
        long long frame = -1000;
    };
    static Cache cache;
    std::vector<const Scene*> scenes;
    for (const auto& scene : Engine::Get().scenes()) scenes.push_back(scene.get());
    // A reference whose component has been destroyed tests as empty. This catches one component
    // replaced by another in the same frame, when the total count stays equal.
    const bool gone = std::any_of(cache.found.begin(), cache.found.end(), [](const Ref<T>& r) { return !r; });
    const std::size_t components = Engine::Get().liveComponents().size();
    // The last condition covers a new game in the same process: its frame count starts over, so
    // the age would be negative and the old list would pass as recent.
    if (gone || scenes != cache.scenes || components != cache.components || Time::frameCount() - cache.frame >= 60 ||
        Time::frameCount() < cache.frame) {
        cache.scenes = std::move(scenes);
        cache.components = components;
        cache.found.clear();
        for (T* t : FindObjectsOfType<T>(true)) cache.found.emplace_back(t);
        cache.frame = Time::frameCount();
    }
    // Filtered on every call, since a cached component can be marked for destruction between two
    // searches.
    std::vector<T*> live;
    for (const Ref<T>& r : cache.found)
        if (T* t = r.get(); t && Live(t)) live.push_back(t);
    return live;
}

bool Shown(const GameObject* g) {
    return g && g->activeInHierarchy() && !g->isTemplate();
}

bool Pressable(Button* b) {
    return b && b->isActiveAndEnabled() && b->IsInteractableInHierarchy();
}

// The field is a pointer to a member holding a panel reference. Hidden panels are added too, so
// callers have to test Shown themselves; empty references are left out.
template <class T, class Field>
void AddPanels(std::vector<GameObject*>& out, Field field) {
    for (T* owner : All<T>())
        if (Live(owner))
            if (GameObject* panel = (owner->*field).get()) out.push_back(panel);
}

bool AdvertisementShowing() {
    // With a service other than the simulated one the cast gives null, and no advertisement counts
    // as showing.
    auto* ads = dynamic_cast<SimulatedAds*>(&Ads::Get());
    return ads && ads->showing();
}

// The close button the back key would press for that panel, when one is known.
Button* CloseButtonOf(const GameObject* panel) {
    for (PanelCloser* closer : All<PanelCloser>()) {
        if (!Live(closer)) continue;
        // An entry without a close button is passed over, so a later entry for the same panel can
        // still supply one. When none does, the caller gets nullptr and looks at the panel's other
        // buttons.
        for (const PanelCloser::Entry& e : closer->panels)
            if (e.panel.get() == panel && e.closeButton) return e.closeButton.get();
    }
    return nullptr;
}

bool AnyPressableButtonIn(GameObject* panel) {
    for (Button* b : panel->GetComponentsInChildren<Button>())
        if (Pressable(b)) return true;
    return false;
}

// The level being played: its started manager, or nullptr in the start-up scene.
GameManager* PlayedLevel() {
    for (GameManager* gm : All<GameManager>())
        if (gm->started()) return gm;
    return nullptr;
}

// Gives the first started component of the type, or nullptr. The rules use nullptr to leave out a
// part that the present scene does not have.
template <class T>
T* FirstStarted() {
    for (T* t : All<T>())
        if (t->started()) return t;
    return nullptr;
}

std::string Number(double v) {
    char text[48];
    // 17 significant digits tell any two different doubles apart, so a message about two nearly
    // equal amounts does not show the same number twice.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The tolerance is relative for large values and absolute below 1: amounts near 1e12 may differ by
// 1000, amounts near 0 by 1e-9. Gold summed in a different order therefore still matches.
bool Near(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The earnings and payments since the last check, watched from the first check on.
struct GoldBooks {
    Ref<GameManager> level;      // the level the books are kept for
    double gold = 0;             // its gold at the last check
    double moved = 0;            // credited less paid since
    std::string wrongEarning;    // the first earning off the formula since the last check
    bool watching = false;

    static GoldBooks& Get() {
        static GoldBooks books;
        return books;
    }
    void Watch() {
        // Subscribes once per process. A second subscription would add each credit twice and make
        // the gold look wrong.
        if (watching) return;
        watching = true;
        // The handlers capture nothing and reach the books through Get, so they stay valid however
        // many games and levels come and go.
        GameManager::OnGoldCredited.Subscribe([](double amount, double credited) {
            GoldBooks& b = Get();
            b.moved += credited;
            GameManager* gm = GameManager::Instance();
            const double bonus = gm ? gm->extraGold : 0;
            // What an earning must credit: the amount raised by the bonus in percent, times three.
            // An amount of 10 at a bonus of 50 gives 150 * 10 / 100 * 3 = 45.
            const double formula = (bonus + 100) * amount / 100 * 3;
            if (b.wrongEarning.empty() && (!std::isfinite(amount) || amount < 0 || !Near(credited, formula)))
                b.wrongEarning = "an earning of " + Number(amount) + " at an income bonus of " + Number(bonus) +
                                 " % credited " + Number(credited) + ", the formula gives " + Number(formula);
        });
        GameManager::OnGoldPaid.Subscribe([](double price) { Get().moved -= price; });
    }
};

// What the check before saw of each ball, by its object's id.
struct BallTrack {
    long long frame = 0;      // the frame of that check
    double rolled = 0;        // distance rolled on the board since it was thrown
    int framesUnseen = 0;     // checks in a row it spent carried back unseen
};
std::unordered_map<std::uint64_t, BallTrack>& BallTracks() {
    static std::unordered_map<std::uint64_t, BallTrack> tracks;
    return tracks;
}

// The longest way a ball may roll on a level's board: kRollRoutes routes, a route being the
// way through every row of sockets (the row's width of cells, then one cell down) with the
// way onto the board and off it (its height and width). The board is measured from the
// sockets of the shape upgrade.
double LongestRoll(const ObjectSpawn* spawn) {
    // Distinct columns and rows are counted from positions rounded to hundredths, so sockets at x
    // = 1.001 and x = 1.004 fall in one column instead of two.
    std::set<long> xs, ys;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const Ref<GameObject>& socket : spawn->sockets) {
        if (!socket) continue;
        const Vector3 p = socket->transform()->position();
        xs.insert(std::lround(p.x * 100));
        ys.insert(std::lround(p.y * 100));
        minX = first ? p.x : std::min(minX, p.x);
        maxX = first ? p.x : std::max(maxX, p.x);
        minY = first ? p.y : std::min(minY, p.y);
        maxY = first ? p.y : std::max(maxY, p.y);
        first = false;
    }
    // Without sockets there is nothing to measure; BallsAccountedFor takes 0 to mean that no limit
    // applies.
    if (first) return 0;
    // The spacing of the columns; with a single column that of the rows, and 1 for a lone socket,
    // which avoids dividing by zero.
    const double cell = xs.size() > 1 ? (maxX - minX) / (xs.size() - 1) : ys.size() > 1 ? (maxY - minY) / (ys.size() - 1) : 1;
    const double rows = static_cast<double>(ys.size());
    const double width = static_cast<double>(xs.size()) * cell;
    // For 4 columns and 3 rows one unit apart, cell is 1 and width 4, so the route is 3 * (4 + 1)
    // + 2 + 4 = 21 and the limit returned is 168.
    const double route = rows * (width + cell) + (maxY - minY) + width;  // the rows, the drops, the way in and out
    return kRollRoutes * route;
}

}  // namespace

const std::vector<Invariants::Rule>& Invariants::Rules() {
    // Messages come out in this order. A check takes no arguments and returns nothing while its
    // rule holds.
    static const std::vector<Rule> rules{
        {"paused only by a panel", &PausedOnlyByAPanel},
        {"shown panels can close", &ShownPanelsCanClose},
        {"gold finite and not negative", &GoldFiniteAndNotNegative},
        {"stored numbers finite", &StoredNumbersFinite},
        {"board in sockets", &BoardInSockets},
        {"earnings by the formula", &EarningsByTheFormula},
        {"balls accounted for", &BallsAccountedFor},
        {"board matches the store", &BoardMatchesTheStore},
        {"stored keys have their kinds", &StoredKeysHaveTheirKinds},
        {"upgrades in force", &UpgradesInForce},
    };
    return rules;
}

// Runs the remaining rules after one has failed. That matters for the rules with memory: skipping
// one would leave its record of the last check out of date.
std::vector<std::string> Invariants::Broken() {
    std::vector<std::string> broken;
    for (const Rule& rule : Rules())
        if (auto what = rule.check()) broken.push_back(std::string(rule.name) + ": " + *what);
    return broken;
}

std::vector<GameObject*> Invariants::PausingPanels() {
    std::vector<GameObject*> panels;
    AddPanels<Options>(panels, &Options::optionPanel);
    AddPanels<RateUsPopup>(panels, &RateUsPopup::rateUsPanel);
    AddPanels<OfflineProgressUpgrade>(panels, &OfflineProgressUpgrade::offlinePanel);
    AddPanels<KeepShapeManager>(panels, &KeepShapeManager::keepShapePanel);
    return panels;
}

// Tests one direction only: a stopped clock needs a visible reason, but a panel shown while time
// runs is not reported. An advertisement is accepted as a reason by itself.
std::optional<std::string> Invariants::PausedOnlyByAPanel() {
    if (Time::timeScale() != 0 || AdvertisementShowing()) return std::nullopt;
    for (GameObject* panel : PausingPanels())
        if (Shown(panel)) return std::nullopt;
    return "the time scale is 0 and neither a pausing panel nor an advertisement is shown";
}

// Covers the pausing panels and those listed by a PanelCloser. A panel may be collected twice,
// which costs a second look but changes no result, as the first failure is returned.
std::optional<std::string> Invariants::ShownPanelsCanClose() {
    std::vector<GameObject*> panels = PausingPanels();
    for (PanelCloser* closer : All<PanelCloser>())
        if (Live(closer))
            for (const PanelCloser::Entry& e : closer->panels)
                if (GameObject* g = e.panel.get()) panels.push_back(g);
    for (GameObject* panel : panels) {
        if (!Shown(panel)) continue;
        Button* close = CloseButtonOf(panel);
        // A known close button decides alone: if it cannot be pressed the panel fails, even when
        // another button in it can. Without one, any pressable button inside will do.
        if (close ? Pressable(close) : AnyPressableButtonIn(panel)) continue;
        return "the panel '" + panel->name + "' is shown and " +
               (close ? "its close button '" + close->gameObject()->name + "' cannot be pressed"
                      : std::string("has no button that can be pressed"));
    }
    return std::nullopt;
}

std::optional<std::string> Invariants::GoldFiniteAndNotNegative() {
    // The finite test is needed beside the comparison, because NaN < 0 is false.
    auto bad = [](double g) { return !std::isfinite(g) || g < 0; };
    for (GameManager* gm : All<GameManager>())
        if (Live(gm) && gm->started() && bad(gm->baseCash))
            return "the level's gold is " + std::to_string(gm->baseCash);
    if (PlayerPrefs::HasKey(StoredKeys::gold) && bad(PlayerPrefs::GetFloat(StoredKeys::gold, 0)))
        return "the stored gold is " + std::to_string(PlayerPrefs::GetFloat(StoredKeys::gold, 0));
    return std::nullopt;
}

std::optional<std::string> Invariants::StoredNumbersFinite() {
    // Integers and texts cannot be infinite or NaN, so entries of other kinds are passed over.
    for (const auto& [key, value] : PlayerPrefs::Store().Entries())
        if (const double* d = std::get_if<double>(&value); d && !std::isfinite(*d))
            return "the stored key '" + key + "' is " + std::to_string(*d);
    return std::nullopt;
}

std::optional<std::string> Invariants::BoardInSockets() {
    for (GameManager* gm : All<GameManager>()) {
        if (!Live(gm) || !gm->started()) continue;
        const DragManager* dm = gm->GetComponent<DragManager>();
        // The shape in the player's hand is exempt, since it may stand outside any socket while it
        // is dragged.
        const GameObject* dragged = dm ? dm->objectToMove.get() : nullptr;
        for (const Ref<GameObject>& ref : gm->objects) {
            const GameObject* shape = ref.get();
            if (!shape || shape == dragged) continue;
            const GameObject* socket = shape->ParentObject();
            if (!socket || !(socket->CompareTag("Socket") || socket->CompareTag("Slot")))
                return "the board's shape '" + shape->name + "' stands in no socket";
            // Only children with an ObjectManager count as shapes, so a socket may hold other
            // objects as well.
            int shapes = 0;
            for (int i = 0, n = socket->ChildCount(); i < n; ++i)
                if (socket->ChildObject(i)->GetComponent<ObjectManager>()) ++shapes;
            if (shapes > 1) return "the socket '" + socket->name + "' holds " + std::to_string(shapes) + " shapes";
        }
    }
    return std::nullopt;
}

// Balances the level's gold between two checks: with 100 before, 45 credited and 30 paid, baseCash
// must now be near 115. Gold changed without either event shows up as a difference.
std::optional<std::string> Invariants::EarningsByTheFormula() {
    GoldBooks& books = GoldBooks::Get();
    books.Watch();
    GameManager* gm = PlayedLevel();
    std::optional<std::string> broken;
    if (!books.wrongEarning.empty()) broken = books.wrongEarning;
    // The balance is compared only when the same level was played at the last check. The first
    // check, and the first one in a new level, merely record the starting gold.
    if (!broken && gm && books.level.get() == gm && !Near(gm->baseCash, books.gold + books.moved))
        broken = "the level's gold went from " + Number(books.gold) + " to " + Number(gm->baseCash) +
                 " while its earnings and payments moved it by " + Number(books.moved);
    // The books are closed whether or not the rule held, so one discrepancy is reported once and
    // the next check starts from the gold as it is now.
    books.level = gm;
    books.gold = gm ? gm->baseCash : 0;
    books.moved = 0;
    books.wrongEarning.clear();
    return broken;
}

// Checks both directions: a listed ball must be in a known place and must not roll for ever, and a
// ball in the scene must be listed. Distances and unseen checks are carried from frame to frame in
// BallTracks.
std::optional<std::string> Invariants::BallsAccountedFor() {
    auto& tracks = BallTracks();
    GameManager* gm = PlayedLevel();
    PipeManager* pipe = FirstStarted<PipeManager>();
    if (!gm || !pipe) {
        // Outside a played level old tracks are dropped, so that none is carried into the next
        // level.
        tracks.clear();
        return std::nullopt;
    }
    const long long frame = Time::frameCount();
    const ObjectSpawn* spawn = FirstStarted<ObjectSpawn>();
    const double longest = spawn ? LongestRoll(spawn) : 0;
    std::set<const GameObject*> listed;
    std::optional<std::string> broken;
    std::unordered_map<std::uint64_t, BallTrack> seen;
    for (const Ref<GameObject>& ref : gm->balls) {
        GameObject* ball = ref.get();
        if (!ball || Going(ball)) continue;
        listed.insert(ball);
        const auto* movement = ball->GetComponent<BallMovement>();
        if (!movement) continue;
        BallTrack track;
        // A track is continued only from the frame directly before. After a gap the distance is
        // unknown, so the ball starts again from zero instead of being judged on stale figures.
        if (auto it = tracks.find(ball->GetInstanceID()); it != tracks.end() && it->second.frame == frame - 1)
            track = it->second;
        track.frame = frame;
        const GameObject* parent = ball->ParentObject();
        const auto* fall = ball->GetComponent<SpawnedBallAnim>();
        const auto* renderer = ball->GetComponent<MeshRenderer>();
        const bool inSlot = parent && std::any_of(pipe->ballSlots.begin(), pipe->ballSlots.end(),
                                                  [parent](const Ref<GameObject>& s) { return s.get() == parent; });
        if (movement->isOutPipe) {
            // Adds this frame's distance from speed and time: a speed of 6 over 1/60 s adds 0.1.
            // Positions are not compared, so a ball going back and forth on the spot still uses up
            // its limit.
            track.rolled += movement->ballSpeed * Time::deltaTime();
            if (longest > 0 && track.rolled > longest && !broken)
                broken = "the ball '" + ball->name + "' has rolled " + Number(track.rolled) +
                         " on the board, more than the longest roll of this board (" + Number(longest) + ")";
        } else {
            // Off the board the distance returns to zero, so the limit applies to a single stay on
            // the board and not to the ball's whole life.
            track.rolled = 0;
        }
        // Outside Version1 a hole carries its ball back unseen: one frame without a place.
        const bool unseen = !movement->isOutPipe && !parent && renderer && !renderer->enabled();
        track.framesUnseen = unseen ? track.framesUnseen + 1 : 0;
        // The accepted places: on the board, in a slot, waiting for one, falling in, or being
        // tweened. An unseen ball passes at counts 1 and 2 and is reported at the third check in a
        // row.
        const bool placed = movement->isOutPipe || inSlot || pipe->IsWaiting(ball) ||
                            (fall && !fall->destroyPending() && !fall->isUsed) || Tweens::IsTweening(ball) ||
                            (unseen && track.framesUnseen <= 2);
        // Only the first fault is kept, but the loop goes on so that the remaining balls still get
        // their tracks updated.
        if (!placed && !broken)
            broken = "the ball '" + ball->name + "' is nowhere: not on the board, in a pipe slot, on its way back, "
                     "falling into the pipe nor waiting for a slot";
        seen[ball->GetInstanceID()] = track;
    }
    // Replacing the whole map forgets balls that have gone. It happens before the return below, so
    // a reported fault does not interrupt the tracking.
    tracks = std::move(seen);
    if (broken) return broken;
    // The other direction: a ball that moves in the scene but is missing from the level's list
    // would escape the loop above.
    for (BallMovement* m : All<BallMovement>())
        if (!Going(m->gameObject()) && !listed.contains(m->gameObject()))
            return "the ball '" + m->gameObject()->name + "' is not in the level's list of balls";
    return std::nullopt;
}

// Compares the board with the store only when a commit has happened since the last check, because
// the board may be ahead of the store between commits. The first check counts as after a commit.
std::optional<std::string> Invariants::BoardMatchesTheStore() {
    static std::optional<std::uint64_t> lastCommits;
    const std::uint64_t commits = PlayerPrefs::CommitSystem().commits();
    const bool committed = !lastCommits || *lastCommits != commits;
    // Recorded before the early return, so a commit seen while no level is played is not compared
    // later against a board that has changed since.
    lastCommits = commits;
    GameManager* gm = PlayedLevel();
    if (!committed || !gm || !PlayerPrefs::HasKey(StoredKeys::tutorial)) return std::nullopt;
    const DragManager* dm = gm->GetComponent<DragManager>();
    const GameObject* dragged = dm ? dm->objectToMove.get() : nullptr;
    std::set<const GameObject*> listed;
    std::vector<std::pair<std::string, int>> live;
    for (const Ref<GameObject>& ref : gm->objects) {
        const GameObject* shape = ref.get();
        const ObjectManager* om = shape ? shape->GetComponent<ObjectManager>() : nullptr;
        if (!om) continue;
        listed.insert(shape);
        // A shape in hand counts in the socket it came from; one on its way into a socket in it.
        const GameObject* socket = shape->ParentObject();
        // A dragged shape without a parent is matched by the socket it was taken from. A shape
        // with no socket at all gets an empty name, which the comparison below then sets against
        // the stored one.
        if (!socket && shape == dragged) socket = dm->_lastParent.get();
        live.emplace_back(socket ? socket->name : std::string(), om->level);
    }
    const int stored = PlayerPrefs::GetInt(StoredKeys::ListCount(gm->curLevel), 0);
    // Checked before the entries, because the loop below uses the stored count to index the live
    // list.
    if (stored != static_cast<int>(live.size()))
        return "the board lists " + std::to_string(live.size()) + " shapes and the store " + std::to_string(stored);
    for (int i = 0; i < stored; ++i) {
        // Entries are matched by position, so two shapes that differ and have changed places in
        // the list are reported even though the sockets hold the same shapes.
        const std::string socket = PlayerPrefs::GetString(StoredKeys::Parent(gm->curLevel, i));
        const int level = PlayerPrefs::GetInt(StoredKeys::ObjectLevel(gm->curLevel, i));
        const auto& [liveSocket, liveLevel] = live[static_cast<std::size_t>(i)];
        if (socket != liveSocket || level != liveLevel)
            return "board entry " + std::to_string(i) + " is a level-" + std::to_string(liveLevel) + " shape in '" +
                   liveSocket + "', the store has a level-" + std::to_string(level) + " shape in '" + socket + "'";
    }
    // Finds shapes that stand in a socket but are not on the list, which equal counts above cannot
    // show. One destroyed in this frame may linger in its socket, so it is left out.
    if (const ObjectSpawn* spawn = FirstStarted<ObjectSpawn>())
        for (const Ref<GameObject>& socket : spawn->sockets)
            if (socket)
                for (int i = 0, n = socket->ChildCount(); i < n; ++i) {
                    const GameObject* child = socket->ChildObject(i);
                    if (child->GetComponent<ObjectManager>() && !Going(child) && !listed.contains(child))
                        return "the shape '" + child->name + "' in '" + socket->name + "' is not on the board list";
                }
    return std::nullopt;
}

std::optional<std::string> Invariants::StoredKeysHaveTheirKinds() {
    const GameManager* gm = PlayedLevel();
    // Without a played level the limit comes from a default-constructed GameManager, so the stored
    // keys can be checked in the start-up scene too.
    const int maxLevel = gm ? gm->maxLevel : GameManager().maxLevel;
    for (const auto& [key, value] : PlayerPrefs::Store().Entries()) {
        const auto kind = StoredStateCheck::ReadAs(key, maxLevel);
        // Keys for which ReadAs names no kind are not judged.
        if (!kind) continue;
        const StoredStateCheck::Kind held = std::holds_alternative<int>(value)      ? StoredStateCheck::Kind::Int
                                            : std::holds_alternative<double>(value) ? StoredStateCheck::Kind::Float
                                                                                    : StoredStateCheck::Kind::String;
        // The kinds must match exactly: a whole number stored as an int under a key read as a
        // float is reported, though its value could be converted.
        if (held != *kind)
            return "the stored key '" + key + "' holds " + StoredStateCheck::KindName(held) + ", the game reads " +
                   StoredStateCheck::KindName(*kind);
    }
    return std::nullopt;
}

// Checks in two stages that bought upgrades work: first the step of each started upgrade against
// the store, then the values the level plays with against those steps. Returns at the first
// mismatch.
std::optional<std::string> Invariants::UpgradesInForce() {
    GameManager* gm = PlayedLevel();
    if (!gm) return std::nullopt;
    // Generic because the two upgrade families are separate types that both have a level. A key
    // missing from the store reads as step 0.
    auto stepOf = [](const auto* upgrade, int stored, const char* what) -> std::optional<std::string> {
        if (upgrade->level == stored) return std::nullopt;
        return std::string(what) + " is at step " + std::to_string(upgrade->level) + ", the store has " +
               std::to_string(stored);
    };
    for (UpgradeBase* u : All<UpgradeBase>())
        if (u->started() && !u->prefsKey.empty())
            if (auto wrong = stepOf(u, PlayerPrefs::GetInt(u->StoredKey(), 0), ("the upgrade '" + u->prefsKey + "'").c_str()))
                return wrong;
    // This family is looked up by its bare prefsKey, while the one above goes through StoredKey().
    for (InheritUpgradeBase* u : All<InheritUpgradeBase>())
        if (u->started() && !u->prefsKey.empty())
            if (auto wrong = stepOf(u, PlayerPrefs::GetInt(u->prefsKey, 0), ("the upgrade '" + u->prefsKey + "'").c_str()))
                return wrong;

    // The income bonus: the part of each income upgrade at its level.
    auto at = [](const auto& table, int level) -> std::optional<double> {
        // A step outside the table gives nothing, so the caller reports it instead of reading past
        // the end. A table of 5 values accepts steps 0 to 4.
        if (level < 0 || level >= static_cast<int>(table.size())) return std::nullopt;
        return static_cast<double>(table[static_cast<std::size_t>(level)]);
    };
    // The sum the level's extraGold must match. An income part of 50 and an inherited part of 10
    // with a multiplier of 2 give 70; an upgrade absent from the scene adds nothing.
    double bonus = 0;
    if (const Income* income = FirstStarted<Income>()) {
        const auto part = at(income->extragoldValue, income->level);
        if (!part) return "the income upgrade has no bonus for its step " + std::to_string(income->level);
        bonus += *part;
    }
    if (const InheritIncomeUpgrade* inherit = FirstStarted<InheritIncomeUpgrade>()) {
        const auto part = at(inherit->extragoldValue, inherit->level);
        if (!part) return "the inherited income has no bonus for its step " + std::to_string(inherit->level);
        bonus += inherit->extraGoldMulti * *part;
    }
    if (!Near(gm->extraGold, bonus))
        return "the income bonus is " + Number(gm->extraGold) + " %, the income steps give " + Number(bonus) + " %";

    // Balls destroyed in this frame are still in the list and must not count. Step 0 stands for
    // one ball, so step 3 needs four.
    int balls = 0;
    for (const Ref<GameObject>& b : gm->balls)
        if (b && !Going(b.get())) ++balls;
    if (const AddBall* add = FirstStarted<AddBall>(); add && balls != add->level + 1)
        return "the level holds " + std::to_string(balls) + " balls, its ball step " + std::to_string(add->level) +
               " gives " + std::to_string(add->level + 1);

    if (GameManager::gameVersion == GameVersion::Version2)
        if (const BallSpeedUpgrade* speed = FirstStarted<BallSpeedUpgrade>()) {
            const auto base = at(speed->ballSpeedValues, speed->level);
            if (!base) return "the ball speed has no speed for its step " + std::to_string(speed->level);
            // Compared exactly and not through Near, so the product is first brought to float like
            // the ball's own speed. A double here could differ in its last digits and report every
            // ball.
            const float want = static_cast<float>(*base) * gm->gameSpeedMulti;
            for (const Ref<GameObject>& b : gm->balls)
                if (const auto* m = b ? b->GetComponent<BallMovement>() : nullptr; m && m->ballSpeed != want)
                    return "the ball '" + b->name + "' rolls at " + Number(m->ballSpeed) + ", its ball-speed step gives " +
                           Number(want);
        }
    if (GameManager::gameVersion == GameVersion::Version3)
        if (const TapSpeed* tap = FirstStarted<TapSpeed>()) {
            const auto most = at(tap->speedValues, tap->level);
            // A step without a table value is reported with the same message as a wrong maximum.
            if (!most || tap->_maxSpeed != static_cast<float>(*most))
                return "the tap speed reaches " + Number(tap->_maxSpeed) + " at its step " + std::to_string(tap->level);
        }
    return std::nullopt;
}

}  // namespace rg
