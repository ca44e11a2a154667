/*
 * Draws the user interface as batched quads, with one shader that covers boxes, shadows, glyphs
 * and pictures. DrawEntry turns a widget into calls of the Draw methods; these fill a QuadLook,
 * and AddQuad bakes it into four vertices that wait in _vertices until Flush uploads the changed
 * atlas rows and issues one draw call. Init must succeed before drawing, and a matrix must be set
 * through BeginScreen or SetMatrix. Because vertices refer to atlas places, and GL state applies
 * only when they are drawn, a batch has to be flushed before an atlas is cleared or the state
 * changes. _placement and _pixelsPerUnit carry the current canvas's transform and scale into the
 * Draw methods.
 */
#include "app/window/UiRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rg {

namespace {

// Written for GL 3.3 core and GLSL ES 3.00 alike: only the version line differs.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aShape;        // half width, half height, corner radius, softness
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aBorderColor;
layout(location = 5) in vec4 aParams;       // mode, border width, sheen, hollow
layout(location = 6) in vec4 aFill;         // method, amount, origin
layout(location = 7) in vec2 aUV;           // atlas pixels
uniform mat4 uMatrix;
out vec2 vLocal;
out vec4 vShape;
out vec4 vColor;
out vec4 vBorderColor;
out vec4 vParams;
out vec4 vFill;
out vec2 vUV;
void main() {
    vLocal = aLocal;
    vShape = aShape;
    vColor = aColor;
    vBorderColor = aBorderColor;
    vParams = aParams;
    vFill = aFill;
    vUV = aUV;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Mode 0 is a box, 1 a glyph, 2 a shadow and 3 a picture. Boxes and shadows use roundRect, the
// signed distance to the rounded edge, negative inside; fwidth turns it into a one-pixel soft edge
// at any scale. A fill keeps the part where t is below the amount: t runs along x for method 1,
// along y for 2, and clockwise from the top for higher ones, starting a quarter turn later per
// step of origin. The border lies inside the edge, and hollow removes what it encloses. Atlas
// coordinates are divided by the texture's size here, so vertices can hold plain pixels.
const char* kFragment = R"(#version 330 core
precision highp float;
in vec2 vLocal;
in vec4 vShape;
in vec4 vColor;
in vec4 vBorderColor;
in vec4 vParams;
in vec4 vFill;
in vec2 vUV;
uniform sampler2D uText;     // glyph coverage
uniform sampler2D uPicture;  // painted pictures
out vec4 fragColor;
float roundRect(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    float mode = vParams.x;
    if (mode > 0.5 && mode < 1.5) {
        float coverage = texture(uText, vUV / vec2(textureSize(uText, 0))).r;
        fragColor = vec4(vColor.rgb, vColor.a * coverage);
        return;
    }
    if (mode > 2.5) {
        fragColor = texture(uPicture, vUV / vec2(textureSize(uPicture, 0))) * vColor;
        return;
    }
    vec2 halfSize = vShape.xy;
    float d = roundRect(vLocal, halfSize, vShape.z);
    float aa = max(fwidth(d), 1e-5);
    float alpha = mode > 1.5 ? 1.0 - smoothstep(-vShape.w, vShape.w, d) : clamp(0.5 - d / aa, 0.0, 1.0);
    vec2 uv = vLocal / max(halfSize, vec2(1e-5)) * 0.5 + 0.5;
    if (vFill.x > 0.5) {
        float t;
        if (vFill.x < 1.5) t = vFill.z > 0.5 ? 1.0 - uv.x : uv.x;
        else if (vFill.x < 2.5) t = vFill.z > 0.5 ? 1.0 - uv.y : uv.y;
        else t = fract(atan(vLocal.x, vLocal.y) / 6.2831853 + 1.0 - vFill.z * 0.25);
        float w = clamp(fwidth(t), 1e-5, 0.02);
        alpha *= clamp((vFill.y - t) / w + 0.5, 0.0, 1.0);
    }
    vec4 c = vColor;
    c.rgb *= 1.0 + vParams.z * (uv.y - 0.5) * 2.0;
    float border = vParams.y;
    if (border > 0.0) {
        float inside = clamp(0.5 - (d + border) / aa, 0.0, 1.0);
        c = mix(vec4(vBorderColor.rgb, vBorderColor.a * vColor.a), vec4(c.rgb, c.a * (1.0 - vParams.w)), inside);
    }
    fragColor = vec4(c.rgb, c.a * alpha);
}
)";

// The smallest height in pixels at which a world label is shown.
constexpr float kMinLabelPixels = 17;

// Quads per draw call at most (16-bit indices).
constexpr std::size_t kMaxQuads = 65536 / 4;

// Matches substrings, so the words have to be lower case and a short word also hits inside a
// longer one.
bool Has(const std::string& lowered, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lowered.find(w) != std::string::npos) return true;
    return false;
}

