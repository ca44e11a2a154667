/*
 * Turns widgets into textured or shaded quads, all through one shader program whose uMode picks
 * what a quad shows. Init has to succeed first; on the screen BeginScreen then sets the GL state
 * and the matrix for DrawWidgets, while DrawWorldCanvases sets up its own. Both hand each widget
 * to DrawEntry, which sends an image to DrawPicture or to DrawShadow and DrawBox, and a text to
 * DrawText. _pixelsPerUnit is shared by them all and must match the current matrix, since margins,
 * texture sizes and shadow offsets are derived from it. DrawWidgets also rebuilds the button looks
 * that DrawEntry reads.
 */
#include "app/window/UiRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneQuery.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rg {

namespace {

// vLocal is taken before the rotation, so the fragment shader works on an upright rectangle
// whatever the angle. vUV flips v because the first row of the textures is their top, while y
// grows upwards in root space.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uMatrix;
uniform vec4 uQuad;    // the drawn quad: x, y, width, height in root units
uniform vec4 uShape;   // the rectangle: centre x, y and half size
uniform vec3 uRotate;  // pivot x, y and angle in radians
out vec2 vLocal;
out vec2 vUV;
void main() {
    vec2 p = uQuad.xy + aCorner * uQuad.zw;
    vLocal = p - uShape.xy;
    vUV = vec2(aCorner.x, 1.0 - aCorner.y);
    vec2 d = p - uRotate.xy;
    float c = cos(uRotate.z), s = sin(uRotate.z);
    p = uRotate.xy + vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    gl_Position = uMatrix * vec4(p, 0.0, 1.0);
}
)";

// roundRect gives the signed distance to the edge, negative inside. With half size 50 x 20 and
// radius 10, the point (50, 0) gives q = (10, -10) and 10 + 0 - 10 = 0, just on the edge, where
// alpha is 0.5. The border lies inside the rectangle, from the edge to uBorder deep. For a radial
// fill t runs clockwise from the top, and each step of the origin moves its start on by a quarter
// turn. Modes 1 and 3 return early, so they ignore the shape, fill and border uniforms.
const char* kFragment = R"(#version 330 core
in vec2 vLocal;
in vec2 vUV;
uniform vec4 uShape;
uniform float uRadius;
uniform vec4 uColor;
uniform int uMode;       // 0 rounded rectangle, 1 text coverage, 2 blurred shadow, 3 picture
uniform float uSoft;
uniform vec3 uFill;      // method (0 none, 1 horizontal, 2 vertical, 3 radial), amount, origin
uniform float uSheen;
uniform float uBorder;
uniform vec4 uBorderColor;
uniform float uHollow;   // 1: only the border is drawn
uniform sampler2D uTex;
out vec4 fragColor;
float roundRect(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (uMode == 1) {
        fragColor = vec4(uColor.rgb, uColor.a * texture(uTex, vUV).r);
        return;
    }
    if (uMode == 3) {
        fragColor = texture(uTex, vUV) * uColor;
        return;
    }
    float d = roundRect(vLocal, uShape.zw, uRadius);
    float aa = max(fwidth(d), 1e-5);
    float alpha = uMode == 2 ? 1.0 - smoothstep(-uSoft, uSoft, d) : clamp(0.5 - d / aa, 0.0, 1.0);
    vec2 uv = vLocal / max(uShape.zw, vec2(1e-5)) * 0.5 + 0.5;
    if (uFill.x > 0.5) {
        float t;
        if (uFill.x < 1.5) t = uFill.z > 0.5 ? 1.0 - uv.x : uv.x;
        else if (uFill.x < 2.5) t = uFill.z > 0.5 ? 1.0 - uv.y : uv.y;
        else t = fract(atan(vLocal.x, vLocal.y) / 6.2831853 + 1.0 - uFill.z * 0.25);
        float w = clamp(fwidth(t), 1e-5, 0.02);
        alpha *= clamp((uFill.y - t) / w + 0.5, 0.0, 1.0);
    }
    vec4 c = uColor;
    c.rgb *= 1.0 + uSheen * (uv.y - 0.5) * 2.0;
    if (uBorder > 0.0) {
        float inside = clamp(0.5 - (d + uBorder) / aa, 0.0, 1.0);
        c = mix(vec4(uBorderColor.rgb, uBorderColor.a * uColor.a), vec4(c.rgb, c.a * (1.0 - uHollow)), inside);
    }
    fragColor = vec4(c.rgb, c.a * alpha);
}
)";

