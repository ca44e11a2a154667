/*
 * Steps and draws the game for whichever front end owns the GL context. Init makes the renderers,
 * Resize fits the playfield column, and after that each frame is a Step followed by a Draw. Step
 * advances either the advertisement or the engine and then updates the level curtain and the merge
 * effects, which Draw reads. Draw paints from back to front: scene, particles, world canvases,
 * floating effects, widgets, curtain and advertisement.
 */
#include "app/window/GameView.h"

#include <algorithm>
#include <cstdio>

#include "app/window/AdOverlay.h"
#include "app/window/GlApi.h"
#include "app/window/LevelTransition.h"
#include "app/window/MergeMomentRenderer.h"
#include "app/window/MergeMoments.h"
#include "app/window/ParticleRenderer.h"
#include "app/window/RewardTextRenderer.h"
#include "app/window/SceneRenderer.h"
#include "app/window/StbTextRasterizer.h"
#include "app/window/TextAtlas.h"
#include "app/window/UiRenderer.h"
#include "content/GameData.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/WidgetTree.h"

namespace rg {

// The UI renderer is given a bare pointer to the text atlas. Members are destroyed in reverse
// order, so the atlas, declared first, outlives it.
struct GameView::Renderers {
    std::unique_ptr<TextAtlas> texts;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<ParticleRenderer> particles;
    std::unique_ptr<UiRenderer> ui;
    AdOverlay overlay;
    LevelTransition transition;
    MergeMoments merges;
};

namespace {
// The curtain of a new level over the playfield, with its name.
void DrawTransition(const LevelTransition& t, UiRenderer& ui, int width, int height, double now) {
    if (!t.active(now)) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Sizes are laid out for a playfield 1080 wide and scaled from there: at a width of 540, k is
    // 0.5 and the heading's 52 becomes 26 pixels.
    const float k = w / 1080;
    UiRenderer::Box curtainBox;
    curtainBox.rect = {0, 0, w, h};
    curtainBox.color = {0.05f, 0.06f, 0.14f, 0.94f * t.curtain(now)};
    ui.DrawBox(curtainBox);
    const float a = t.title(now);
    // The name grows a little as it comes in.
    const float size = (120 + 20 * t.titleGrowth(now)) * k;
    UiRenderer::TextStyle style;
    style.outline = 5 * k;
    // Around the middle, in units of k, this box spans 90 to 170 and the name's box -100 to 80, so
    // the two lines do not overlap.
    ui.DrawText("New level!", {0, h * 0.5f + 90 * k, w, 80 * k}, 52 * k, true, TextAnchor::MiddleCenter, {1, 1, 1, a},
                style);
    ui.DrawText(t.name(), {0, h * 0.5f - 100 * k, w, 180 * k}, size, true, TextAnchor::MiddleCenter,
                {1.0f, 0.84f, 0.25f, a}, style);
}
}  // namespace

std::vector<IconPainter::ShapeLook> GameView::ShapeLooks(const GameData& data) {
    std::vector<IconPainter::ShapeLook> looks;
    for (const ShapeData& shape : data.shapes.shapes) {
        IconPainter::ShapeLook look{shape.color, shape.accent, ""};
        for (const ElementData& e : shape.elements) {
            // Each element adds one letter in the data's order, and related kinds share a letter:
            // a pin, an exit flap and a corner give "pfc".
            switch (e.kind) {
                case ElementKind::Pin:
                    look.elements += 'p';
                    break;
                case ElementKind::EntryFlap:
                case ElementKind::ExitFlap:
                    look.elements += 'f';
                    break;
                case ElementKind::Corner:
                    look.elements += 'c';
                    break;
                case ElementKind::TriangleRoad:
                case ElementKind::ReverseRoad:
                    look.elements += 'r';
                    break;
            }
        }
        looks.push_back(std::move(look));
    }
    return looks;
}

GameView::GameView() = default;

// Renderers is a complete type only in this source file, so the destructor has to be defined here.
// The GL context must still exist when it runs, unless Close was called before.
GameView::~GameView() {
    Close();
}

bool GameView::Init(const Options& options, std::string& error) {
    _r = std::make_unique<Renderers>();
    _r->texts = std::make_unique<TextAtlas>(std::make_unique<StbTextRasterizer>());
    std::string fontError;
    // A missing font is only logged: the game stays playable without texts, so Init goes on.
    if (!_r->texts->Open(options.regularFont.c_str(), options.boldFont.c_str(), fontError))
        Log::Error("Window: " + fontError + "; texts are not drawn");
    _r->scene = std::make_unique<SceneRenderer>();
    _r->particles = std::make_unique<ParticleRenderer>();
    _r->ui = std::make_unique<UiRenderer>();
    // The chain stops at the first renderer that fails, which leaves its message in error. Close
    // then drops those already made, so a failed Init leaves nothing behind.
    if (!_r->scene->Init(options.stillLayer, error) || !_r->particles->Init(error) ||
        !_r->ui->Init(_r->texts.get(), error)) {
        Close();
        return false;
    }
    _r->ui->SetShapeLooks(options.shapeLooks);
    _r->transition.SetLevelNames(options.levelNames);
    // Resize fits the column with this value, so it has to be called after Init for the option to
    // count.
    _designAspect = options.designAspect;
    return true;
}

void GameView::Close() {
    _r.reset();
}

bool GameView::adShowing() const {
    return _ads && _ads->showing();
}

void GameView::Resize(int drawableWidth, int drawableHeight) {
    // A size of zero or less becomes 1, so the column is not fitted into an empty drawable.
    _drawW = drawableWidth > 0 ? drawableWidth : 1;
    _drawH = drawableHeight > 0 ? drawableHeight : 1;
    _playfield = PlayfieldColumn::Fit(_drawW, _drawH, _designAspect);
    // The game's Screen is the column, not the whole drawable; pointer positions for the game must
    // therefore be relative to the column too.
    Screen::SetSize(_playfield.width, _playfield.height);
}

bool GameView::Step(float dt, const std::function<bool(float)>& beforeGame) {
    if (adShowing()) {
        // The game and its scripts wait behind the advertisement.
        _ads->Advance(dt);
    } else {
        // Stopping here skips the engine step and everything after it, so adCameUp keeps its value
        // from the previous step.
        if (beforeGame && !beforeGame(dt)) return false;
        Engine::Get().Step(dt);
    }
    // A frame of 0.25 s adds only about 0.033 s. This clock also runs on behind an advertisement.
    _calmClock += std::min(dt, 1.0f / 30);
    if (_r) {
        const Scene* active = SceneManager::GetActiveScene();
        _r->transition.Observe(active ? active->buildIndex() : -1, _calmClock);
        _r->merges.Update(Time::time());
    }
    // Asked again after the step, because the game may have opened an advertisement during it.
    // adCameUp is true only for the step in which one appears; the next full step clears it.
    const bool showing = adShowing();
    _adCameUp = showing && !_adWasShowing;
    _adWasShowing = showing;
    return true;
}

void GameView::Draw(double seconds, bool withoutStillLayer) {
    if (!_r) return;
    UiRenderer& ui = *_r->ui;
    // The count starts anew with each drawing, so DrawnLine reports one frame and not a running
    // total.
    ui.ResetDrawCalls();
    Camera* cam = Camera::main();
    Color background = cam ? cam->backgroundColor : Color{0.19f, 0.3f, 0.47f, 1};
    if (withoutStillLayer)
        _r->scene->DrawPlain(cam, background, _playfield, _drawW, _drawH);
    else
        _r->scene->Draw(cam, background, _playfield, _drawW, _drawH);
    gl::Viewport(_playfield.x, _playfield.y, _playfield.width, _playfield.height);
    // The scene goes to the renderer now: a software renderer's threads draw it while the
    // effects and the UI are made (a quarter off a frame there); to a GPU it is a cheap submit.
    gl::Flush();
    if (cam) {
        _r->particles->Draw(*cam);
        ui.DrawWorldCanvases(*cam, _drawH);
    }
    // From here the UI works in the playfield's pixels. The order of the calls is the stacking
    // order: floating effects lie under the widgets, and the curtain covers both.
    ui.BeginScreen(_playfield.width, _playfield.height);
    if (cam) {
        MergeMomentRenderer::Draw(ui, *cam, _r->merges, _playfield.width, _playfield.height, Time::time());
        RewardTextRenderer::Draw(ui, *cam, _playfield.width, _playfield.height);
    }
    ui.DrawWidgets(WidgetTree::Collect());
    DrawTransition(_r->transition, ui, _playfield.width, _playfield.height, _calmClock);
    if (adShowing()) {
        // The advertisement covers the whole drawable.
        ui.Flush();
        // The UI gathered so far is flushed before this change; otherwise it would be drawn with
        // the advertisement's viewport instead of the column's.
        gl::Viewport(0, 0, _drawW, _drawH);
        ui.BeginScreen(_drawW, _drawH);
        _r->overlay.Draw(ui, *_ads, _drawW, _drawH, seconds);
    }
    ui.Flush();
}

int GameView::stillLayerRenderers() const {
    return _r ? _r->scene->lastKept() : 0;
}

bool GameView::AdPointer(Vector2 position, bool down, bool up) {
    if (!adShowing() || !_r) return false;
    // Whether the close control was hit does not matter to the caller: a shown advertisement takes
    // each pointer event, so nothing reaches the game behind it.
    _r->overlay.Pointer(*_ads, position, down, up);
    return true;
}

void GameView::AdCloseKey() {
    if (adShowing() && _r) _r->overlay.CloseKey(*_ads);
}

std::string GameView::DrawnLine() const {
    char line[240];
    std::snprintf(line, sizeof line,
                  "drawn: %d renderers (%d of them from the still layer, drawn %d times) in %d draw calls, %zu "
                  "particles, the UI in %d draw calls, %d x %d pixels",
                  _r ? _r->scene->lastDrawn() : 0, _r ? _r->scene->lastKept() : 0, _r ? _r->scene->layerDrawings() : 0,
                  _r ? _r->scene->lastDrawCalls() : 0, _r ? _r->particles->lastCount() : std::size_t{0},
                  _r ? _r->ui->drawCalls() : 0, _drawW, _drawH);
    return line;
}

}  // namespace rg
