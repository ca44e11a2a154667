/*
 * Applies the game's reward colour once, when the text's component starts.
 */
#include "balls/PrizeCanvasText.h"

#include "core/GameManager.h"
#include "platform/ui/Text.h"

namespace rg {

void PrizeCanvasText::Start() {
    if (prizeCanvasText) prizeCanvasText->SetColor(GameManager::Instance()->prizeCanvasTextColor);
}

}  // namespace rg
