#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/window/IconPainter.h"
#include "app/window/PlayfieldColumn.h"
#include "platform/math/Vector2.h"

namespace rg {

struct GameData;
class SimulatedAds;
class SceneRenderer;
class ParticleRenderer;
class UiRenderer;

// What the desktop window and the browser page both do with a GL context: draw the game
// (the 3D scene, its effects, the floating rewards, the widget tree and, over all of it, a
// shown advertisement) and step it (the game, or only the advertisement's countdown while one
// is on screen). The front ends around it own the context, the events and the clock.
class GameView {
public:
    struct Options {
        std::string regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        // The shape levels' looks, for the HUD's pictures of them.
        std::vector<IconPainter::ShapeLook> shapeLooks;
        // The playfield's width / height; a wider drawable shows it in a centred column.
        float designAspect = 9.0f / 16;
        // The levels' names by level (the first is level 1), for the curtain of a new level.
        std::vector<std::string> levelNames;
        // The scene's renderers that keep still are drawn once into a layer and shown from it
        // (SceneRenderer): for a software renderer, which sets up every triangle on the CPU.
        bool stillLayer = false;
    };

    GameView();
    ~GameView();
    GameView(const GameView&) = delete;
    GameView& operator=(const GameView&) = delete;

    // The shape levels' colours and elements, for the HUD's pictures of them.
    static std::vector<IconPainter::ShapeLook> ShapeLooks(const GameData& data);

    // Makes the renderers in the current GL context; false with a message.
    bool Init(const Options& options, std::string& error);
    // Lets go of the GL objects while the context still exists.
    void Close();

    // The advertising service whose advertisements are shown over the game (not owned).
    void SetAds(SimulatedAds* ads) { _ads = ads; }
    bool adShowing() const;

    // The drawable's size changed: the playfield column is fitted again and becomes the
    // game's Screen.
    void Resize(int drawableWidth, int drawableHeight);
    const PlayfieldColumn::Area& playfield() const { return _playfield; }
    int drawableWidth() const { return _drawW; }
    int drawableHeight() const { return _drawH; }

    // One frame of `dt` seconds: while an advertisement is on screen only its countdown runs;
    // otherwise `beforeGame` (automation, false to stop) and then the game's step. False
    // when the game is to stop; adCameUp tells that an advertisement has just covered the game,
    // so that the front end lets go of whatever the player held.
    bool Step(float dt, const std::function<bool(float)>& beforeGame);
    bool adCameUp() const { return _adCameUp; }

    // Draws into the current drawable; `seconds` of frame time since the start drive the
    // advertisement's countdown look. With withoutStillLayer the scene is drawn without its
    // still layer (which keeps what it holds): the same picture, to check the layer against.
    void Draw(double seconds, bool withoutStillLayer = false);
    // How many renderers the last drawing took from the still layer.
    int stillLayerRenderers() const;

    // A pointer event in drawable pixels while an advertisement is shown; true when it took it.
    bool AdPointer(Vector2 position, bool down, bool up);
    // Esc while an advertisement is shown.
    void AdCloseKey();

    // The figures of the last frame drawn, for benchmarks: "drawn: N renderers in N draw
    // calls, N particles, the UI in N draw calls, W x H pixels".
    std::string DrawnLine() const;

private:
    struct Renderers;
    std::unique_ptr<Renderers> _r;
    SimulatedAds* _ads = nullptr;
    bool _adWasShowing = false;
    bool _adCameUp = false;
    float _designAspect = 9.0f / 16;
    // Frame time with each frame cut to a thirtieth of a second: a level's slow loading frames
    // do not eat its curtain.
    double _calmClock = 0;
    int _drawW = 1, _drawH = 1;
    PlayfieldColumn::Area _playfield;
};

}  // namespace rg
