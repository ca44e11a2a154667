/*
 * Plays by simple priorities: answer a panel that pauses the game, follow the tutorial until it is
 * done, merge the lowest pair, then move on a level or buy the cheapest upgrade it can pay for.
 * Decide walks through these steps and stops at the first that starts a gesture or says to wait.
 * The steps look at the game objects afresh on each call and act through the hand alone, so a move
 * that was blocked is simply considered again at a later tick.
 */
#include "app/BotGreedy.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "app/BotHand.h"
#include "balls/AddBall.h"
#include "board/DragManager.h"
#include "board/MergeManager.h"
#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/physics/Collider.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "screens/Tutorial.h"
#include "screens/UIManager.h"
#include "upgrades/Income.h"

namespace rg {

namespace {
// Null for a null object as well as for one without children.
GameObject* FirstChild(const GameObject* g) {
    return g && g->ChildCount() > 0 ? g->ChildObject(0) : nullptr;
}

// An index outside the list gives null instead of reading past its end.
GameObject* At(const std::vector<Ref<GameObject>>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)].get() : nullptr;
}
}  // namespace

// Tells whether a shape can be gripped now: active, held by a parent, not on the ignored layer,
// and with an enabled collider. It also guarantees an ObjectManager, which TryMerge reads without
// a further check.
bool BotGreedy::Pickable(const GameObject* shape) {
    // Looked up on the first call and kept for later ones.
    static const int ignoreRaycast = LayerMask::NameToLayer("Ignore Raycast");
    if (!shape || !shape->activeInHierarchy() || !shape->ParentObject()) return false;
    if (shape->layer == ignoreRaycast || !shape->GetComponent<ObjectManager>()) return false;
    const auto* collider = shape->GetComponent<Collider>();
    return collider && collider->enabled();
}

// The middle of the collider's bounds, so that a press lands on the shape even where its origin
// lies elsewhere; bounds from 1 to 3 on an axis give 2. Without a collider the origin has to do.
Vector3 BotGreedy::GripPoint(const GameObject* shape) {
    if (const auto* collider = shape->GetComponent<Collider>()) {
        const Aabb b = collider->bounds();
        return (b.min + b.max) * 0.5f;
    }
    return shape->transform()->position();
}

// A filled socket is aimed at through its shape, an empty one at its own position.
Vector3 BotGreedy::DropPoint(const GameObject* socket) {
    const GameObject* shape = FirstChild(socket);
    return shape ? GripPoint(shape) : socket->transform()->position();
}

// Recognises a closing button by its object's name, reduced to lower-case letters: "No Thanks (1)"
// becomes "nothanks".
bool BotGreedy::CloseLike(const std::string& name) {
    std::string letters;
    for (char c : name)
        if (std::isalpha(static_cast<unsigned char>(c)))
            letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // "ok" has to be the whole name, because as a part it would also match "token" or "book".
    if (letters == "ok" || letters == "okbutton") return true;
    for (const char* word : {"close", "collect", "claim", "continue", "skip", "later", "nothanks", "exit"})
        if (letters.find(word) != std::string::npos) return true;
    return false;
}

// Tries the closing buttons in turn until the hand accepts a click. `besides` keeps the wanted
// button from being pressed as its own way out.
bool BotGreedy::ClosePanel(BotHand& hand, const Button* besides) {
    // Click stands last in the condition because it starts the gesture; the tests before it change
    // nothing.
    for (Button* b : FindObjectsOfType<Button>())
        if (b != besides && Pressable(b) && CloseLike(b->gameObject()->name) && hand.Click(b)) return true;
    return false;
}

// When the click is refused, a panel is closed instead and the reported move says so. The wanted
// press is not remembered: a later Decide arrives at it again.
BotMove BotGreedy::Press(Button* button, BotMove move, BotHand& hand) {
    if (hand.Click(button)) return move;
    return ClosePanel(hand, button) ? BotMove::ClosePanel : BotMove::Blocked;
}

bool BotGreedy::Pressable(const Button* button) {
    return button && button->isActiveAndEnabled() && !button->destroyPending() && button->IsInteractableInHierarchy();
}

BotMove BotGreedy::Decide(BotHand& hand) {
    // Tested before any object is looked up, as the scene is about to change.
    if (SceneManager::pendingLoad() >= 0) return BotMove::Wait;
    // A paused game has a panel open that waits for an answer (the rating prompt, the
    // offline earnings): the answer that closes it comes first.
    if (Time::timeScale() == 0) return ClosePanel(hand, nullptr) ? BotMove::ClosePanel : BotMove::Wait;
    // Holds the move to report when PlayableLevel returns null, which may be a tutorial gesture
    // already started.
    BotMove early = BotMove::Wait;
    GameManager* gm = PlayableLevel(hand, early);
    if (!gm) return early;
    const BotMove merged = TryMerge(*gm, hand);
    // Wait means here that no merge was started, so it leads on to buying and is not returned.
    if (merged != BotMove::Wait) return merged;
    return TryBuy(*gm, hand);
}

// Returns the manager only when the level has started, no shape is being dragged and the tutorial
// is done. Otherwise it returns null and `move` tells what was done instead.
GameManager* BotGreedy::PlayableLevel(BotHand& hand, BotMove& move) {
    move = BotMove::Wait;
    GameManager* gm = Find(_gm);
    if (!gm || !gm->started()) return nullptr;
    if (DragManager* dm = Find(_dm); dm && (dm->isDragging() || dm->objectToMove)) return nullptr;
    if (PlayerPrefs::HasKey(StoredKeys::tutorial)) return gm;
    // Without the tutorial's end nothing can be bought; a level without one is left alone.
    Tutorial* tutorial = Find(_tutorial);
    move = tutorial ? FollowTutorial(*tutorial, hand) : BotMove::Idle;
    return nullptr;
}