// A plain substring search: the caller must pass text already in lower case, and a word also
// matches in the middle of a longer one.
bool Has(const std::string& lowered, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lowered.find(w) != std::string::npos) return true;
    return false;
}

// Maps 0..width and 0..height to clip space -1..1 with y upwards: at width 800, x = 600 gives 600
// * 2 / 800 - 1 = 0.5. Neither size may be zero.
Matrix4x4 Ortho(float width, float height) {
    Matrix4x4 m;
    m.at(0, 0) = 2 / width;
    m.at(1, 1) = 2 / height;
    m.at(0, 3) = -1;
    m.at(1, 3) = -1;
    return m;
}

// Greys a colour out: most of its saturation goes.
Color Greyed(Color c) {
    // The weights add up to 1, so a grey stays as it is. Pure red has l = 0.3 and becomes (0.475,
    // 0.225, 0.225).
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l + (c.r - l) * 0.25f, l + (c.g - l) * 0.25f, l + (c.b - l) * 0.25f, c.a};
}

}  // namespace

// Guesses a look from words in the sprite's name. The first matching group wins, so the order of
// the tests is part of the result; a name that matches none gets a small radius of 16.
UiRenderer::SpriteStyle UiRenderer::StyleOf(const std::string& sprite) {
    std::string s = sprite;
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
    SpriteStyle st;
    // This test must stay ahead of the next one: "background" contains "round" and would otherwise
    // come out as a pill.
    if (Has(s, {"square", "sharp", "background", "bg", "fullscreen", "overlay"})) return st;
    if (Has(s, {"circle", "round", "dot", "knob", "coin", "ball", "pill", "capsule", "bar", "progress", "slider"})) {
        st.round = true;
        return st;
    }
    // Tested before the panel words, so "panel_frame" becomes a hollow outline and not a filled
    // panel with a shadow.
    if (Has(s, {"frame", "outline", "ring"})) {
        st.radius = 40;
        st.outline = 8;
        return st;
    }
    if (Has(s, {"panel", "popup", "window", "card", "dialog"})) {
        st.radius = 40;
        st.shadow = true;
        return st;
    }
    if (Has(s, {"button", "btn"})) {
        st.radius = 32;
        st.sheen = 0.1f;
        st.shadow = true;
        return st;
    }
    st.radius = 16;
    return st;
}

UiRenderer::~UiRenderer() {
    // The gl functions are pointers that may still be null when GL was never loaded, and the ids
    // are 0 when Init did not get that far. The GL context must still be current here.
    if (gl::DeleteTextures)
        for (auto& [key, texture] : _pictures) gl::DeleteTextures(1, &texture);
    if (_vbo && gl::DeleteBuffers) gl::DeleteBuffers(1, &_vbo);
    if (_vao && gl::DeleteVertexArrays) gl::DeleteVertexArrays(1, &_vao);
}

