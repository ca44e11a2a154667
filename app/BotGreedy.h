#pragma once

#include <string>
#include <vector>

#include "app/Bot.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneQuery.h"

namespace rg {

class Button;
class DragManager;
class GameManager;
class GameObject;
class MergeManager;
class ObjectSpawn;
class Tutorial;
class UIManager;

// The greedy player. At each tick: while the game is paused (a panel waits for an answer) it
// closes the panel; during the tutorial it follows the tutorial's steps (press
// the buy button, drag the new shape to the marked socket); afterwards it merges two equal
// shapes when it can (the lowest level first), else buys the next level when affordable,
// else the cheapest affordable of a shape (while a socket is free), a ball and income. When
// the button it wants is covered, it closes what covers it, as a person would, with the
// first button on top whose name says so (CloseLike).
class BotGreedy : public Bot {
public:
    const char* name() const override { return "greedy"; }
    BotMove Decide(BotHand& hand) override;

    // A shape the pointer ray can reach and pick up: listed, seated in a socket, grown and
    // with its own collider enabled.
    static bool Pickable(const GameObject* shape);
    // Where a finger presses to pick the shape up: the middle of its collider as it stands.
    static Vector3 GripPoint(const GameObject* shape);
    // Where a finger lets a dragged shape go over a socket: on the shape standing there, else
    // on the socket.
    static Vector3 DropPoint(const GameObject* socket);
    // A name that closes or answers a panel: it holds "close", "collect", "claim",
    // "continue", "skip", "later", "nothanks" or "exit", or is "ok" or "okbutton" (case and
    // anything but letters aside).
    static bool CloseLike(const std::string& name);
    // A button that a click could press: shown and interactable.
    static bool Pressable(const Button* button);

protected:
    // The started level to play on, or nullptr with the move of this tick in `move`: Wait
    // while no level has started or a drag is under way, the tutorial's step while it runs.
    GameManager* PlayableLevel(BotHand& hand, BotMove& move);
    BotMove FollowTutorial(Tutorial& tutorial, BotHand& hand);
    // Merge, or Wait when no pair of equal shapes can be dragged.
    BotMove TryMerge(GameManager& gm, BotHand& hand);
    BotMove TryBuy(GameManager& gm, BotHand& hand);
    // Clicks the first close-like button (other than `besides`) that a press reaches.
    static bool ClosePanel(BotHand& hand, const Button* besides);
    // Clicks the button; when something covers it, closes the cover instead (or Blocked).
    BotMove Press(Button* button, BotMove move, BotHand& hand);

    // The live component behind the handle, found again in the loaded scenes once it is
    // gone (never made: a bot must not make managers).
    template <class T>
    static T* Find(Ref<T>& ref);

    Ref<GameManager> _gm;
    Ref<UIManager> _ui;
    Ref<DragManager> _dm;
    Ref<MergeManager> _merge;
    Ref<Tutorial> _tutorial;

private:
    // The shapes TryMerge weighs, kept from tick to tick so that a tick allocates nothing.
    struct MergeCandidate {
        int level;
        int order;  // the socket's place in the purchase order
        GameObject* shape;
    };
    std::vector<MergeCandidate> _mergeCandidates;
};

template <class T>
T* BotGreedy::Find(Ref<T>& ref) {
    // FindObjectOfType, never Instance(): a bot must not make managers.
    if (!ref) ref = FindObjectOfType<T>();
    T* t = ref.get();
    return t && !t->destroyPending() ? t : nullptr;
}

}  // namespace rg
