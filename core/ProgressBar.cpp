/*
 * Recomputes the fill fraction and color every frame, so other code only has to set the fields.
 */
#include "core/ProgressBar.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"

namespace rg {

void ProgressBar::Update() {
    GetCurrentFill();
}

void ProgressBar::GetCurrentFill() {
    float amount = 0;
    // Equal bounds would divide by zero; the flag limits the error to one log entry.
    if (maximum != minimum) {
        amount = static_cast<float>(current - minimum) / static_cast<float>(maximum - minimum);
    } else if (!_reportedEmptyRange) {
        _reportedEmptyRange = true;
        Log::Error("ProgressBar: minimum and maximum are both " + std::to_string(minimum) + "; the bar stays empty.");
    }
    if (mask) mask->SetFillAmount(amount);
    if (fill) fill->SetColor(color);
}

}  // namespace rg