// Keeps the pointer to the text cache without owning it, so the cache must outlive the drawing. On
// a failed build it returns before any buffer is made, with the message in error.
bool UiRenderer::Init(TextCache* texts, std::string& error) {
    _texts = texts;
    if (!_program.Build("UI", kVertex, kFragment, error)) return false;
    // Locations belong to the linked program, so they can be looked up only after Build has
    // succeeded.
    _uMatrix = _program.Uniform("uMatrix");
    _uQuad = _program.Uniform("uQuad");
    _uShape = _program.Uniform("uShape");
    _uRadius = _program.Uniform("uRadius");
    _uColor = _program.Uniform("uColor");
    _uMode = _program.Uniform("uMode");
    _uSoft = _program.Uniform("uSoft");
    _uFill = _program.Uniform("uFill");
    _uSheen = _program.Uniform("uSheen");
    _uBorder = _program.Uniform("uBorder");
    _uBorderColor = _program.Uniform("uBorderColor");
    _uHollow = _program.Uniform("uHollow");
    _uRotate = _program.Uniform("uRotate");
    _uTex = _program.Uniform("uTex");
    // The unit quad in triangle strip order: lower left, lower right, upper left, upper right. The
    // vertex shader stretches it to uQuad, so this one buffer serves every quad.
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    gl::GenVertexArrays(1, &_vao);
    gl::BindVertexArray(_vao);
    gl::GenBuffers(1, &_vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, _vbo);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::BindVertexArray(0);
    return true;
}

void UiRenderer::SetMatrix(const Matrix4x4& m) {
    // GL_FALSE means that GL takes m.m as it lies in memory, column after column.
    gl::UniformMatrix4fv(_uMatrix, 1, GL_FALSE, m.m);
}

void UiRenderer::BeginScreen(int width, int height) {
    _program.Use();
    gl::BindVertexArray(_vao);
    // Screen widgets are painted in list order, so neither depth nor facing may reject a quad.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    // Alpha has its own source factor of 1. With GL_SRC_ALPHA, a half transparent quad on an empty
    // target would store 0.5 * 0.5 = 0.25 instead of 0.5.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A minimised window may report a size of 0, which Ortho would divide by.
    SetMatrix(Ortho(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))));
    gl::Uniform1i(_uTex, 0);
    _pixelsPerUnit = 1;
}

// Expects the program, the vertex array and all uniforms but uQuad to be set already.
void UiRenderer::DrawQuad(Rect q) {
    gl::Uniform4f(_uQuad, q.x, q.y, q.width, q.height);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void UiRenderer::DrawBox(const Box& b) {
    if (b.color.a <= 0.002f || b.rect.width == 0 || b.rect.height == 0) return;
    // An empty fill is dropped here, as the soft edge of the fill would still leave a faint line
    // at its start.
    if (b.fillMethod != 0 && b.fillAmount <= 0) return;
    Rect r = b.rect;
    // A mirrored widget has a negative size. The same area is described from its other corner: x =
    // 100 with width -40 becomes x = 60 with width 40. The pivot needs no change.
    if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
    // Two screen pixels in root units. The edge is smoothed on both sides of the outline, so a
    // quad of the exact size would cut off the outer half.
    float margin = 2 / _pixelsPerUnit;
    // Radii above half the shorter side are cut down to it, which is how the huge radius of a
    // round sprite becomes a circle or a pill.
    float radius = std::clamp(b.radius, 0.0f, std::min(r.width, r.height) / 2);
    gl::Uniform1i(_uMode, 0);
    gl::Uniform4f(_uShape, r.x + r.width / 2, r.y + r.height / 2, r.width / 2, r.height / 2);
    gl::Uniform1f(_uRadius, radius);
    gl::Uniform4f(_uColor, b.color.r, b.color.g, b.color.b, b.color.a);
    // A fill that is practically full is drawn as none; otherwise the soft end of the fill would
    // make the far edge half transparent.
    bool filled = b.fillMethod != 0 && b.fillAmount < 0.9999f;
    gl::Uniform3f(_uFill, filled ? static_cast<float>(b.fillMethod) : 0.0f, b.fillAmount,
                  static_cast<float>(b.fillOrigin));
    gl::Uniform1f(_uSheen, b.sheen);
    gl::Uniform1f(_uBorder, b.borderWidth);
    gl::Uniform4f(_uBorderColor, b.borderColor.r, b.borderColor.g, b.borderColor.b, b.borderColor.a);
    gl::Uniform1f(_uHollow, b.hollow && b.borderWidth > 0 ? 1.0f : 0.0f);
    gl::Uniform3f(_uRotate, b.pivotX, b.pivotY, b.angle * Mathf::Deg2Rad);
    DrawQuad({r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin});
}

void UiRenderer::DrawShadow(Rect r, float radius, float blur, Color color, Rect hidden) {
    if (color.a <= 0.002f || r.width <= 0 || r.height <= 0) return;
    gl::Uniform1i(_uMode, 2);
    gl::Uniform4f(_uShape, r.x + r.width / 2, r.y + r.height / 2, r.width / 2, r.height / 2);
    gl::Uniform1f(_uRadius, std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2));
    // smoothstep is undefined when its two edges are equal, so the blur may not be 0.
    gl::Uniform1f(_uSoft, std::max(blur, 1e-3f));
    gl::Uniform4f(_uColor, color.r, color.g, color.b, color.a);
    // Uniforms keep their values between draws, so whatever the last DrawBox left in fill, sheen,
    // border and rotation is reset.
    gl::Uniform3f(_uFill, 0, 1, 0);
    gl::Uniform1f(_uSheen, 0);
    gl::Uniform1f(_uBorder, 0);
    gl::Uniform1f(_uHollow, 0);
    gl::Uniform3f(_uRotate, 0, 0, 0);
    // The shadow fades out within blur of the rectangle; a pixel's margin past that.
    float reach = blur + 1 / _pixelsPerUnit;
    Rect q{r.x - reach, r.y - reach, r.width + 2 * reach, r.height + 2 * reach};
    // Cuts the hidden part to the quad, so that no strip below gets a negative size.
    float x0 = std::max(hidden.x, q.x), x1 = std::min(hidden.xMax(), q.xMax());
    float y0 = std::max(hidden.y, q.y), y1 = std::min(hidden.yMax(), q.yMax());
    if (hidden.width <= 0 || hidden.height <= 0 || x0 >= x1 || y0 >= y1) {
        DrawQuad(q);
        return;
    }
    // The frame around the hidden part: below, above, left, right.
    DrawQuad({q.x, q.y, q.width, y0 - q.y});
    DrawQuad({q.x, y1, q.width, q.yMax() - y1});
    // The side strips span only y0 to y1, because the strips below and above already take the full
    // width. An overlap would blend the shadow twice and show as a darker patch.
    DrawQuad({q.x, y0, x0 - q.x, y1 - y0});
    DrawQuad({x1, y0, q.xMax() - x1, y1 - y0});
}

