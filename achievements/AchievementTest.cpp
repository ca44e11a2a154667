/*
 * Shows the largest float at start, then the gold value each time V or B changes it; nothing is
 * shown while cashText is unset.
 */
#include "achievements/AchievementTest.h"

#include <limits>

#include "core/GameCurrencyFormatter.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace rg {

void AchievementTest::Start() {
    maxFloat = std::numeric_limits<float>::max();
    Show(maxFloat);
}

void AchievementTest::Update() {
    if (Input::GetKeyDown(KeyCode::V)) {
        gold = maxFloat * 4;  // overflows to infinity on purpose
        Show(gold);
    }
    if (Input::GetKeyDown(KeyCode::B)) {
        // Infinity less the largest float is still infinity, so B after V leaves gold unchanged.
        // Without V, 0 turns into the negative largest float, then negative infinity.
        gold = gold - maxFloat;
        Show(gold);
    }
}

void AchievementTest::Show(float value) {
    if (Text* t = cashText.get()) t->SetText(GameCurrencyFormatter::DefaultFloatText(value));
}

}  // namespace rg
