#include "board/ObjectManager.h"

#include <string>

#include "core/GameManager.h"
#include "platform/ui/Text.h"

namespace rg {

void ObjectManager::Awake() {
    _gameManager = GameManager::Instance();
}

// The level label on the piece.
void ObjectManager::Start() {
    if (Text* label = GetComponentInChildren<Text>()) label->SetText(std::to_string(level));
}

}  // namespace rg