void UiRenderer::DrawPicture(const std::string& sprite, Rect r, Color color, float angle, float pivotX,
                             float pivotY) {
    if (color.a <= 0.002f || !_icons.Knows(sprite)) return;
    // Square, centred in the rectangle; painted at the next size up from what the screen shows,
    // so that it stays sharp and only a few sizes are ever made.
    float side = std::min(std::fabs(r.width), std::fabs(r.height));
    if (side <= 0) return;
    int want = static_cast<int>(std::ceil(side * _pixelsPerUnit));
    // Doubles from 32 up to at most 256. A side of 35 units at 2 pixels per unit wants 70 pixels
    // and gets 128; anything above 256 is stretched from 256.
    int px = 32;
    while (px < want && px < 256) px *= 2;
    const std::string key = sprite + "@" + std::to_string(px);
    auto it = _pictures.find(key);
    if (it == _pictures.end()) {
        // Painted only on the first use of this sprite and size; the texture then stays in
        // _pictures until the destructor. TexImage2D reads px * px * 4 bytes from the vector.
        std::vector<std::uint8_t> pixels = _icons.Paint(sprite, px);
        GLuint texture = 0;
        gl::GenTextures(1, &texture);
        gl::BindTexture(GL_TEXTURE_2D, texture);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px, px, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The default minifying filter needs mipmaps, and without them the texture would count as
        // incomplete.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        it = _pictures.emplace(key, texture).first;
    }
    // Taking the smaller of both ends finds the left edge for negative widths too. In a 100 x 40
    // rectangle the side is 40 and the picture starts 30 in from the left.
    float x = std::min(r.x, r.x + r.width) + (std::fabs(r.width) - side) / 2;
    float y = std::min(r.y, r.y + r.height) + (std::fabs(r.height) - side) / 2;
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, it->second);
    gl::Uniform1i(_uMode, 3);
    gl::Uniform4f(_uColor, color.r, color.g, color.b, color.a);
    gl::Uniform3f(_uRotate, pivotX, pivotY, angle * Mathf::Deg2Rad);
    DrawQuad({x, y, side, side});
}

