#include "app/BotChaos.h"

#include <cstdio>

#include "app/BotHand.h"
#include "app/WidgetPath.h"
#include "core/StoredKeys.h"
#include "platform/ads/Ads.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/camera/Screen.h"
#include "platform/core/DateTime.h"
#include "platform/scene/SceneQuery.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace rg {

namespace {
// Frames of a gesture of the hand: a click or a key, and a drag of BotHand::kDragSeconds.
constexpr int kTapFrames = 2;
constexpr int kDragFrames = 2 + 15;

std::string Fraction(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", v);
    return text;
}

// A screen point as a script writes it: fractions from the top left.
std::string Point(Vector2 p) {
    return Fraction(p.x / Screen::width()) + " " + Fraction(1 - p.y / Screen::height());
}

}  // namespace

void BotChaos::Record(const std::string& line, int frames) {
    const long long now = Time::frameCount() + 1;  // the input starts with the coming frame
    if (now > _freeFrom) _lines.push_back("frames " + std::to_string(now - _freeFrom));
    _lines.push_back(line);
    _freeFrom = now + frames;
}

std::string BotChaos::ReplayScript() const {
    std::string script;
    for (const std::string& line : _lines) script += line + "\n";
    return script;
}

BotMove BotChaos::Decide(BotHand& hand) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    auto anywhere = [&] { return Vector2{static_cast<float>(Uniform(0, w)), static_cast<float>(Uniform(0, h))}; };
    const int roll = Below(100);
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial) && Below(10) < 7) {
        // The guide's gestures are the tutorial's; a replay records them as the hand makes them.
        const BotMove move = _guide.Decide(hand);
        if (hand.busy()) Record("# the tutorial's step (" + std::string(Bot::MoveName(move)) + ")", 0);
        return move;
    }
    if (roll < 35) {
        // Any shown button, whatever covers it: the press lands where the button is.
        std::vector<Button*> shown;
        for (Button* b : FindObjectsOfType<Button>())
            if (b->isActiveAndEnabled() && !b->destroyPending() && b->gameObject()->GetComponent<RectTransform>())
                shown.push_back(b);
        if (!shown.empty()) {
            Button* b = shown[static_cast<std::size_t>(Below(static_cast<int>(shown.size())))];
            const Vector2 at = b->gameObject()->GetComponent<RectTransform>()->GetScreenRect().center();
            if (hand.Tap(at)) Record("tap " + Point(at) + "  # " + WidgetPath::Of(b->gameObject()), kTapFrames);
            return BotMove::Random;
        }
    }
    if (roll < 55) {
        const Vector2 at = anywhere();
        if (hand.Tap(at)) Record("tap " + Point(at), kTapFrames);
    } else if (roll < 80) {
        const Vector2 from = anywhere(), to = anywhere();
        if (hand.DragPixels(from, to))
            Record("drag " + Point(from) + " " + Point(to) + " " + Fraction(BotHand::kDragSeconds), kDragFrames);
    } else if (roll < 90) {
        static const KeyCode keys[] = {KeyCode::Escape, KeyCode::Space,  KeyCode::Alpha1, KeyCode::Alpha2,
                                       KeyCode::Alpha3, KeyCode::Alpha5, KeyCode::Alpha9};
        const KeyCode key = keys[Below(static_cast<int>(std::size(keys)))];
        if (hand.Key(key)) Record("key " + KeyCodeName(key), kTapFrames);
    } else if (roll < 95) {
        if (auto* ads = dynamic_cast<SimulatedAds*>(&Ads::Get())) {
            SimulatedAds::Policy p = ads->policy();
            const int kind = Below(3);
            p.showInterstitials = kind != 1;
            p.rewardsEarned = kind != 2;
            ads->SetPolicy(p);
            // Scripts choose the advertisements once, with --ads: a replay keeps its own.
            Record(std::string("# advertisements now ") + (kind == 0   ? "shown"
                                                           : kind == 1 ? "skipped"
                                                                       : "declined"),
                   0);
        }
    } else {
        // The calendar clock jumps from 3 hours back to 30 hours forward.
        const DateTime moment = DateTime::Now().AddSeconds(static_cast<std::int64_t>(Uniform(-3 * 3600, 30 * 3600)));
        DateTime::SetNowOverride(moment);
        Record("now " + moment.ToString(), 0);
    }
    return BotMove::Random;
}

}  // namespace rg