// Maps (0, 0) to the bottom left corner and (width, height) to the top right, y up: at width 800,
// x = 400 gives 2 / 800 * 400 - 1 = 0. Neither size may be zero. The other elements come from the
// default Matrix4x4, which has to be the identity.
Matrix4x4 Ortho(float width, float height) {
    Matrix4x4 m;
    m.at(0, 0) = 2 / width;
    m.at(1, 1) = 2 / height;
    m.at(0, 3) = -1;
    m.at(1, 3) = -1;
    return m;
}

// A colour into four floats of a vertex.
void Put(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Greys a colour out: most of its saturation goes.
Color Greyed(Color c) {
    // The luminance stays and a quarter of each channel's distance from it is kept: pure red has l
    // = 0.3 and becomes (0.475, 0.225, 0.225).
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l + (c.r - l) * 0.25f, l + (c.g - l) * 0.25f, l + (c.b - l) * 0.25f, c.a};
}

}  // namespace

// Picks a look from words in the sprite's name; the first matching group wins, so the order of the
// tests is part of the result. "background" contains "round" and would become a pill if the square
// words were not tested first, and a "round_button" gets round ends but neither sheen nor shadow.
// Radius and outline are in the widget's own units; DrawEntry scales them.
UiRenderer::SpriteStyle UiRenderer::StyleOf(const std::string& sprite) {
    std::string s = sprite;
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can give for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
    SpriteStyle st;
    if (Has(s, {"square", "sharp", "background", "bg", "fullscreen", "overlay"})) return st;
    if (Has(s, {"circle", "round", "dot", "knob", "coin", "ball", "pill", "capsule", "bar", "progress", "slider"})) {
        st.round = true;
        return st;
    }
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

// The GL entry points are tested first, since they may never have been loaded. If they were, the
// context that owns the objects has to be current here.
UiRenderer::~UiRenderer() {
    if (gl::DeleteTextures) {
        if (_textTexture) gl::DeleteTextures(1, &_textTexture);
        if (_pictureTexture) gl::DeleteTextures(1, &_pictureTexture);
    }
    if (gl::DeleteBuffers) {
        if (_vbo) gl::DeleteBuffers(1, &_vbo);
        if (_ebo) gl::DeleteBuffers(1, &_ebo);
    }
    if (_vao && gl::DeleteVertexArrays) gl::DeleteVertexArrays(1, &_vao);
}

// Builds the shader, one vertex array with a fixed index buffer, and two texture names that get
// their storage in Upload. Needs a current GL context. The text atlas is kept as a bare pointer,
// so it has to outlive its use here; with null, DrawText draws nothing.
bool UiRenderer::Init(TextAtlas* texts, std::string& error) {
    _texts = texts;
    if (!_program.Build("UI", kVertex, kFragment, error)) return false;
    _uMatrix = _program.Uniform("uMatrix");
    _program.Use();
    // These are the texture units that Flush binds: glyphs on 0, pictures on 1.
    _program.Set("uText", 0);
    _program.Set("uPicture", 1);
    gl::GenVertexArrays(1, &_vao);
    gl::BindVertexArray(_vao);
    gl::GenBuffers(1, &_vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The corners of every quad, once for the largest batch.
    std::vector<std::uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (std::size_t q = 0; q < kMaxQuads; ++q) {
        const auto b = static_cast<std::uint16_t>(q * 4);
        // Two triangles over AddQuad's corners (bottom left, bottom right, top left, top right):
        // quad 1 gives 4, 5, 6, 6, 5, 7. The last quad, 16383, ends at index 65535, the largest
        // that 16 bits hold.
        for (std::uint16_t k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<std::uint16_t>(b + k));
    }
    gl::GenBuffers(1, &_ebo);
    // The vertex array records this binding, so it must be bound at this point; Flush then only
    // binds the array.
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                   indices.data(), GL_STATIC_DRAW);
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    // The position in this list is the attribute's location in the vertex shader, so both have to
    // change together.
    const Attribute attributes[] = {{3, offsetof(Vertex, pos)},         {2, offsetof(Vertex, local)},
                                    {4, offsetof(Vertex, shape)},       {4, offsetof(Vertex, color)},
                                    {4, offsetof(Vertex, borderColor)}, {4, offsetof(Vertex, params)},
                                    {4, offsetof(Vertex, fill)},        {2, offsetof(Vertex, uv)}};
    for (GLuint i = 0; i < 8; ++i) {
        gl::EnableVertexAttribArray(i);
        gl::VertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<const void*>(attributes[i].offset));
    }
    // Unbound so that an index buffer bound elsewhere later does not replace the one recorded in
    // this array.
    gl::BindVertexArray(0);
    for (GLuint* texture : {&_textTexture, &_pictureTexture}) {
        gl::GenTextures(1, texture);
        gl::BindTexture(GL_TEXTURE_2D, *texture);
        // There are no mipmaps, and GL's default minifying filter would need them for the texture
        // to be complete.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return true;
}

void UiRenderer::SetMatrix(const Matrix4x4& m) {
    // Quads already batched belong to the old matrix and have to be drawn with it.
    Flush();
    _program.Use();
    gl::UniformMatrix4fv(_uMatrix, 1, GL_FALSE, m.m);
}

// Prepares for drawing in pixels with the origin at the bottom left. Flush comes first so that
// leftover quads are still drawn under the state they were batched for. Depth writes are left off
// afterwards.
void UiRenderer::BeginScreen(int width, int height) {
    Flush();
    _program.Use();
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that the target's opacity adds up correctly: half-opaque over
    // opaque gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    SetMatrix(Ortho(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))));
    // Units are screen pixels here, so margins and glyph sizes need no conversion.
    _pixelsPerUnit = 1;
}

// Brings the texture up to date with the atlas's pixels in memory. It binds to whichever texture
// unit is active, and not at all when nothing changed, so Flush picks the unit before the call and
// binds again after it.
void UiRenderer::Upload(ImageAtlas& atlas, GLuint texture) {
    if (!atlas.dirty()) return;
    const bool grey = atlas.channels() == 1;
    const GLenum format = grey ? GL_RED : GL_RGBA;
    gl::BindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed; the default alignment of 4 would misread one-byte pixels when the
    // side is not a multiple of 4.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int side = atlas.side();
    // A new size needs new storage and all pixels; otherwise only the band of changed rows is
    // sent, at full width. With a side of 512 and one channel, a band from row 100 starts at byte
    // 51200.
    if (atlas.resized()) {
        gl::TexImage2D(GL_TEXTURE_2D, 0, grey ? GL_R8 : GL_RGBA8, side, side, 0, format, GL_UNSIGNED_BYTE,
                       atlas.pixels().data());
    } else {
        const int top = atlas.dirtyTop(), rows = atlas.dirtyBottom() - top;
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, top, side, rows, format, GL_UNSIGNED_BYTE,
                          atlas.pixels().data() + static_cast<std::size_t>(top) * side * atlas.channels());
    }
    atlas.MarkUploaded();
}

