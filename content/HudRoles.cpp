/*
 * Holds the fixed table that ties each HUD role to the component its node must carry, the number
 * of nodes that take it and a phrase on its use, and answers lookups in it. All builds the table
 * on its first call and hands out the same vector from then on; Find walks that vector and returns
 * a pointer into it; NeedName turns a need into words for a message. Nothing here touches widgets:
 * the names are plain keys, and they have to agree letter for letter with the role strings that
 * LevelScene passes to HudTree.
 */
#include "content/HudRoles.h"

namespace rg {

// The table lives inside the function so that it is built on first use and a caller in another
// static initialiser still finds it complete. C++ runs that build once even when several threads
// arrive together.
const std::vector<HudRoles::Role>& HudRoles::All() {
    using N = WidgetNeed;
    // Each entry gives name, need, count and meaning in the order of Role's fields, so reordering
    // those fields means reordering every entry. The string views point at literals, which live as
    // long as the program. Where the count is 2, nodes belong together by position: LevelScene
    // fills look i with title i, icon i and reward i. levelButton is counted once although
    // LevelScene walks one node per level, because HudFactory lays that node out again for each
    // level.
    static const std::vector<Role> roles = {
        {"goldText", N::Text, 1, "the gold held"},
        {"levelTitle", N::Text, 1, "the name of the level being played"},
        {"gameplayPanel", N::Object, 1, "the playing screen's controls"},
        {"shapeButton", N::Button, 1, "buys a shape"},
        {"shapePrice", N::Text, 1, "price of the next shape"},
        {"shapeFree", N::Button, 1, "free shape offer (a rewarded advertisement)"},
        {"ballButton", N::Button, 1, "buys a ball"},
        {"ballPrice", N::Text, 1, "price of the next ball"},
        {"ballFree", N::Button, 1, "free ball offer"},
        {"ballFreeCount", N::Text, 1, "advertisements watched toward the free ball (0/1)"},
        {"incomeButton", N::Button, 1, "buys the next income step"},
        {"incomePrice", N::Text, 1, "price of the next income step"},
        {"incomeFree", N::Button, 1, "free income offer"},
        {"nextLevelButton", N::Button, 1, "buys or opens the next level"},
        {"nextLevelPrice", N::Text, 1, "price of the next level"},
        {"previousLevelButton", N::Button, 1, "opens the previous level"},
        {"mapButton", N::Button, 1, "opens the level map"},
        {"achievementsButton", N::Button, 1, "opens the achievements"},
        {"optionsButton", N::Button, 1, "opens the options"},
        {"upgradesButton", N::Button, 1, "slides the upgrade panel in"},
        {"interstitialButton", N::Button, 1, "plays an interstitial advertisement when its timer shows it"},
        {"mapPanel", N::Object, 1, "the level map"},
        {"levelButton", N::Button, 1, "template of a level button (child 5 is its focus circle)"},
        {"mapPlayButton", N::Button, 1, "plays the selected level"},
        {"mapCloseButton", N::Button, 1, "back to the board"},
        {"achievementPanel", N::Object, 1, "the achievement list"},
        {"achievementViewport", N::Object, 1, "the window the achievement rows scroll under"},
        {"achievementContent", N::Object, 1, "parent of the achievement rows"},
        {"achievementRow", N::Object, 1, "template of an achievement row"},
        {"achievementLook", N::Object, 2, "the row's two looks: not yet rewarded, rewarded"},
        {"achievementTitle", N::Text, 2, "title of a look"},
        {"achievementIcon", N::Image, 2, "icon of a look"},
        {"achievementReward", N::Text, 2, "reward of a look"},
        {"achievementClaim", N::Button, 1, "claims the row's reward"},
        {"achievementCloseButton", N::Button, 1, "back to the board"},
        {"achievementMarker", N::Object, 2, "the two claim markers"},
        {"achievementMenuInfo", N::Object, 2, "first picture of a claim marker"},
        {"achievementCupInfo", N::Object, 2, "second picture of a claim marker"},
        {"achievementCup", N::Object, 2, "the two cups that shake while a reward waits"},
        {"upgradePanel", N::Object, 1, "the sliding upgrade panel (a group; its first child is the sheet)"},
        {"upgradeCloseButton", N::Button, 1, "slides the upgrade panel out"},
        {"inheritIncomeButton", N::Button, 1, "buys the next inherited income step"},
        {"inheritIncomePrice", N::Text, 1, "its price"},
        {"inheritIncomeDetail", N::Text, 1, "its level, what it gives and what the next step gives"},
        {"inheritIncomeFree", N::Button, 1, "free inherited income step"},
        {"inheritIncomeFreeIcon", N::Object, 1, "shown while the free step is offered"},
        {"inheritIncomeCooldownIcon", N::Object, 1, "shown while it is not"},
        {"offlineButton", N::Button, 1, "buys the next offline earnings step"},
        {"offlinePrice", N::Text, 1, "its price"},
        {"offlineDetail", N::Text, 1, "its level, what it gives and what the next step gives"},
        {"offlineFree", N::Button, 1, "free offline earnings step"},
        {"offlineFreeIcon", N::Object, 1, "shown while the free step is offered"},
        {"offlineCooldownIcon", N::Object, 1, "shown while it is not"},
        {"ballSpeedRow", N::Object, 1, "the ball speed row (shown only in the game variant that has it)"},
        {"ballSpeedButton", N::Button, 1, "buys the next ball speed step"},
        {"ballSpeedPrice", N::Text, 1, "its price"},
        {"ballSpeedDetail", N::Text, 1, "its level, what it gives and what the next step gives"},
        {"ballSpeedFree", N::Button, 1, "free ball speed step"},
        {"ballSpeedFreeIcon", N::Object, 1, "shown while the free step is offered"},
        {"ballSpeedCooldownIcon", N::Object, 1, "shown while it is not"},
        {"tapSpeedRow", N::Object, 1, "the tap speed row (shown only in the game variant that has it)"},
        {"tapSpeedButton", N::Button, 1, "buys the next tap speed step"},
        {"tapSpeedPrice", N::Text, 1, "its price"},
        {"tapSpeedDetail", N::Text, 1, "its level, what it gives and what the next step gives"},
        {"x2IncomeButton", N::Button, 1, "the rewarded income boost"},
        {"x2SpeedButton", N::Button, 1, "the rewarded speed boost"},
        {"optionsPanel", N::Object, 1, "the options"},
        {"optionsCloseButton", N::Button, 1, "closes the options"},
        {"soundToggle", N::Button, 1, "switches sound effects (its image shows the state)"},
        {"soundHandle", N::Object, 1, "handle of the sound switch"},
        {"musicToggle", N::Button, 1, "switches the music"},
        {"musicHandle", N::Object, 1, "handle of the music switch"},
        {"vibrationToggle", N::Button, 1, "switches vibration"},
        {"vibrationHandle", N::Object, 1, "handle of the vibration switch"},
        {"ratePanel", N::Object, 1, "the rate prompt"},
        {"rateButton", N::Button, 1, "opens the store page"},
        {"rateLaterButton", N::Button, 1, "closes the prompt"},
        {"offlinePanel", N::Object, 1, "the offline earnings prize"},
        {"offlineGold", N::Text, 1, "the prize"},
        {"offlineCollectButton", N::Button, 1, "collects the prize"},
        {"offlineDoubleButton", N::Button, 1, "collects twice the prize"},
        {"keepShapePanel", N::Object, 1, "the keep-shape offer"},
        {"keepShapeImage", N::Image, 1, "the offered shape"},
        {"keepShapeKeepButton", N::Button, 1, "takes the offer"},
        {"keepShapeCloseButton", N::Button, 1, "declines it"},
        {"balloonSpawner", N::Object, 1, "where bonus balloons appear"},
        {"balloon", N::Button, 1, "template of the bonus balloon"},
        {"tutorialPointer", N::Object, 1, "the tutorial's on-screen pointer: child 0 the circle, child 1 the hand"},
        {"tutorialBanner", N::Object, 1, "the tutorial's banner"},
        {"tutorialNumber", N::Text, 1, "the tutorial's step number"},
        {"tutorialInstruction", N::Text, 1, "the tutorial's instruction"},
    };
    // Handing out a reference to the one unchanging vector is what keeps the pointers from Find
    // valid.
    return roles;
}

// Compares the whole name, case included, so "goldtext" does not find "goldText". If a name were
// listed twice, the earlier entry would win.
const HudRoles::Role* HudRoles::Find(std::string_view name) {
    // r has to be a reference into the table; the address of a copy would dangle once the loop
    // moves on.
    for (const Role& r : All())
        if (r.name == name) return &r;
    // An unknown name is an ordinary answer here, and the caller decides what to make of it.
    return nullptr;
}

// Gives the need with its article, ready to stand inside a sentence.
std::string_view HudRoles::NeedName(WidgetNeed need) {
    switch (need) {
        case WidgetNeed::Text:
            return "a text";
        case WidgetNeed::Image:
            return "an image";
        case WidgetNeed::Button:
            return "a button";
        // Object ends up here, and so would a new WidgetNeed value that has no case of its own.
        default:
            return "a widget";
    }
}

}  // namespace rg