void UiRenderer::DrawText(const std::string& text, Rect rect, float fontSize, bool bold, TextAnchor anchor, Color color,
                          bool shadow) {
    if (!_texts || text.empty() || color.a <= 0.002f || fontSize <= 0) return;
    // Relies on TextAnchor counting row by row from the upper left: value 5 gives column 2 and row
    // 1, right and middle.
    int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    auto align = col == 0 ? TextCache::Align::Left : col == 1 ? TextCache::Align::Center : TextCache::Align::Right;
    // The texture is made at the size it shows on the screen, in steps, so that a text that
    // grows or shrinks does not make a new texture every frame.
    float want = fontSize * _pixelsPerUnit;
    // Above 24 only even sizes are used: 37.4 becomes lround(18.7) * 2 = 38. The factor k below
    // scales the texture back to the exact font size.
    int px = want <= 24 ? static_cast<int>(std::lround(want)) : static_cast<int>(std::lround(want / 2) * 2);
    if (px < 4) return;
    const TextCache::Entry* e = _texts->Get(text, px, bold, align);
    if (!e) return;
    float k = fontSize / px;  // root units per texture pixel
    float w = e->width * k, h = e->height * k;
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) / 2 : rect.xMax() - w;
    // y points upwards, so the top row hangs from yMax and the bottom row starts at rect.y. A text
    // larger than the rectangle runs over it.
    float y = row == 0 ? rect.yMax() - h : row == 1 ? rect.y + (rect.height - h) / 2 : rect.y;
    // At about one texel per pixel, a position on whole pixels keeps the glyphs crisp. Scaled
    // texts and world canvases are left alone, where rounding would only make them jump.
    if (_pixelsPerUnit == 1 && std::fabs(k - 1) < 0.01f) {
        x = std::round(x);
        y = std::round(y);
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, e->texture);
    gl::Uniform1i(_uMode, 1);
    gl::Uniform3f(_uRotate, 0, 0, 0);
    // A shadow lifts light text off what lies behind it; dark text needs none.
    float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    if (shadow && px >= 14 && luminance > 0.45f) {
        // At 32 pixels the offset is 1.92 pixels down and 0.4 times that, about 0.77, to the
        // right. Dividing by _pixelsPerUnit brings it into root units.
        float off = std::max(1.0f, px * 0.06f) / _pixelsPerUnit;
        gl::Uniform4f(_uColor, 0.02f, 0.03f, 0.08f, color.a * 0.45f);
        DrawQuad({x + off * 0.4f, y - off, w, h});
    }
    gl::Uniform4f(_uColor, color.r, color.g, color.b, color.a);
    DrawQuad({x, y, w, h});
}

