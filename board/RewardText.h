#pragma once

#include <string>

#include "platform/math/Vector3.h"

namespace rg {

class GameObject;
class GameManager;

// The floating "$" text of a hit: rises 0.9 above the element in 0.9 s while it fades, then
// goes away.
class RewardText {
public:
    // Shows the text for a hit worth `val` at `at` (world); the copy of `canvasTemplate` is
    // put under the game manager's object. Returns the copy, or nullptr without a template.
    static GameObject* Show(GameManager* gm, const GameObject* canvasTemplate, Vector3 at, double val);
    // "$" followed by the bonus-adjusted value with two decimals ("$3.00").
    static std::string Format(double extraGold, double val);
};

}  // namespace rg
