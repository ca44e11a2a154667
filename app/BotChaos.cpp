#include "app/BotChaos.h"

#include <cstdio>

#include "app/BotHand.h"
#include "app/HeadlessRunner.h"
#include "app/WidgetPath.h"
#include "core/StoredKeys.h"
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
    // Up to the frame that ran last.
    const long long after = Time::frameCount() + 1;
    if (after > _freeFrom) script += "frames " + std::to_string(after - _freeFrom) + "\n";
    return script;
}

BotMove BotChaos::Decide(BotHand& hand) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    auto anywhere = [&] { return Vector2{static_cast<float>(Uniform(0, w)), static_cast<float>(Uniform(0, h))}; };
    const int roll = Below(100);
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial) && Below(10) < 7) {
        // The guide's gestures are the tutorial's; the replay has them as the hand makes them.
        const BotMove move = _guide.Decide(hand);
        const std::string step = "  # the tutorial's step (" + std::string(Bot::MoveName(move)) + ")";
        if (hand.dragging())
            Record("drag " + Point(hand.from()) + " " + Point(hand.to()) + " " + Fraction(BotHand::kDragSeconds) + step,
                   kDragFrames);
        else if (hand.pointing())
            Record("tap " + Point(hand.from()) + step, kTapFrames);
        return move;
    }
    if (roll < 35) {
        // Any shown button on the screen, whatever covers it: the press lands where the button is.
        std::vector<std::pair<Button*, Vector2>> shown;
        for (Button* b : FindObjectsOfType<Button>())
            if (const auto* rect = b->gameObject()->GetComponent<RectTransform>();
                rect && b->isActiveAndEnabled() && !b->destroyPending()) {
                const Vector2 at = rect->GetScreenRect().center();
                if (at.x >= 0 && at.x <= w && at.y >= 0 && at.y <= h) shown.emplace_back(b, at);
            }
        if (!shown.empty()) {
            const auto& [b, at] = shown[static_cast<std::size_t>(Below(static_cast<int>(shown.size())))];
            if (hand.Tap(at)) Record("tap " + Point(at) + "  # " + WidgetPath::Of(b->gameObject()), kTapFrames);
            return BotMove::Random;
        }
    }
    if (roll < 55) {
        const Vector2 at = anywhere();
        if (hand.Tap(at)) Record("tap " + Point(at), kTapFrames);
    } else if (roll < 78) {
        const Vector2 from = anywhere(), to = anywhere();
        if (hand.DragPixels(from, to))
            Record("drag " + Point(from) + " " + Point(to) + " " + Fraction(BotHand::kDragSeconds), kDragFrames);
    } else if (roll < 87) {
        static const KeyCode keys[] = {KeyCode::Escape, KeyCode::Space,  KeyCode::Alpha1, KeyCode::Alpha2,
                                       KeyCode::Alpha3, KeyCode::Alpha5, KeyCode::Alpha9};
        const KeyCode key = keys[Below(static_cast<int>(std::size(keys)))];
        if (hand.Key(key)) Record("key " + KeyCodeName(key), kTapFrames);
    } else if (roll < 91) {
        static const char* const kPolicies[] = {"shown", "skipped", "declined"};
        const char* policy = kPolicies[Below(3)];
        HeadlessRunner::SetAdsPolicy(policy);
        Record(std::string("ads ") + policy, 0);
    } else if (roll < 95) {
        // The calendar clock jumps from 3 hours back to 30 hours forward.
        const DateTime moment = DateTime::Now().AddSeconds(static_cast<std::int64_t>(Uniform(-3 * 3600, 30 * 3600)));
        DateTime::SetNowOverride(moment);
        Record("now " + moment.ToString(), 0);
    } else if (roll < 98) {
        // The screen takes another size, as a resized window or a turned phone gives it.
        const int width = 320 + Below(2081), height = 320 + Below(2081);
        Screen::SetSize(width, height);
        Record("window-size " + std::to_string(width) + " " + std::to_string(height), 0);
    } else {
        // The player quits and opens the game again: the frames of the new process count
        // from its loading frame.
        Record("restart", 0);
        _freeFrom = 1;
        return BotMove::Restart;
    }
    return BotMove::Random;
}

}  // namespace rg