// Draws one widget with the current matrix. rootScale is used only when the widget's own height is
// too close to zero to derive a scale from; graphics that are neither Image nor Text draw nothing.
void UiRenderer::DrawEntry(const WidgetEntry& e, float rootScale) {
    Graphic* g = e.graphic;
    RectTransform* rt = g->rectTransform();
    Rect local = rt ? rt->rect() : Rect{};
    // Root units per canvas unit of this widget, its local scales included.
    float s = std::fabs(local.height) > 1e-6f ? std::fabs(e.rect.height / local.height) : rootScale;
    if (auto* img = dynamic_cast<Image*>(g)) {
        Color c = img->color();
        // The entry's alpha replaces the colour's own; it is not multiplied with it.
        c.a = e.alpha;
        if (auto it = _looks.find(img); it != _looks.end()) {
            if (it->second.disabled) c = Greyed(c);
            // The tint comes after the greying, so it keeps its full colour on a disabled button.
            c = {c.r * it->second.tint.r, c.g * it->second.tint.g, c.b * it->second.tint.b, c.a * it->second.tint.a};
        }
        // A painted picture wins over the name-based style, so corners, shadow, fill and border do
        // not apply to it.
        if (_icons.Knows(img->sprite)) {
            float angle = g->transform()->eulerAngles().z;
            Vector2 pv = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
            DrawPicture(img->sprite, e.rect, c, angle, e.rect.x + pv.x * e.rect.width, e.rect.y + pv.y * e.rect.height);
            return;
        }
        SpriteStyle st = StyleOf(img->sprite);
        Box b;
        b.rect = e.rect;
        b.color = c;
        b.sheen = st.sheen;
        b.radius = st.round ? 1e9f : st.radius * s;
        if (st.outline > 0) {
            b.hollow = true;
            b.borderWidth = st.outline * s;
            b.borderColor = {c.r, c.g, c.b, 1};
        }
        // A plain image as large as the screen is a backdrop: no rounded corners.
        if (img->sprite.empty() && _pixelsPerUnit == 1 && e.canvas) {
            Vector2 cs = e.canvas->size() * e.canvas->scaleFactor();
            if (e.rect.width >= cs.x * 0.95f && e.rect.height >= cs.y * 0.95f) b.radius = 0;
        }
        if (img->type == Image::Type::Filled) {
            // Shifted by one because 0 means no fill in Box. The order of Image's fill methods
            // must therefore match the numbers in the fragment shader.
            b.fillMethod = 1 + static_cast<int>(img->fillMethod);
            b.fillAmount = img->fillAmount();
            b.fillOrigin = img->fillOrigin;
        }
        float angle = g->transform()->eulerAngles().z;
        // DeltaAngle makes 360 count as 0, so a full turn is treated as upright.
        if (std::fabs(Mathf::DeltaAngle(0, angle)) > 0.01f && rt) {
            b.angle = angle;
            Vector2 pv = rt->pivot();
            b.pivotX = e.rect.x + pv.x * e.rect.width;
            b.pivotY = e.rect.y + pv.y * e.rect.height;
        }
        // DrawShadow cannot turn its rectangle, so a rotated box goes without a shadow.
        if (st.shadow && b.angle == 0 && c.a > 0.05f) {
            float lift = (st.radius >= 40 ? 10.0f : 5.0f) * s;
            Rect sr{e.rect.x, e.rect.y - lift, e.rect.width, e.rect.height};
            // An opaque box hides the shadow under it, but for its rounded corners and border.
            Rect hidden;
            if (c.a >= 1 && b.fillMethod == 0) {
                // A 200 x 100 panel with radius 40 at one pixel per unit has an inset of 42, which
                // leaves 116 x 16 hidden. On small boxes the size turns negative, and DrawShadow
                // then draws its whole quad.
                float inset = std::min(b.radius, std::min(std::fabs(e.rect.width), std::fabs(e.rect.height)) / 2) +
                              b.borderWidth + 2 / _pixelsPerUnit;
                Rect box = e.rect;
                if (box.width < 0) box = {box.x + box.width, box.y, -box.width, box.height};
                if (box.height < 0) box = {box.x, box.y + box.height, box.width, -box.height};
                hidden = {box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset};
            }
            DrawShadow(sr, std::min(b.radius, std::min(e.rect.width, e.rect.height) / 2), lift * 1.6f,
                       {0.02f, 0.03f, 0.1f, 0.35f * c.a}, hidden);
        }
        DrawBox(b);
    } else if (auto* t = dynamic_cast<Text*>(g)) {
        Color c = t->color();
        c.a = e.alpha;
        for (const GameObject* b : _disabledButtons) {
            // Walks up from the text to find out whether it sits under a disabled button. The
            // break leaves only this walk, so two disabled buttons above one text dim it to 0.49.
            for (const GameObject* p = t->gameObject(); p; p = p->ParentObject())
                if (p == b) {
                    c.a *= 0.7f;
                    break;
                }
        }
        DrawText(t->text(), e.rect, t->fontSize * s, t->bold, t->alignment, c);
    }
}

