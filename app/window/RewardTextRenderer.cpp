/*
 * Gathers the showing payments into groups, projects each group's rising point to pixels and hands
 * its text to the UI renderer, sized by perspective. It keeps no state of its own.
 */
#include "app/window/RewardTextRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/window/RewardTextGroups.h"
#include "app/window/UiRenderer.h"
#include "balls/PrizeCanvasText.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace rg {

namespace {
// The height of a text in world units: a good third of a board cell.
constexpr float kWorldHeight = 0.39f;
}  // namespace

void RewardTextRenderer::Draw(UiRenderer& ui, const Camera& camera, int width, int height) {
    PrizeCanvasText* texts = PrizeCanvasText::Existing();
    if (!texts) return;
    const double now = Time::time();
    const Vector3 up = camera.transform()->rotation() * Vector3::up();
    for (const RewardTextGroups::Group& g : RewardTextGroups::Gather(texts->Showing())) {
        PrizeCanvasText::Entry e = g.first;
        // Only the sum replaces the first payment's amount; its start and place still drive the
        // rise and the fade.
        e.amount = g.amount;
        const Vector3 at = PrizeCanvasText::PositionAt(e, now);
        const Vector3 v = camera.WorldToViewportPoint(at);
        // Points at or before the near plane have no usable projection.
        if (v.z <= camera.nearClipPlane) continue;
        const Vector3 top = camera.WorldToViewportPoint(at + up * kWorldHeight);
        // The projected length of kWorldHeight along the camera's up gives the text height in
        // pixels.
        const float px = std::fabs(top.y - v.y) * static_cast<float>(height);
        const float x = v.x * static_cast<float>(width), y = v.y * static_cast<float>(height);
        Color c = e.color;
        c.a = PrizeCanvasText::AlphaAt(e, now);
        // A dark outline makes the amount read on every shape colour.
        UiRenderer::TextStyle style;
        style.outline = std::max(1.5f, px * 0.09f);
        // The box is centred on the point: at px = 20 it is 160 x 40.
        ui.DrawText(PrizeCanvasText::Text(e), {x - 4 * px, y - px, 8 * px, 2 * px}, px, true, TextAnchor::MiddleCenter,
                    c, style);
    }
}

}  // namespace rg