// Alternates between two steps: while the landing socket is empty it presses the buy button, and
// once a shape lies there it drags it to the marked socket.
BotMove BotGreedy::FollowTutorial(Tutorial& tutorial, BotHand& hand) {
    GameObject* landing = At(tutorial.sockets, Tutorial::kLandingSocket);
    if (GameObject* shape = FirstChild(landing)) {
        // The new shape goes to the first marked socket, and after that to the second one
        // (onto the shape standing there, the last time).
        if (!Pickable(shape)) return BotMove::Wait;
        // _isThird decides between the two targets.
        GameObject* target = At(tutorial.sockets, tutorial._isThird ? Tutorial::kSecondTarget : Tutorial::kFirstTarget);
        if (!target) return BotMove::Idle;
        return hand.Drag(GripPoint(shape), DropPoint(target)) ? BotMove::Tutorial : BotMove::Blocked;
    }
    Button* buy = tutorial.spawnButton.get();
    if (!Pressable(buy)) return BotMove::Wait;
    return Press(buy, BotMove::Tutorial, hand);
}

// Starts at most one merge and returns Wait when there is none to make.
BotMove BotGreedy::TryMerge(GameManager& gm, BotHand& hand) {
    MergeManager* merge = Find(_merge);
    if (!merge) return BotMove::Wait;
    UIManager* ui = Find(_ui);
    const ObjectSpawn* spawn = ui ? ui->_objSpawn.get() : nullptr;

    // The list is a member, so its memory is reused from tick to tick; only the contents are
    // cleared.
    std::vector<MergeCandidate>& shapes = _mergeCandidates;
    shapes.clear();
    for (const Ref<GameObject>& ref : gm.objects) {
        GameObject* shape = ref.get();
        if (!Pickable(shape)) continue;
        const int level = shape->GetComponent<ObjectManager>()->level;
        // Shapes whose merge gives no higher level are left as they are.
        const GameObject* result = merge->Merge(shape);
        const auto* resultRecord = result ? result->GetComponent<ObjectManager>() : nullptr;
        if (!resultRecord || resultRecord->level <= level) continue;
        // A shape whose socket is not found keeps the largest order and sorts behind the others of
        // its level.
        int order = std::numeric_limits<int>::max();
        if (spawn) {
            const GameObject* socket = shape->ParentObject();
            for (std::size_t i = 0; i < spawn->sockets.size(); ++i)
                if (spawn->sockets[i].get() == socket) order = static_cast<int>(i);
        }
        shapes.push_back({level, order, shape});
    }
    // Sorting by level and then by socket puts equal shapes side by side. Level 1 in socket 4,
    // level 2 in socket 0 and level 1 in socket 1 become 1 at 1, 1 at 4, 2 at 0, and the shape in
    // socket 4 is dragged to socket 1.
    std::sort(shapes.begin(), shapes.end(), [](const MergeCandidate& a, const MergeCandidate& b) {
        return a.level != b.level ? a.level < b.level : a.order < b.order;
    });
    // The lowest pair first; the later shape goes onto the earlier one, so the early sockets
    // stay filled and new shapes land at the back.
    for (std::size_t i = 0; i + 1 < shapes.size(); ++i) {
        if (shapes[i].level != shapes[i + 1].level) continue;
        if (hand.Drag(GripPoint(shapes[i + 1].shape), GripPoint(shapes[i].shape))) return BotMove::Merge;
    }
    return BotMove::Wait;
}

// The next level goes before any upgrade, but the bot does not save for it: while it is too dear,
// the cheapest offer is bought.
BotMove BotGreedy::TryBuy(GameManager& gm, BotHand& hand) {
    UIManager* ui = Find(_ui);
    if (!ui) return BotMove::Idle;

    Button* next = ui->_nextLevelButton.get();
    if (Pressable(next)) {
        if (gm.curLevel == gm.unlockedLevel && gm.baseCash >= gm.nextLevelPrice)
            return Press(next, BotMove::BuyLevel, hand);
        // A level bought before but not played yet; past the last level everything is open
        // and the bot stays where it is.
        if (gm.curLevel < gm.unlockedLevel && gm.unlockedLevel <= gm.maxLevel)
            return Press(next, BotMove::NextLevel, hand);
    }

    // One upgrade with its button; `open` holds the conditions that are particular to it, apart
    // from price and maximum level.
    struct Offer {
        BotMove move;
        const UpgradeBase* upgrade;
        Button* button;
        bool open;
    };
    const ObjectSpawn* spawn = ui->_objSpawn.get();
    const Offer offers[] = {
        {BotMove::BuyShape, spawn, ui->_spawnObjectButton.get(), spawn && spawn->Spawnable()},
        {BotMove::BuyBall, ui->_addBall.get(), ui->_spawnBallButton.get(), true},
        {BotMove::BuyIncome, ui->_inc.get(), ui->_incomeButton.get(),
         GameManager::gameVersion == GameVersion::Version1},
    };
    const Offer* best = nullptr;
    for (const Offer& o : offers) {
        // The null test comes before the calls on the upgrade, since its manager may be absent
        // from the level.
        if (!o.open || !o.upgrade || o.upgrade->destroyPending() || o.upgrade->IsMaxLevel()) continue;
        if (!Pressable(o.button) || o.upgrade->CurrentPrice() > gm.baseCash) continue;
        // The strict comparison lets the earlier entry win a tie: shape before ball before income.
        if (!best || o.upgrade->CurrentPrice() < best->upgrade->CurrentPrice()) best = &o;
    }
    if (!best) return BotMove::Idle;
    return Press(best->button, best->move, hand);
}

}  // namespace rg