void UiRenderer::DrawWidgets(const std::vector<WidgetEntry>& widgets) {
    // Both lists hold raw pointers into the scene, so they are rebuilt on each call. World
    // canvases are drawn with the looks that the last call left here.
    _looks.clear();
    _disabledButtons.clear();
    for (Button* b : FindObjectsOfType<Button>()) {
        if (!b->isActiveAndEnabled()) continue;
        bool disabled = !b->IsInteractableInHierarchy();
        if (Image* img = b->image()) _looks[img] = {b->CurrentTint(), disabled};
        if (disabled) _disabledButtons.push_back(b->gameObject());
    }
    for (const WidgetEntry& e : widgets) DrawEntry(e, e.canvas ? e.canvas->scaleFactor() : 1.0f);
}

void UiRenderer::DrawWorldCanvases(const Camera& camera, int screenHeight) {
    std::vector<std::pair<float, Canvas*>> canvases;
    Vector3 eye = camera.transform()->position();
    Quaternion rot = camera.transform()->rotation();
    Vector3 forward = rot * Vector3::forward();
    for (Canvas* c : WidgetTree::RootCanvases(true)) {
        if (c->renderMode != Canvas::RenderMode::WorldSpace) continue;
        // Depth is measured along the view direction, not as a straight distance, because the
        // perspective scale below depends on it. Canvases behind the near plane drop out here.
        float depth = Vector3::Dot(c->transform()->position() - eye, forward);
        if (depth <= camera.nearClipPlane) continue;
        canvases.push_back({depth, c});
    }
    if (canvases.empty()) return;
    // Blending needs the far canvases first; the stable sort keeps the order of those at equal
    // depth.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    _program.Use();
    gl::BindVertexArray(_vao);
    // The scene can cover a canvas, but widgets write no depth. Those of one canvas lie in one
    // plane and are layered by their draw order alone.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Uniform1i(_uTex, 0);
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
    float halfH = camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView() * Mathf::Deg2Rad / 2);
    std::vector<WidgetEntry> entries;
    for (auto [depth, canvas] : canvases) {
        Vector3 scale = canvas->transform()->lossyScale();
        // The canvas stands at its position facing the camera, in its own scale.
        Matrix4x4 billboard;
        // The columns are the camera's right, up and forward axes, scaled, then the position.
        // Using the camera's axes in place of the canvas's own rotation is what turns it to the
        // viewer.
        for (int i = 0; i < 3; ++i) {
            billboard.at(i, 0) = right[i] * scale.x;
            billboard.at(i, 1) = up[i] * scale.y;
            billboard.at(i, 2) = forward[i] * scale.z;
            billboard.at(i, 3) = canvas->transform()->position()[i];
        }
        SetMatrix(viewProj * billboard);
        // The visible height at this depth divided by the screen's pixels. With a 60 degree view,
        // depth 10 and 1000 pixels it is 2 * 0.577 * 10 / 1000 = 0.0115; a canvas scale of 0.01
        // then gives about 0.87 pixels per unit.
        float worldPerPixel = 2 * halfH * (camera.orthographic ? 1 : depth) / std::max(screenHeight, 1);
        _pixelsPerUnit = std::fabs(scale.y) / std::max(worldPerPixel, 1e-9f);
        // Written as a negation so that NaN is skipped too. A tiny value would blow up the margins
        // that are divided by it.
        if (!(_pixelsPerUnit > 1e-4f)) continue;
        entries.clear();
        WidgetTree::CollectCanvas(canvas, entries);
        for (const WidgetEntry& e : entries) DrawEntry(e, 1);
    }
    // Back to the screen's values: later screen drawing counts on a scale of 1, and clearing the
    // depth buffer has no effect while depth writes are off.
    _pixelsPerUnit = 1;
    gl::DepthMask(GL_TRUE);
}

}  // namespace rg
