/*
 * Paints a simulated advertisement over the whole window and turns pointer and key input into
 * attempts to close it. Draw computes the layout afresh from the window size and leaves the close
 * button's rectangle in _close, which Pointer then tests, so a hit is judged against the button as
 * last drawn. _pressed links a press to its release and darkens the button in between. The time
 * left and the decision whether closing is allowed stay with SimulatedAds. Coordinates are pixels
 * with y growing upward.
 */
#include "app/window/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/UiRenderer.h"
#include "platform/ads/SimulatedAds.h"

namespace rg {

namespace {
// Rounds up, so 4.2 shows as 5 and the count reaches 0 only when no time is left; a negative time
// also gives 0.
std::string Seconds(float s) {
    return std::to_string(static_cast<int>(std::ceil(std::max(s, 0.0f))));
}
}  // namespace

void AdOverlay::Draw(UiRenderer& ui, const SimulatedAds& ads, int width, int height, double seconds) {
    if (!ads.showing()) {
        // Drops a press left over from one advertisement, so it cannot pair with a release on the
        // next.
        _pressed = false;
        return;
    }
    // The scale k below is the geometric mean of both ratios: 540 x 960 gives 0.5, and 1920 x 1080
    // gives 1 just as 1080 x 1920 does.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Laid out on the same 1080 x 1920 reference as the HUD.
    const float k = std::sqrt((w / 1080) * (h / 1920));
    const bool rewarded = ads.current() == AdKind::Rewarded;
    const float total = rewarded ? ads.policy().rewardedSeconds : ads.policy().interstitialSeconds;
    const float remaining = ads.remaining();
    const float t = static_cast<float>(seconds);

    UiRenderer::Box backdrop;
    backdrop.rect = {0, 0, w, h};
    backdrop.color = {0.035f, 0.04f, 0.075f, 0.97f};
    ui.DrawBox(backdrop);

    // The marking: a yellow band across the top.
    UiRenderer::Box band;
    band.rect = {0, h - 150 * k, w, 150 * k};
    band.color = {1.0f, 0.8f, 0.16f, 1};
    ui.DrawBox(band);
    ui.DrawText("SAMPLE ADVERTISEMENT", {40 * k, h - 150 * k, w - 200 * k, 150 * k}, 54 * k, true,
                TextAnchor::MiddleLeft, {0.1f, 0.08f, 0.02f, 1}, false);
    ui.DrawText("Simulated: no network, nothing is tracked", {0, h - 230 * k, w, 70 * k}, 34 * k, false,
                TextAnchor::MiddleCenter, {0.7f, 0.72f, 0.8f, 1});

    // The "product": a card with a slowly shifting colour and a bouncing ball.
    Rect card{90 * k, h * 0.5f - 520 * k, w - 180 * k, 980 * k};
    ui.DrawShadow({card.x, card.y - 14 * k, card.width, card.height}, 56 * k, 30 * k, {0, 0, 0, 0.5f});
    UiRenderer::Box cardBox;
    cardBox.rect = card;
    cardBox.radius = 56 * k;
    float hue = 0.5f + 0.5f * std::sin(t * 0.6f);
    cardBox.color = {0.25f + 0.35f * hue, 0.35f, 0.75f - 0.3f * hue, 1};
    cardBox.sheen = 0.25f;
    ui.DrawBox(cardBox);
    // Runs between 0 and 1, so the ball's lower edge moves from 520 to 720 units above the card's
    // bottom and clears the floor, whose top is at 516.
    float bounce = std::fabs(std::sin(t * 3.0f));
    UiRenderer::Box ball;
    float r = 80 * k;
    ball.rect = {card.center().x - r, card.y + 520 * k + bounce * 200 * k, 2 * r, 2 * r};
    ball.radius = r;
    ball.color = {1.0f, 0.84f, 0.3f, 1};
    ball.sheen = 0.35f;
    ui.DrawBox(ball);
    UiRenderer::Box floor;
    floor.rect = {card.center().x - 220 * k, card.y + 500 * k, 440 * k, 16 * k};
    floor.radius = 8 * k;
    floor.color = {1, 1, 1, 0.35f};
    ui.DrawBox(floor);
    ui.DrawText("Your game here!", {card.x, card.y + 300 * k, card.width, 120 * k}, 76 * k, true,
                TextAnchor::MiddleCenter, {1, 1, 1, 1});
    ui.DrawText("This space shows a sample advertisement", {card.x, card.y + 200 * k, card.width, 80 * k}, 36 * k,
                false, TextAnchor::MiddleCenter, {1, 1, 1, 0.85f});

    // Countdown: a ring that empties with the advertisement's time.
    float ringR = 90 * k;
    Rect ringRect{w * 0.5f - ringR, card.y - 300 * k, 2 * ringR, 2 * ringR};
    UiRenderer::Box ringBack;
    ringBack.rect = ringRect;
    ringBack.radius = ringR;
    ringBack.color = {1, 1, 1, 0.12f};
    ui.DrawBox(ringBack);
    UiRenderer::Box ring = ringBack;
    ring.color = {1.0f, 0.8f, 0.16f, 1};
    ring.fillMethod = 3;
    // With 2 of 5 seconds left the fill is 0.4; a total of 0 gives an empty ring instead of a
    // division by zero.
    ring.fillAmount = total > 0 ? std::clamp(remaining / total, 0.0f, 1.0f) : 0;
    ui.DrawBox(ring);
    // Covers the middle of the filled disc in the backdrop's colour, leaving a rim 16 units wide;
    // it has to follow the ring and precede the number.
    UiRenderer::Box hole = ringBack;
    float inset = 16 * k;
    hole.rect = {ringRect.x + inset, ringRect.y + inset, ringRect.width - 2 * inset, ringRect.height - 2 * inset};
    hole.radius = ringR - inset;
    hole.color = {0.035f, 0.04f, 0.075f, 1};
    ui.DrawBox(hole);
    ui.DrawText(Seconds(remaining), ringRect, 70 * k, true, TextAnchor::MiddleCenter, {1, 1, 1, 1});
    std::string caption = rewarded ? "Reward in " + Seconds(remaining) + " s" : "Ends in " + Seconds(remaining) + " s";
    ui.DrawText(caption, {0, ringRect.y - 110 * k, w, 90 * k}, 44 * k, false, TextAnchor::MiddleCenter,
                {0.85f, 0.87f, 0.95f, 1});

    // The close control, upper right below the band.
    const bool closable = ads.canClose();
    _close = {w - 330 * k, h - 360 * k, 290 * k, 110 * k};
    UiRenderer::Box close;
    close.rect = _close;
    close.radius = 55 * k;
    close.sheen = 0.1f;
    close.color = closable ? (_pressed ? Color{0.7f, 0.7f, 0.74f, 1} : Color{0.93f, 0.93f, 0.96f, 1})
                           : Color{0.35f, 0.36f, 0.42f, 0.8f};
    ui.DrawBox(close);
    std::string label = closable ? "\u2715 Close" : "Close in " + Seconds(ads.closableIn());
    ui.DrawText(label, _close, 40 * k, true, TextAnchor::MiddleCenter,
                closable ? Color{0.1f, 0.1f, 0.14f, 1} : Color{0.8f, 0.8f, 0.85f, 1}, false);
    if (rewarded && closable && remaining > 0)
        ui.DrawText("closing now gives no reward",
                    {_close.x - 200 * k, _close.y - 70 * k, _close.width + 200 * k, 60 * k}, 30 * k, false,
                    TextAnchor::MiddleRight, {0.75f, 0.76f, 0.82f, 1});
}

bool AdOverlay::Pointer(SimulatedAds& ads, Vector2 position, bool down, bool up) {
    if (!ads.showing()) {
        _pressed = false;
        return false;
    }
    // A press outside the button clears the flag, and a release counts when both ends lie inside,
    // so sliding off before letting go cancels the click.
    if (down) _pressed = _close.Contains(position);
    if (!up) return false;
    bool hit = _pressed && _close.Contains(position);
    _pressed = false;
    return hit && ads.Close();
}

bool AdOverlay::CloseKey(SimulatedAds& ads) {
    return ads.showing() && ads.Close();
}

}  // namespace rg