// Draws the batch in the order it was added, which is what puts later quads on top. The atlases
// are uploaded first, because quads in the batch may use glyphs or pictures added since the last
// upload. An empty batch costs nothing and changes no state.
void UiRenderer::Flush() {
    if (_vertices.empty()) return;
    _program.Use();
    gl::ActiveTexture(GL_TEXTURE1);
    Upload(_pictureAtlas, _pictureTexture);
    gl::BindTexture(GL_TEXTURE_2D, _pictureTexture);
    gl::ActiveTexture(GL_TEXTURE0);
    if (_texts) Upload(_texts->image(), _textTexture);
    gl::BindTexture(GL_TEXTURE_2D, _textTexture);
    gl::BindVertexArray(_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _vbo);
    const std::size_t bytes = _vertices.size() * sizeof(Vertex);
    if (bytes > _bufferCapacity) {
        // Grows to at least double, so a slowly rising quad count does not reallocate each time:
        // at a capacity of 1000, a need of 1100 gives 2000.
        _bufferCapacity = std::max(bytes, _bufferCapacity * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferCapacity), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    // Four vertices use six indices, so 8 vertices draw 12.
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
    _vertices.clear();
}

// Appends one quad, flushing first when the batch has reached what 16-bit indices can address.
// Corner bit 0 selects right and bit 1 selects top, the order the index buffer expects.
void UiRenderer::AddQuad(Rect q, const QuadLook& l) {
    if (_vertices.size() / 4 >= kMaxQuads) Flush();
    const float cs = std::cos(l.angle), sn = std::sin(l.angle);
    const float xs[2] = {q.x, q.xMax()}, ys[2] = {q.y, q.yMax()};
    const float us[2] = {l.u0, l.u1}, vs[2] = {l.v1, l.v0};  // the atlas's rows run top down
    for (int corner = 0; corner < 4; ++corner) {
        const int ix = corner & 1, iy = corner >> 1;
        Vertex v;
        float x = xs[ix], y = ys[iy];
        // Taken before the turn, so the shader measures the rounded shape in the box's own
        // unrotated axes.
        v.local[0] = x - l.centreX;
        v.local[1] = y - l.centreY;
        if (l.angle != 0) {
            const float dx = x - l.pivotX, dy = y - l.pivotY;
            x = l.pivotX + cs * dx - sn * dy;
            y = l.pivotY + sn * dx + cs * dy;
        }
        // The placement is applied here and not in a uniform, so quads of several world canvases
        // can share one batch and one matrix.
        if (_placement) {
            const Vector3 p = _placement->MultiplyPoint3x4({x, y, 0});
            v.pos[0] = p.x;
            v.pos[1] = p.y;
            v.pos[2] = p.z;
        } else {
            v.pos[0] = x;
            v.pos[1] = y;
            v.pos[2] = 0;
        }
        v.shape[0] = l.halfW;
        v.shape[1] = l.halfH;
        v.shape[2] = l.radius;
        v.shape[3] = l.soft;
        Put(v.color, l.color);
        Put(v.borderColor, l.borderColor);
        v.params[0] = l.mode;
        v.params[1] = l.borderWidth;
        v.params[2] = l.sheen;
        v.params[3] = l.hollow;
        v.fill[0] = l.fillMethod;
        v.fill[1] = l.fillAmount;
        v.fill[2] = l.fillOrigin;
        v.fill[3] = 0;
        v.uv[0] = us[ix];
        v.uv[1] = vs[iy];
        _vertices.push_back(v);
    }
}

void UiRenderer::DrawBox(const Box& b) {
    DrawBox(b, {}, Color::clear());
}

// Draws the box, optionally with an inner part in another colour. A core must lie inside the box;
// one without a positive width and height means none, and the box is then a single quad.
void UiRenderer::DrawBox(const Box& b, Rect core, Color coreColor) {
    if (b.color.a <= 0.002f || b.rect.width == 0 || b.rect.height == 0) return;
    if (b.fillMethod != 0 && b.fillAmount <= 0) return;
    Rect r = b.rect;
    // A negative size means a mirrored rectangle: x = 100 with width -40 becomes x = 60 with width
    // 40.
    if (r.width < 0) r = {r.x + r.width, r.y, -r.width, r.height};
    if (r.height < 0) r = {r.x, r.y + r.height, r.width, -r.height};
    // Two screen pixels in the current units. The quad is that much larger than the shape on each
    // side, so that the soft edge is not cut off.
    float margin = 2 / _pixelsPerUnit;
    QuadLook l;
    l.centreX = r.x + r.width / 2;
    l.centreY = r.y + r.height / 2;
    l.halfW = r.width / 2;
    l.halfH = r.height / 2;
    // An oversized radius ends up as half the shorter side, which makes a pill: 200 by 50 gives
    // 25.
    l.radius = std::clamp(b.radius, 0.0f, std::min(r.width, r.height) / 2);
    l.color = b.color;
    // A full fill is drawn as no fill, since the shader's soft fill edge would leave the far end
    // half transparent where t reaches 1.
    const bool filled = b.fillMethod != 0 && b.fillAmount < 0.9999f;
    l.fillMethod = filled ? static_cast<float>(b.fillMethod) : 0.0f;
    l.fillAmount = b.fillAmount;
    l.fillOrigin = static_cast<float>(b.fillOrigin);
    l.sheen = b.sheen;
    l.borderWidth = b.borderWidth;
    l.borderColor = b.borderColor;
    l.hollow = b.hollow && b.borderWidth > 0 ? 1.0f : 0.0f;
    l.angle = b.angle * Mathf::Deg2Rad;
    l.pivotX = b.pivotX;
    l.pivotY = b.pivotY;
    const Rect q{r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
    if (core.width <= 0 || core.height <= 0) {
        AddQuad(q, l);
        return;
    }
    // The frame around the core in the box's own colour (below, above, left, right), then the
    // core in its own.
    AddQuad({q.x, q.y, q.width, core.y - q.y}, l);
    AddQuad({q.x, core.yMax(), q.width, q.yMax() - core.yMax()}, l);
    AddQuad({q.x, core.y, core.x - q.x, core.height}, l);
    AddQuad({core.xMax(), core.y, q.xMax() - core.xMax(), core.height}, l);
    // The shape stays that of the whole box, so the inner edges of the five pieces get no
    // softening and meet without a seam.
    l.color = coreColor;
    AddQuad(core, l);
}

// Draws a soft rounded rectangle whose opacity falls from full at blur inside the edge, through
// half on the edge, to nothing at blur outside. The hidden part is left out to save filling pixels
// that will not show, or that the caller draws itself. Sizes must be positive; mirrored rectangles
// draw nothing.
void UiRenderer::DrawShadow(Rect r, float radius, float blur, Color color, Rect hidden) {
    if (color.a <= 0.002f || r.width <= 0 || r.height <= 0) return;
    QuadLook l;
    l.mode = 2;
    l.centreX = r.x + r.width / 2;
    l.centreY = r.y + r.height / 2;
    l.halfW = r.width / 2;
    l.halfH = r.height / 2;
    l.radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
    // smoothstep is undefined when its two edges are equal, so the softness never reaches zero.
    l.soft = std::max(blur, 1e-3f);
    l.color = color;
    // The shadow fades out within blur of the rectangle; a pixel's margin past that.
    float reach = blur + 1 / _pixelsPerUnit;
    Rect q{r.x - reach, r.y - reach, r.width + 2 * reach, r.height + 2 * reach};
    // The hidden part is clipped to the quad first, or the strips around it could get negative
    // sizes.
    float x0 = std::max(hidden.x, q.x), x1 = std::min(hidden.xMax(), q.xMax());
    float y0 = std::max(hidden.y, q.y), y1 = std::min(hidden.yMax(), q.yMax());
    if (hidden.width <= 0 || hidden.height <= 0 || x0 >= x1 || y0 >= y1) {
        AddQuad(q, l);
        return;
    }
    // The frame around the hidden part: below, above, left, right.
    AddQuad({q.x, q.y, q.width, y0 - q.y}, l);
    AddQuad({q.x, y1, q.width, q.yMax() - y1}, l);
    AddQuad({q.x, y0, x0 - q.x, y1 - y0}, l);
    AddQuad({x1, y0, q.xMax() - x1, y1 - y0}, l);
}

void UiRenderer::DrawPicture(const std::string& sprite, Rect r, Color color, float angle, float pivotX, float pivotY) {
    if (color.a <= 0.002f || !_icons.Knows(sprite)) return;
    // Square, centred in the rectangle; painted at the next size up from what the screen shows,
    // so that it stays sharp and only a few sizes are ever made.
    float side = std::min(std::fabs(r.width), std::fabs(r.height));
    if (side <= 0) return;
    int want = static_cast<int>(std::ceil(side * _pixelsPerUnit));
    // Doubles until it covers the wanted size or reaches 256: 50 gives 64, and 300 stays at 256
    // and is stretched.
    int px = 32;
    while (px < want && px < 256) px *= 2;
    const std::string key = sprite + "@" + std::to_string(px);
    auto it = _pictures.find(key);
    if (it == _pictures.end()) {
        const std::vector<std::uint8_t> pixels = _icons.Paint(sprite, px);
        std::optional<ImageAtlas::Place> place = _pictureAtlas.Add(px, px, pixels.data());
        if (!place) {
            // Full: what is batched goes out, and the atlas starts over with this picture.
            Flush();
            // Both are cleared together, since the remembered places point into the atlas.
            // Flushing beforehand lets the batched quads still draw with the old pixels.
            _pictureAtlas.Clear();
            _pictures.clear();
            place = _pictureAtlas.Add(px, px, pixels.data());
            // A picture that does not fit even an empty atlas is not drawn.
            if (!place) return;
        }
        it = _pictures.emplace(key, *place).first;
    }
    QuadLook l;
    l.mode = 3;
    l.color = color;
    l.u0 = static_cast<float>(it->second.x);
    l.v0 = static_cast<float>(it->second.y);
    l.u1 = l.u0 + static_cast<float>(it->second.width);
    l.v1 = l.v0 + static_cast<float>(it->second.height);
    l.angle = angle * Mathf::Deg2Rad;
    l.pivotX = pivotX;
    l.pivotY = pivotY;
    // The minimum gives the left edge for mirrored widths too. In a rectangle 100 wide and 40 high
    // at x = 10, the side is 40 and the picture starts at 10 + 30 = 40.
    float x = std::min(r.x, r.x + r.width) + (std::fabs(r.width) - side) / 2;
    float y = std::min(r.y, r.y + r.height) + (std::fabs(r.height) - side) / 2;
    AddQuad({x, y, side, side}, l);
}

void UiRenderer::DrawText(const std::string& text, Rect rect, float fontSize, bool bold, TextAnchor anchor, Color color,
                          bool shadow) {
    TextStyle style;
    style.shadow = shadow;
    DrawText(text, rect, fontSize, bold, anchor, color, style);
}

// Lays the text out at its size on the screen, shrinks it once if it is too wide, places it by its
// anchor, then adds the glyph quads: outline or shadow first, the text itself last so that it ends
// up on top.
void UiRenderer::DrawText(const std::string& text, Rect rect, float fontSize, bool bold, TextAnchor anchor, Color color,
                          const TextStyle& style) {
    if (!_texts || !_texts->isOpen() || text.empty() || color.a <= 0.002f || fontSize <= 0) return;
    // Anchors count row by row from the top left, three to a row: 5 is column 2, row 1, so
    // right-aligned at middle height.
    int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    auto align = col == 0 ? TextAtlas::Align::Left : col == 1 ? TextAtlas::Align::Center : TextAtlas::Align::Right;
    // The glyphs are made at the size they show on the screen, in steps, so that a text that
    // grows or shrinks does not make new glyphs every frame.
    int px = 0;
    auto lay = [&] {
        const float want = fontSize * _pixelsPerUnit;
        // Up to 24 pixels each whole size is made, above that only even ones: 37 gives
        // lround(18.5) * 2 = 38, and k below scales the quads back.
        px = want <= 24 ? static_cast<int>(std::lround(want)) : static_cast<int>(std::lround(want / 2) * 2);
        // Text that would be under 4 pixels is skipped altogether.
        if (px < 4) return false;
        if (_texts->Lay(text, px, bold, align, _layout)) return true;
        // The atlas is full: what is batched goes out, and it starts over with this text.
        Flush();
        // Must follow the flush: the glyph quads in the batch still use the places that are
        // dropped here.
        _texts->Clear();
        return _texts->Lay(text, px, bold, align, _layout);
    };
    if (!lay()) return;
    // A text wider than its rectangle is drawn smaller, so that it never runs into what lies
    // beside it.
    if (const float w = _layout.width * fontSize / static_cast<float>(px); rect.width > 0 && w > rect.width) {
        // The factor 0.97 leaves some room, because the second layout rounds its size and glyph
        // positions anew. A text 125 wide in a rectangle of 100 goes from size 20 to 20 * 0.8 *
        // 0.97 = 15.52.
        fontSize *= rect.width / w * 0.97f;
        if (!lay()) return;
    }
    float k = fontSize / static_cast<float>(px);  // root units per atlas pixel
    float w = _layout.width * k, h = _layout.height * k;
    float x = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) / 2 : rect.xMax() - w;
    // y points up here, so the top row is the one measured from yMax.
    float y = row == 0 ? rect.yMax() - h : row == 1 ? rect.y + (rect.height - h) / 2 : rect.y;
    // Whole pixels keep glyphs sharp, but only on the screen and when an atlas pixel covers about
    // one screen pixel.
    if (_pixelsPerUnit == 1 && std::fabs(k - 1) < 0.01f) {
        x = std::round(x);
        y = std::round(y);
    }
    // The text's top left is (x, y + h); its glyphs hang down from there.
    auto glyphs = [&](float dx, float dy, Color c) {
        QuadLook l;
        l.mode = 1;
        l.color = c;
        for (const TextAtlas::Quad& g : _layout.quads) {
            l.u0 = static_cast<float>(g.u);
            l.v0 = static_cast<float>(g.v);
            l.u1 = l.u0 + static_cast<float>(g.width);
            l.v1 = l.v0 + static_cast<float>(g.height);
            // The layout's y runs down and the screen's up, so a glyph's lower edge comes from y1:
            // in a text 20 high with k = 1, a glyph from 5 to 17 starts at y + 3.
            AddQuad({x + dx + g.x0 * k, y + dy + h - g.y1 * k, (g.x1 - g.x0) * k, (g.y1 - g.y0) * k}, l);
        }
    };
    if (style.outline > 0) {
        // Eight copies around the text make an outline that reads on any colour.
        const float o = style.outline;
        Color oc = style.outlineColor;
        // The outline fades together with the text.
        oc.a *= color.a;
        for (int i = 0; i < 8; ++i) {
            // An eighth of a full turn per copy, in radians.
            const float a = static_cast<float>(i) * 0.7853982f;
            glyphs(o * std::cos(a), o * std::sin(a), oc);
        }
    } else {
        // A shadow lifts light text off what lies behind it; dark text needs none.
        float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        if (style.shadow && px >= 14 && luminance > 0.45f) {
            // The offset is 6% of the glyph size but at least one pixel, converted to units: 40
            // pixels give 2.4. The minus sign on the next line moves the shadow down.
            float off = std::max(1.0f, static_cast<float>(px) * 0.06f) / _pixelsPerUnit;
            glyphs(off * 0.4f, -off, {0.02f, 0.03f, 0.08f, color.a * 0.45f});
        }
    }
    glyphs(0, 0, color);
}

// Draws one widget: an Image as a picture or as a styled box with its shadow, a Text as glyphs;
// other graphics are ignored. It relies on the button looks and disabled buttons that DrawWidgets
// collected.
void UiRenderer::DrawEntry(const WidgetEntry& e, float rootScale) {
    Graphic* g = e.graphic;
    RectTransform* rt = g->rectTransform();
    Rect local = rt ? rt->rect() : Rect{};
    // Root units per canvas unit of this widget, its local scales included.
    float s = std::fabs(local.height) > 1e-6f ? std::fabs(e.rect.height / local.height) : rootScale;
    if (auto* img = dynamic_cast<Image*>(g)) {
        Color c = img->color();
        c.a = e.alpha;
        if (auto it = _looks.find(img); it != _looks.end()) {
            // A button that cannot be pressed is greyed out, but stays as solid as it was.
            const bool disabled = it->second.disabled;
            if (disabled) c = Greyed(c);
            const Color& tint = it->second.tint;
            // A disabled button ignores the tint's alpha; an enabled one takes it along.
            c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, disabled ? c.a : c.a * tint.a};
        } else if (UnderDisabledButton(g->gameObject())) {
            c = Greyed(c);
        }
        // Known pictures leave here, so the box's shadow, border and partial fill do not apply to
        // them.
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
        // The huge radius is clamped to half the shorter side later on, which gives round ends.
        b.radius = st.round ? 1e9f : st.radius * s;
        if (st.outline > 0) {
            b.hollow = true;
            b.borderWidth = st.outline * s;
            // The shader multiplies the border's alpha by the box's, so 1 here keeps the opacity
            // from counting twice: at 0.5 the border shows at 0.5, not 0.25.
            b.borderColor = {c.r, c.g, c.b, 1};
        }
        // A plain image as large as the screen is a backdrop: no rounded corners.
        if (img->sprite.empty() && _pixelsPerUnit == 1 && e.canvas) {
            Vector2 cs = e.canvas->size() * e.canvas->scaleFactor();
            if (e.rect.width >= cs.x * 0.95f && e.rect.height >= cs.y * 0.95f) b.radius = 0;
        }
        if (img->type == Image::Type::Filled) {
            // Shifted by one because 0 means no fill in both DrawBox and the shader.
            b.fillMethod = 1 + static_cast<int>(img->fillMethod);
            b.fillAmount = img->fillAmount();
            b.fillOrigin = img->fillOrigin;
        }
        float angle = g->transform()->eulerAngles().z;
        if (std::fabs(Mathf::DeltaAngle(0, angle)) > 0.01f && rt) {
            b.angle = angle;
            Vector2 pv = rt->pivot();
            b.pivotX = e.rect.x + pv.x * e.rect.width;
            b.pivotY = e.rect.y + pv.y * e.rect.height;
        }
        // DrawShadow takes no angle, so a turned box goes without a shadow.
        if (st.shadow && b.angle == 0 && c.a > 0.05f) {
            float lift = (st.radius >= 40 ? 10.0f : 5.0f) * s;
            Rect sr{e.rect.x, e.rect.y - lift, e.rect.width, e.rect.height};
            // An opaque box hides the shadow under it, but for its rounded corners and border.
            Rect hidden;
            if (c.a >= 1 && b.fillMethod == 0) {
                // The corners, the border and two pixels of soft edge still need the shadow behind
                // them. An opaque panel of 400 by 300 with radius 40, at one pixel per unit, has
                // an inset of 42 and hides 316 by 216. If the inset leaves nothing, the whole
                // shadow is drawn.
                float inset = std::min(b.radius, std::min(std::fabs(e.rect.width), std::fabs(e.rect.height)) / 2) +
                              b.borderWidth + 2 / _pixelsPerUnit;
                Rect box = e.rect;
                if (box.width < 0) box = {box.x + box.width, box.y, -box.width, box.height};
                if (box.height < 0) box = {box.x, box.y + box.height, box.width, -box.height};
                hidden = {box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset};
            }
            const Color shade{0.02f, 0.03f, 0.1f, 0.35f * c.a};
            const float blur = lift * 1.6f, shadowRadius = std::min(b.radius, std::min(e.rect.width, e.rect.height) / 2);
            // Under a see-through box the scene shows through both, but where the whole box
            // lies over the shadow at its full strength the two blend into one colour: that
            // part is drawn once, in that colour (a bar across the screen is mostly that).
            Rect core;
            if (c.a < 1 && b.fillMethod == 0 && b.sheen == 0 && b.borderWidth == 0 && e.rect.width > 0 &&
                e.rect.height > 0) {
                // Inside the box the corners and soft edge end at inBox; the shadow has its full
                // strength from inShadow on. For a see-through panel of 400 by 300 at the origin
                // with s = 1, these are 42 and 56, the shadow sits 10 lower, and the core runs
                // from (56, 46) to (344, 234).
                const float inBox = shadowRadius + 2 / _pixelsPerUnit, inShadow = shadowRadius + blur;
                const float x0 = std::max(e.rect.x + inBox, sr.x + inShadow);
                const float x1 = std::min(e.rect.xMax() - inBox, sr.xMax() - inShadow);
                const float y0 = std::max(e.rect.y + inBox, sr.y + inShadow);
                const float y1 = std::min(e.rect.yMax() - inBox, sr.yMax() - inShadow);
                if (x1 > x0 && y1 > y0) core = {x0, y0, x1 - x0, y1 - y0};
            }
            // At most one of the two has an area: hidden needs an opaque box, core a see-through
            // one.
            DrawShadow(sr, shadowRadius, blur, shade, hidden.width > 0 ? hidden : core);
            if (core.width > 0) {
                // The shadow, then the box over it: one "over" of the combined opacity.
                const float a = c.a, sa = shade.a, both = 1 - (1 - a) * (1 - sa);
                auto mix = [&](float box, float shadow) { return (box * a + (1 - a) * sa * shadow) / both; };
                DrawBox(b, core, {mix(c.r, shade.r), mix(c.g, shade.g), mix(c.b, shade.b), both});
                return;
            }
        }
        DrawBox(b);
    } else if (auto* t = dynamic_cast<Text*>(g)) {
        Color c = t->color();
        c.a = e.alpha;
        if (UnderDisabledButton(t->gameObject())) c.a *= 0.7f;
        DrawText(t->text(), e.rect, t->fontSize * s, t->bold, t->alignment, c);
    }
}

