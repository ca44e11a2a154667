#include "balls/PrizeCanvasText.h"

#include <algorithm>

#include "core/GameCurrencyFormatter.h"
#include "core/GameManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/tween/Ease.h"

namespace rg {

void PrizeCanvasText::Show(GameManager* gm, const Component* source, Vector3 at, double val) {
    if (!gm) return;
    PrizeCanvasText* list = Instance();
    const double now = Time::time();
    list->DropExpired(now);
    list->_entries.push_back(
        {at, now, gm->CreditedGold(val), gm->prizeCanvasTextColor, source->gameObject()->GetInstanceID()});
}

const std::vector<PrizeCanvasText::Entry>& PrizeCanvasText::Showing() {
    DropExpired(Time::time());
    return _entries;
}

void PrizeCanvasText::DropExpired(double now) {
    // Entries are in time order; the small tolerance keeps one paid at this very moment.
    const auto live = std::find_if(_entries.begin(), _entries.end(),
                                   [now](const Entry& e) { return now - e.start < kLifeTime - 1e-6; });
    _entries.erase(_entries.begin(), live);
}

Vector3 PrizeCanvasText::PositionAt(const Entry& e, double now) {
    const float t = std::clamp(static_cast<float>(now - e.start) / kRiseTime, 0.0f, 1.0f);
    return {e.at.x, e.at.y + kRise * EvaluateEase(Ease::OutQuad, t), e.at.z};
}

float PrizeCanvasText::AlphaAt(const Entry& e, double now) {
    // The fade stops with the rise: the text holds still for its last 0.2 s.
    const float t = std::clamp(static_cast<float>(now - e.start), 0.0f, kRiseTime) / kFadeTime;
    return e.color.a * (1 - EvaluateEase(Ease::OutQuad, t));
}

std::string PrizeCanvasText::Text(const Entry& e) {
    return GameCurrencyFormatter::GetBaseCash(e.amount);
}

}  // namespace rg
