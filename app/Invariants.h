#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rg {

class GameObject;

// Rules of the running game that hold between any two frames, whatever the player did. The
// automation scripts assert them (`expect invariants`) and the bots check them as they play.
// A rule looks at the live scenes and returns what is wrong, or nothing while it holds; a new
// rule is one more function and one more row of Rules().
class Invariants {
public:
    using Check = std::optional<std::string> (*)();
    struct Rule {
        const char* name;
        Check check;
    };

    // Every rule, in the order Broken checks them.
    static const std::vector<Rule>& Rules();
    // The broken rules, one text each ("name: what is wrong"); empty while all hold.
    static std::vector<std::string> Broken();

    // The game stands still (time scale 0) only while a panel that pauses it or an
    // advertisement is on screen.
    static std::optional<std::string> PausedOnlyByAPanel();
    // A shown panel always offers a way out: its close button, or some button on it, is shown
    // and can be pressed.
    static std::optional<std::string> ShownPanelsCanClose();

    // Gold is a finite number, never below 0, in the level's manager and in the store.
    static std::optional<std::string> GoldFiniteAndNotNegative();
    // Every number stored is finite.
    static std::optional<std::string> StoredNumbersFinite();
    // No socket holds two shapes, and every shape of the board list stands in a socket (or is
    // the one being dragged).
    static std::optional<std::string> BoardInSockets();

    // The panels that pause the game while they are shown (options, rate prompt, offline
    // prize, keep-shape offer), of the loaded scenes, whether shown or not.
    static std::vector<GameObject*> PausingPanels();
};

}  // namespace rg
