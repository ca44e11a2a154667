#include "platform/ui/Image.h"

namespace rg {

void Image::SetFillAmount(float amount) {
    // NaN fails both comparisons and would survive a plain clamp.
    if (!(amount > 0)) amount = 0;
    if (amount > 1) amount = 1;
    _fillAmount = amount;
}

}  // namespace rg
