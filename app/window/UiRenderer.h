#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/GlProgram.h"
#include "app/window/IconPainter.h"
#include "app/window/ImageAtlas.h"
#include "app/window/TextAtlas.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetTree.h"

namespace rg {

class Camera;
class Image;

// Draws flat UI in a 2D "root space": rounded rectangles with soft edges, fills, shadows,
// painted pictures and texts. On the screen the root space is pixels with the origin at the
// lower left; for a world canvas it is the canvas object's local units, turned to face the
// camera. Everything is gathered into one vertex batch over two atlases (the glyphs and the
// pictures) and drawn with one call, until the matrix changes, an atlas fills up or Flush.
class UiRenderer {
public:
    // A rounded rectangle.
    struct Box {
        Rect rect;
        float radius = 0;
        Color color = Color::white();
        // Lightens the top and darkens the bottom by this fraction (a soft bulge).
        float sheen = 0;
        float borderWidth = 0;
        Color borderColor = Color::clear();
        // Only the border is drawn (an outline in the colour's alpha).
        bool hollow = false;
        // Image fills: 0 none, 1 horizontal, 2 vertical, 3 radial (clockwise from the top).
        int fillMethod = 0;
        float fillAmount = 1;
        int fillOrigin = 0;
        // Rotation in degrees about the pivot (root units), counter-clockwise.
        float angle = 0;
        float pivotX = 0, pivotY = 0;
    };

    // How an image's sprite looks: its corner radius in canvas units, or a pill / circle.
    struct SpriteStyle {
        float radius = 0;
        bool round = false;  // radius is half the shorter side
        bool shadow = false;
        float sheen = 0;
        // An outline of this width (canvas units) with nothing inside.
        float outline = 0;
    };
    static SpriteStyle StyleOf(const std::string& sprite);

    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The texts' atlas is the caller's (it outlives the renderer).
    bool Init(TextAtlas* texts, std::string& error);

    // Screen space: the drawable's pixels.
    void BeginScreen(int width, int height);
    // The overlay canvases' widgets in draw order.
    void DrawWidgets(const std::vector<WidgetEntry>& widgets);
    // Every shown world canvas, far ones first, with depth testing against the scene.
    void DrawWorldCanvases(const Camera& camera, int screenHeight);

    void DrawBox(const Box& box);
    // A blurred rectangle under a panel. Nothing is drawn inside hidden (root units), a part
    // that what comes next covers entirely.
    void DrawShadow(Rect rect, float radius, float blur, Color color, Rect hidden = {});
    // How a text stands off what lies behind it: a soft drop shadow (light texts only), or
    // an outline of that many root units all round in the outline colour.
    struct TextStyle {
        bool shadow = true;
        float outline = 0;
        Color outlineColor{0.04f, 0.03f, 0.08f, 0.9f};
    };
    // A text inside a rectangle; fontSize in root units.
    void DrawText(const std::string& text, Rect rect, float fontSize, bool bold, TextAnchor anchor, Color color,
                  bool shadow = true);
    void DrawText(const std::string& text, Rect rect, float fontSize, bool bold, TextAnchor anchor, Color color,
                  const TextStyle& style);
    // A sprite's painted picture, square and centred in the rectangle, tinted by the colour and
    // turned by angle degrees about the pivot; nothing for a sprite without a picture.
    void DrawPicture(const std::string& sprite, Rect rect, Color color, float angle = 0, float pivotX = 0,
                     float pivotY = 0);
    // The shape levels' looks for their pictures ("shape1" ...).
    void SetShapeLooks(std::vector<IconPainter::ShapeLook> shapes) { _icons.SetShapes(std::move(shapes)); }
    // Pixels per root unit (1 on the screen).
    float pixelsPerUnit() const { return _pixelsPerUnit; }
    // Draws what is batched so far.
    void Flush();
    // Draw calls since the last BeginScreen that started a frame (ResetDrawCalls).
    int drawCalls() const { return _drawCalls; }
    void ResetDrawCalls() { _drawCalls = 0; }

private:
    // One corner of a batched quad: where it goes, the rectangle it shapes (relative position,
    // half size, corner radius, softness), its colours, how it is drawn (mode: 0 rounded
    // rectangle, 1 glyph, 2 blurred shadow, 3 picture; border width, sheen, hollow), its fill
    // (method, amount, origin) and its atlas point in pixels.
    struct Vertex {
        float pos[3];
        float local[2];
        float shape[4];
        float color[4];
        float borderColor[4];
        float params[4];
        float fill[4];
        float uv[2];
    };
    // What a quad's corners share.
    struct QuadLook {
        float mode = 0;
        float centreX = 0, centreY = 0, halfW = 0, halfH = 0, radius = 0, soft = 0;
        Color color, borderColor = Color::clear();
        float borderWidth = 0, sheen = 0, hollow = 0;
        float fillMethod = 0, fillAmount = 1, fillOrigin = 0;
        // The atlas rectangle (pixels, top-left origin) stretched over the quad.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        // Rotation in radians about the pivot.
        float angle = 0, pivotX = 0, pivotY = 0;
    };
    // The box with the part `core` (root units, inside it) in a colour of its own.
    void DrawBox(const Box& box, Rect core, Color coreColor);
    void SetMatrix(const Matrix4x4& m);
    void AddQuad(Rect quad, const QuadLook& look);
    void Upload(ImageAtlas& atlas, GLuint texture);
    void DrawEntry(const WidgetEntry& e, float rootScale);
    // Whether the object is a disabled button's or lies under one.
    bool UnderDisabledButton(const GameObject* o) const;

    GlProgram _program;
    GLuint _vao = 0, _vbo = 0, _ebo = 0;
    GLuint _textTexture = 0, _pictureTexture = 0;
    TextAtlas* _texts = nullptr;
    TextAtlas::Layout _layout;
    IconPainter _icons;
    ImageAtlas _pictureAtlas{4, 512, 2048};
    // The pictures painted so far, by sprite and pixel size, and where they are in the atlas.
    std::unordered_map<std::string, ImageAtlas::Place> _pictures;
    std::vector<Vertex> _vertices;
    std::size_t _bufferCapacity = 0;
    int _drawCalls = 0;
    float _pixelsPerUnit = 1;
    // While world canvases are drawn: the one being drawn stands in the world by this matrix,
    // applied to its corners here, so that every canvas goes in one batch.
    const Matrix4x4* _placement = nullptr;
    // Per-frame button looks: the tint and whether the button is greyed out.
    struct Look {
        Color tint;
        bool disabled;
    };
    std::unordered_map<const Image*, Look> _looks;
    std::vector<const GameObject*> _disabledButtons;
    GLint _uMatrix = -1;
};

}  // namespace rg
