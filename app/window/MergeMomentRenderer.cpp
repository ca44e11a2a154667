/*
 * Draws each showing merge moment from its age alone, keeping no state between frames. The shape's
 * centre and half width are projected to pixels, and nearly every size is a multiple of that half
 * width, with pixel minimums for small tiles. MergeMoments supplies the curves: spread pushes the
 * burst outwards while strength fades it, and the badge has its own scale and alpha. Later draws
 * are meant to cover earlier ones, so the order runs from glow to badge text.
 */
#include "app/window/MergeMomentRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window/MergeMoments.h"
#include "app/window/UiRenderer.h"
#include "platform/camera/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/scene/Transform.h"

namespace rg {

namespace {

constexpr Color kGold{1, 0.8f, 0.25f, 1};
constexpr Color kPale{1, 0.97f, 0.85f, 1};
constexpr int kRays = 12;
constexpr int kStars = 6;
// The badge is never smaller than reads on a small screen, in pixels high.
constexpr float kMinBadgePixels = 30;

// Multiplies the alpha instead of setting it, so a colour that is already translucent keeps its
// proportion.
Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

}  // namespace

void MergeMomentRenderer::Draw(UiRenderer& ui, const Camera& camera, const MergeMoments& moments, int width,
                               int height, double now) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // The camera's own right direction, so that the offset point below lands beside the centre on
    // the screen however the camera is turned.
    const Vector3 right = camera.transform()->rotation() * Vector3::right();
    for (const MergeMoments::Moment& m : moments.showing()) {
        const double age = now - m.started;
        const Vector3 v = camera.WorldToViewportPoint(m.centre);
        // A centre at or before the near plane has no usable projection, so the whole moment is
        // skipped, badge included.
        if (v.z <= camera.nearClipPlane) continue;
        const Vector3 side = camera.WorldToViewportPoint(m.centre + right * m.halfSize);
        // Half the tile on the screen, and its middle.
        const float r = std::max(4.0f, std::fabs(side.x - v.x) * w);
        // Viewport coordinates run from 0 to 1 with y upwards, so no flip is needed here.
        const float x = v.x * w, y = v.y * h;
        const float spread = MergeMoments::BurstSpread(age);
        const float strength = MergeMoments::BurstStrength(age);

        if (strength > 0) {
            // A glow behind everything, then the ring and the rays flying out, and the stars.
            const float glow = r * (1.1f + 0.6f * spread);
            ui.DrawShadow({x - glow, y - glow, 2 * glow, 2 * glow}, glow, r * 0.8f, Faded(kGold, 0.45f * strength));
            const float ring = r * (1.05f + 1.4f * spread);
            UiRenderer::Box circle;
            circle.rect = {x - ring, y - ring, 2 * ring, 2 * ring};
            circle.radius = ring;
            circle.color = Faded(kPale, strength);
            circle.borderColor = Faded(kPale, strength);
            // The ring thins as it widens: for r = 50 the border goes from 11.5 pixels down to the
            // minimum of 2.
            circle.borderWidth = std::max(2.0f, r * 0.2f * (1 - spread) + 1.5f);
            circle.hollow = true;
            ui.DrawBox(circle);
            const float thick = std::max(3.0f, r * 0.22f);
            const float inner = r * (1.0f + 1.2f * spread);
            // Rays start at 0.3 r, peak at 1.2 r when spread is about 0.43, and are back at 0.3 r
            // from about 0.87 on.
            const float length = r * (0.3f + 0.9f * std::sin(Mathf::PI * std::min(1.0f, spread * 1.15f)));
            for (int i = 0; i < kRays; ++i) {
                UiRenderer::Box ray;
                // Each ray is laid out pointing right from the centre, then turned about the
                // centre by its angle; odd rays are shorter and paler.
                ray.rect = {x + inner, y - thick / 2, length * (i % 2 ? 0.7f : 1.0f), thick};
                ray.radius = thick / 2;
                ray.color = Faded(i % 2 ? kPale : kGold, strength);
                // Twelve rays stand 30 degrees apart, so ray 3 starts at 90, and all of them turn
                // 10 degrees more as the burst spreads.
                ray.angle = 360.0f * i / kRays + 10 * spread;
                ray.pivotX = x;
                ray.pivotY = y;
                ui.DrawBox(ray);
            }
            const float star = std::max(10.0f, r * 0.7f) * (1 - 0.3f * spread);
            for (int i = 0; i < kStars; ++i) {
                const float a = (360.0f * i / kStars + 30) * Mathf::Deg2Rad;
                const float out = r * (0.7f + 1.7f * spread);
                const float sx = x + std::cos(a) * out, sy = y + std::sin(a) * out;
                // The pivot is the star's own middle, so it spins in place while moving out;
                // neighbours spin in opposite directions.
                ui.DrawPicture("star", {sx - star / 2, sy - star / 2, star, star}, Faded(kPale, strength),
                               180 * spread * (i % 2 ? 1 : -1), sx, sy);
            }
        }

        // The badge above the shape, kept on the screen.
        const float alpha = MergeMoments::BadgeAlpha(age);
        const float grow = MergeMoments::BadgeScale(age);
        // At age 0 both values are 0, so the badge first appears on a later frame. It is outside
        // the burst's condition because it outlasts the burst, which is gone after 0.75 seconds.
        if (alpha <= 0 || grow <= 0) continue;
        // The growth multiplies the minimum too, so even a badge at its smallest size still pops
        // up from nothing.
        const float bh = std::max(kMinBadgePixels, r * 0.8f) * grow;
        const float bw = bh * 3.3f;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow. In a window 100 wide, a badge 99 wide gives 53.5 for both, and the badge
        // runs off the right edge.
        const float bx = std::clamp(x, bw / 2 + 4, std::max(bw / 2 + 4, w - bw / 2 - 4));
        // Only the top edge is limited, because the badge sits above the shape and rises with the
        // spread.
        const float by = std::min(y + r * 1.45f + r * 0.35f * spread, h - bh / 2 - 4);
        UiRenderer::Box pill;
        pill.rect = {bx - bw / 2, by - bh / 2, bw, bh};
        pill.radius = bh / 2;
        pill.color = Faded({0.98f, 0.62f, 0.1f, 1}, alpha);
        pill.sheen = 0.3f;
        pill.borderWidth = std::max(2.0f, bh * 0.09f);
        pill.borderColor = Faded(kPale, alpha);
        ui.DrawShadow({pill.rect.x, pill.rect.y - bh * 0.12f, bw, bh}, bh / 2, bh * 0.25f, {0, 0, 0, 0.35f * alpha});
        ui.DrawBox(pill);
        ui.DrawPicture("star", {pill.rect.x + bh * 0.12f, by - bh * 0.42f, bh * 0.84f, bh * 0.84f},
                       Faded(kPale, alpha));
        UiRenderer::TextStyle style;
        style.outline = std::max(1.5f, bh * 0.07f);
        // The text box begins where the star ends: at bh = 30 it covers 25.5 to 94.5 of the pill's
        // 99 pixels.
        ui.DrawText("Level " + std::to_string(m.level), {pill.rect.x + bh * 0.85f, pill.rect.y, bw - bh * 1.0f, bh},
                    bh * 0.58f, true, TextAnchor::MiddleCenter, Faded(Color::white(), alpha), style);
    }
}

}  // namespace rg