// Walks from the object up through its parents, the object itself included, once for each disabled
// button.
bool UiRenderer::UnderDisabledButton(const GameObject* o) const {
    for (const GameObject* b : _disabledButtons)
        for (const GameObject* p = o; p; p = p->ParentObject())
            if (p == b) return true;
    return false;
}

// Collects the state of the running buttons, then draws the widgets in the given order, later ones
// on top. The looks are rebuilt on each call because they are keyed by image pointers. The last
// quads stay batched until something flushes them.
void UiRenderer::DrawWidgets(const std::vector<WidgetEntry>& widgets) {
    _looks.clear();
    _disabledButtons.clear();
    for (Button* b : ComponentList<Button>::Running()) {
        bool disabled = !b->IsInteractableInHierarchy();
        if (Image* img = b->image()) _looks[img] = {b->CurrentTint(), disabled};
        if (disabled) _disabledButtons.push_back(b->gameObject());
    }
    for (const WidgetEntry& e : widgets) DrawEntry(e, e.canvas ? e.canvas->scaleFactor() : 1.0f);
}

// Draws the root canvases that stand in the world, turned to face the camera, and hidden by nearer
// things in the depth buffer. It flushes its own batch and returns to plain screen units at the
// end, but the matrix stays the camera's, so screen drawing needs BeginScreen again.
void UiRenderer::DrawWorldCanvases(const Camera& camera, int screenHeight) {
    std::vector<std::pair<float, Canvas*>> canvases;
    Vector3 eye = camera.transform()->position();
    Quaternion rot = camera.transform()->rotation();
    Vector3 forward = rot * Vector3::forward();
    for (Canvas* c : WidgetTree::RootCanvases(true)) {
        if (c->renderMode != Canvas::RenderMode::WorldSpace) continue;
        // Distance along the view direction, not to the eye, since that is what sets the size on
        // the screen in perspective. Canvases up to the near plane are skipped, which also keeps
        // depth from being zero or negative there.
        float depth = Vector3::Dot(c->transform()->position() - eye, forward);
        if (depth <= camera.nearClipPlane) continue;
        canvases.push_back({depth, c});
    }
    if (canvases.empty()) return;
    // Farthest first: see-through quads write no depth, so the right overlap comes from the
    // drawing order alone. Canvases at equal depth keep their order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    Flush();
    _program.Use();
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
    // Half the visible height: at distance 1 in perspective, at any distance in orthographic view.
    float halfH = camera.orthographic ? camera.orthographicSize : std::tan(camera.fieldOfView() * Mathf::Deg2Rad / 2);
    std::vector<WidgetEntry> entries;
    SetMatrix(viewProj);
    for (auto [depth, canvas] : canvases) {
        Vector3 scale = canvas->transform()->lossyScale();
        // The canvas stands at its position facing the camera, in its own scale.
        Matrix4x4 billboard;
        for (int i = 0; i < 3; ++i) {
            billboard.at(i, 0) = right[i] * scale.x;
            billboard.at(i, 1) = up[i] * scale.y;
            billboard.at(i, 2) = forward[i] * scale.z;
            billboard.at(i, 3) = canvas->transform()->position()[i];
        }
        // Points at a local of this loop pass. That is enough, because AddQuad applies it at once
        // and the batch holds finished world positions.
        _placement = &billboard;
        // At a 60 degree view, depth 10 and 1000 screen rows this is 2 * 0.577 * 10 / 1000 =
        // 0.0115; a canvas scale of 0.01 then shows about 0.87 pixels per unit.
        float worldPerPixel = 2 * halfH * (camera.orthographic ? 1 : depth) / std::max(screenHeight, 1);
        _pixelsPerUnit = std::fabs(scale.y) / std::max(worldPerPixel, 1e-9f);
        // Written as a negation so that NaN is skipped too; the Draw methods divide by this value.
        if (!(_pixelsPerUnit > 1e-4f)) continue;
        // A label (a shape's level badge) never shows smaller than can be read: on a small
        // screen it grows about its middle.
        const float shown = std::fabs(canvas->rectTransform()->rect().height) * _pixelsPerUnit;
        if (shown > 0 && shown < kMinLabelPixels) {
            // At 0.87 pixels per unit a label 15 units high shows 13 pixels and grows by 17 / 13 =
            // 1.31. Only the axes are scaled, not the position in column 3.
            const float grow = kMinLabelPixels / shown;
            for (int i = 0; i < 3; ++i) {
                billboard.at(i, 0) *= grow;
                billboard.at(i, 1) *= grow;
            }
            // Kept in step with the matrix, so that glyphs are made for the enlarged size.
            _pixelsPerUnit *= grow;
        }
        entries.clear();
        WidgetTree::CollectCanvas(canvas, entries);
        for (const WidgetEntry& e : entries) DrawEntry(e, 1);
    }
    // The quads need the depth state set above, so they go out before it changes. The placement is
    // reset because its matrix no longer exists after the loop.
    Flush();
    _placement = nullptr;
    _pixelsPerUnit = 1;
    gl::DepthMask(GL_TRUE);
}

}  // namespace rg
