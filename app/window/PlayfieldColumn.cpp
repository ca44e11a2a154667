/*
 * Pure arithmetic from a drawable's size to the playfield's rectangle.
 */
#include "app/window/PlayfieldColumn.h"

#include <algorithm>
#include <cmath>

namespace rg {

PlayfieldColumn::Area PlayfieldColumn::Fit(int drawableWidth, int drawableHeight, float designAspect) {
    const int w = std::max(drawableWidth, 1), h = std::max(drawableHeight, 1);
    // Negated so that a NaN aspect also gets the whole drawable.
    if (!(designAspect > 0) || static_cast<float>(w) <= designAspect * static_cast<float>(h)) return {0, 0, w, h};
    // 1920 x 1080 at 9 / 16: 607.5 rounds to 608, x = 656.
    const int column = std::clamp(static_cast<int>(std::lround(designAspect * static_cast<float>(h))), 1, w);
    return {(w - column) / 2, 0, column, h};
}

}  // namespace rg
