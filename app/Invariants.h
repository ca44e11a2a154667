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

    // Every earning credits (income bonus + 100) x amount / 100 x 3, and the level's gold
    // moves by the earnings and payments alone: from one check to the next it changes by
    // exactly what they credited and paid. The earnings are watched from the first check on.
    static std::optional<std::string> EarningsByTheFormula();
    // Every live ball is listed, and every listed ball is in a pipe slot, on the board, on
    // its way back from a hole, falling into the pipe or waiting for a free slot; no ball
    // rolls on the board for longer than its longest route there takes (see the .cpp), told
    // from checks in consecutive frames.
    static std::optional<std::string> BallsAccountedFor();
    // After every commit of the store (and at a first check): the stored board of the level
    // is the board list, entry by entry (socket and level; a shape in hand counts in the
    // socket it came from), and every shape standing in a socket is listed.
    static std::optional<std::string> BoardMatchesTheStore();
    // Every stored key the game reads by value holds the kind it is read as.
    static std::optional<std::string> StoredKeysHaveTheirKinds();
    // Every upgrade's level is its stored level and its effect is in force: the income bonus
    // is what the income levels give, the level holds one ball more than its ball level,
    // each ball rolls at the speed of the ball-speed level, the tap speed reaches its level's
    // maximum.
    static std::optional<std::string> UpgradesInForce();

    // The panels that pause the game while they are shown (options, rate prompt, offline
    // prize, keep-shape offer), of the loaded scenes, whether shown or not.
    static std::vector<GameObject*> PausingPanels();
};

}  // namespace rg
