/*
 * Writes the shape's level on its label once at start, and shows hit rewards at the shape's x and
 * y, with z fixed at -0.5.
 */
#include "board/ObjectManager.h"

#include <string>

#include "balls/PrizeCanvasText.h"
#include "core/GameManager.h"
#include "platform/ui/Text.h"

namespace rg {

void ObjectManager::Awake() {
    _gameManager = GameManager::Instance();
}

void ObjectManager::Start() {
    if (Text* label = GetComponentInChildren<Text>()) label->SetText(std::to_string(level));
}

void ObjectManager::ShowRewardText(double val) {
    const Vector3 at = transform()->position();
    PrizeCanvasText::Show(_gameManager.get(), this, {at.x, at.y, -0.5f}, val);
}

}  // namespace rg
