#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/GlProgram.h"
#include "app/window/IconPainter.h"
#include "app/window/TextCache.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetTree.h"

namespace rg {

class Camera;
class Image;

// Draws flat UI in a 2D "root space": rounded rectangles with soft edges, fills, shadows and
// texts. On the screen the root space is pixels with the origin at the lower left; for a
// world canvas it is the canvas object's local units, turned to face the camera.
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

    bool Init(TextCache* texts, std::string& error);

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
    // A text inside a rectangle; fontSize in root units.
    void DrawText(const std::string& text, Rect rect, float fontSize, bool bold, TextAnchor anchor, Color color,
                  bool shadow = true);
    // A sprite's painted picture, square and centred in the rectangle, tinted by the colour and
    // turned by angle degrees about the pivot; nothing for a sprite without a picture.
    void DrawPicture(const std::string& sprite, Rect rect, Color color, float angle = 0, float pivotX = 0,
                     float pivotY = 0);
    // The shape levels' looks for their pictures ("shape1" ...).
    void SetShapeLooks(std::vector<IconPainter::ShapeLook> shapes) { _icons.SetShapes(std::move(shapes)); }
    // Pixels per root unit (1 on the screen).
    float pixelsPerUnit() const { return _pixelsPerUnit; }

private:
    void SetMatrix(const Matrix4x4& m);
    void DrawQuad(Rect quad);
    void DrawEntry(const WidgetEntry& e, float rootScale);

    GlProgram _program;
    GLuint _vao = 0, _vbo = 0;
    TextCache* _texts = nullptr;
    IconPainter _icons;
    // The pictures made so far, by sprite and pixel size.
    std::unordered_map<std::string, GLuint> _pictures;
    float _pixelsPerUnit = 1;
    // Per-frame button looks: the tint and whether the button is greyed out.
    struct Look {
        Color tint;
        bool disabled;
    };
    std::unordered_map<const Image*, Look> _looks;
    std::vector<const GameObject*> _disabledButtons;
    GLint _uMatrix = -1, _uQuad = -1, _uShape = -1, _uRadius = -1, _uColor = -1, _uMode = -1, _uSoft = -1, _uFill = -1,
          _uSheen = -1, _uBorder = -1, _uBorderColor = -1, _uHollow = -1, _uRotate = -1, _uTex = -1;
};

}  // namespace rg
