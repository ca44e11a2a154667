#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/camera/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentList.h"

namespace rg {

namespace {

// Per instance: the model matrix, the normal matrix, the colour, the emission (w: unlit), for a
// sphere the eye in the sphere's own space, and the gloss.
const char* kInstanceInputs = R"(
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmission;
layout(location = 13) in float iGloss;
)";

// The light of a point of a surface facing n: one soft directional light, a sky/ground
// ambient darkened by the surface's own shade (its hollows), a highlight and a rim; a glossy
// surface has a sharper highlight and mirrors the sky where it is seen at a slant.
const char* kShade = R"(
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
vec4 Shade(vec3 n, vec3 world, vec4 color, vec4 emission, float gloss, float shade) {
    if (emission.w > 0.5) {
        // Unlit surfaces are the backdrop: a glow behind the board that fades towards the
        // edges, over a faint pattern of diamonds.
        vec2 d = world.xy - uEye.xy;
        float glow = 1.0 - smoothstep(0.0, 11.0, length(d * vec2(1.0, 0.8)));
        vec2 g = abs(fract(vec2(d.x + d.y, d.x - d.y) * 0.35) - 0.5);
        float diamond = smoothstep(0.02, 0.06, min(g.x, g.y));
        vec3 c = (color.rgb + emission.rgb) * (0.7 + 0.55 * glow) * (0.94 + 0.06 * diamond);
        return vec4(c, color.a);
    }
    vec3 l = -uLightDir;
    float ndl = dot(n, l);
    // Some wrap-around keeps the shaded side soft instead of flat black.
    float diffuse = max(ndl, 0.0) * 0.75 + (ndl * 0.5 + 0.5) * 0.25;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uEye - world);
    vec3 h = normalize(l + v);
    // The powers by multiplication: the figures of pow, at a fraction of its cost.
    float x = max(dot(n, h), 0.0);
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8, x32 = x16 * x16;
    float lit = step(0.0, ndl);
    float specular = (x32 * x16 * (0.28 + 0.6 * gloss) + x32 * x32 * x32 * gloss * 1.6 + x8 * gloss * 0.08) * lit;
    float ndv = max(dot(n, v), 0.0);
    float r = 1.0 - ndv;
    float r2 = r * r;
    float rim = r2 * r * 0.10;
    vec3 sky = mix(uGround, uSky * 1.6, smoothstep(-0.3, 0.7, reflect(-v, n).y));
    vec3 mirrored = sky * gloss * (0.06 + 0.5 * r2 * r2 * r);
    vec3 c = color.rgb * (ambient * shade + uLightColor * diffuse * (0.35 + 0.65 * shade)) +
             (vec3(specular + rim) + mirrored) * shade + emission.rgb;
    return vec4(c, color.a);
}
)";

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 12) in float aShade;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out float vShade;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out float vGloss;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = iNormal * aNormal;
    vShade = aShade;
    vColor = iColor;
    vEmission = iEmission;
    vGloss = iGloss;
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in float vShade;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in float vGloss;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    fragColor = Shade(n, vWorld, vColor, vEmission, vGloss, vShade);
}
)";

// A sphere is drawn as the far faces of the cube around it (12 triangles in place of
// hundreds), each pixel casting its ray at the true sphere, in the sphere's own space so that
// any scale or shear of its transform holds: the outline is exact at every size, the shading
// that of a perfectly smooth mesh, and the depth the surface's own.
const char* kSphereVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 11) in vec3 iEyeLocal;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vLocal;
flat out vec3 vEyeLocal;
flat out mat3 vNormalMatrix;
flat out vec4 vColor;
flat out vec4 vEmission;
flat out float vGloss;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vLocal = aPos;
    vEyeLocal = iEyeLocal;
    vNormalMatrix = iNormal;
    vColor = iColor;
    vEmission = iEmission;
    vGloss = iGloss;
    gl_Position = uViewProj * w;
}
)";

const char* kSphereFragment = R"(
in vec3 vWorld;
in vec3 vLocal;
flat in vec3 vEyeLocal;
flat in mat3 vNormalMatrix;
flat in vec4 vColor;
flat in vec4 vEmission;
flat in float vGloss;
uniform mat4 uViewProj;
uniform int uFar;  // 1: the far side of the surface, seen through its near side
out vec4 fragColor;
void main() {
    // The ray eye + t (point - eye) in the unit sphere's space, and the same t in the world.
    vec3 d = vLocal - vEyeLocal;
    float a = dot(d, d), b = dot(vEyeLocal, d), c = dot(vEyeLocal, vEyeLocal) - 1.0;
    float disc = b * b - a * c;
    if (disc < 0.0) discard;
    float t = (-b + (uFar == 1 ? 1.0 : -1.0) * sqrt(disc)) / a;
    if (t < 0.0) discard;
    vec3 local = vEyeLocal + t * d;
    vec3 world = uEye + t * (vWorld - uEye);
    vec4 clip = uViewProj * vec4(world, 1.0);
    gl_FragDepth = clip.z / clip.w * 0.5 + 0.5;
    vec3 n = normalize(vNormalMatrix * local);
    if (uFar == 1) n = -n;
    fragColor = Shade(n, world, vColor, vEmission, vGloss, 1.0);
}
)";

// A soft shadow on the surfaces behind a body: a rounded rectangle (a disc when its rounding
// is half its size) fading out over its softness, drawn on a quad from -1 to 1 that the
// instance's model matrix places. The emission carries the half size, the rounding and the
// softness, the colour's alpha the darkness.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
out vec2 vOffset;
flat out vec4 vShape;
flat out float vStrength;
void main() {
    vOffset = aPos.xy * (iEmission.xy + iEmission.w);
    vShape = iEmission;
    vStrength = iColor.a;
    gl_Position = uViewProj * (iModel * vec4(aPos, 1.0));
}
)";

const char* kShadowFragment = R"(#version 330 core
in vec2 vOffset;
flat in vec4 vShape;
flat in float vStrength;
out vec4 fragColor;
void main() {
    vec2 q = abs(vOffset) - (vShape.xy - vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float a = 1.0 - smoothstep(-vShape.w, vShape.w, d);
    fragColor = vec4(0.01, 0.01, 0.04, vStrength * a * a);
}
)";

const char* kBackgroundVertex = R"(#version 330 core
out vec2 vUV;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float(gl_VertexID & 1) * 4.0 - 1.0, float(gl_VertexID & 2) * 2.0 - 1.0);
    vUV = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kBackgroundFragment = R"(#version 330 core
in vec2 vUV;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec2 uSize;
out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, vUV.y);
    vec3 c = mix(uBottom, uTop, t);
    // A faint glow behind the middle of the board, and darker corners.
    vec2 d = (vUV - vec2(0.5, 0.55)) * vec2(uSize.x / uSize.y, 1.0);
    c += vec3(0.06, 0.07, 0.09) * (1.0 - smoothstep(0.0, 0.55, length(d)));
    c *= 1.0 - 0.25 * smoothstep(0.45, 0.95, length(vUV - 0.5) * 1.3);
    // Dither, so that the gradient shows no bands.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

// The upper-left 3x3 of the inverse transpose, for normals under non-uniform scales.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 inv = model.Inverse();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.at(c, r);
}

// The way the light travels: from the upper left, in front of the board.
const Vector3 kLight = Vector3{0.35f, -0.6f, 0.72f}.normalized();

// The soft shadow of a renderer whose material casts one, on the surfaces behind it: its
// outline across the board plane (a disc for a sphere, a rounded box for a box or a tray),
// moved along the light by its distance and softened the further it falls. False for a kind
// that casts none.
bool ShadowOf(const MeshRenderer& r, const Matrix4x4& model, float& halfX, float& halfY, float& rounding,
              Matrix4x4& placed, float& softness) {
    const MeshShape& m = r.mesh;
    const float distance = r.material.shadow;
    switch (m.kind) {
        case MeshKind::Sphere: {
            const float scale = std::max(
                {model.GetColumn3(0).magnitude(), model.GetColumn3(1).magnitude(), model.GetColumn3(2).magnitude()});
            halfX = halfY = rounding = m.radius * scale;
            break;
        }
        case MeshKind::Box:
        case MeshKind::Tray: {
            // The box around the turned body, across the board.
            const Vector3 h = m.size * 0.5f;
            halfX = std::fabs(model.at(0, 0)) * h.x + std::fabs(model.at(0, 1)) * h.y + std::fabs(model.at(0, 2)) * h.z;
            halfY = std::fabs(model.at(1, 0)) * h.x + std::fabs(model.at(1, 1)) * h.y + std::fabs(model.at(1, 2)) * h.z;
            rounding = std::min(halfX, halfY) * 0.3f;
            break;
        }
        default:
            return false;
    }
    softness = 0.02f + 0.4f * distance;
    const Vector3 at = model.MultiplyPoint3x4(Vector3::zero());
    const Vector3 centre{at.x + kLight.x / kLight.z * distance, at.y + kLight.y / kLight.z * distance, at.z + distance};
    placed = Matrix4x4::TRS(centre, Quaternion::identity(), {halfX + softness, halfY + softness, 1});
    return true;
}

float Determinant3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

}  // namespace

bool SceneRenderer::Look::operator==(const Look& other) const {
    return mesh == other.mesh && sphere == other.sphere && mirrored == other.mirrored &&
           std::memcmp(&instance, &other.instance, sizeof instance) == 0;
}

SceneRenderer::~SceneRenderer() {
    if (!gl::DeleteVertexArrays) return;
    if (_emptyVao) gl::DeleteVertexArrays(1, &_emptyVao);
    if (_vao) gl::DeleteVertexArrays(1, &_vao);
    if (_instanceBuffer) gl::DeleteBuffers(1, &_instanceBuffer);
}

bool SceneRenderer::Init(bool stillLayer, std::string& error) {
    _layerWanted = stillLayer;
    // The meshes' and the spheres' shaders share their inputs and their light.
    const std::string version = "#version 330 core\n";
    auto vertex = [&](const char* body) { return version + kInstanceInputs + body; };
    auto fragment = [&](const char* body) { return version + kShade + body; };
    if (!_mesh.Build("Mesh", vertex(kMeshVertex).c_str(), fragment(kMeshFragment).c_str(), error)) return false;
    if (!_sphere.Build("Sphere", vertex(kSphereVertex).c_str(), fragment(kSphereFragment).c_str(), error)) return false;
    if (!_background.Build("Background", kBackgroundVertex, kBackgroundFragment, error)) return false;
    if (!_shadow.Build("Shadow", (version + kInstanceInputs + kShadowVertex).c_str(), kShadowFragment, error))
        return false;
    gl::GenVertexArrays(1, &_emptyVao);
    gl::GenVertexArrays(1, &_vao);
    gl::GenBuffers(1, &_instanceBuffer);
    gl::BindVertexArray(_vao);
    gl::EnableVertexAttribArray(0);
    gl::EnableVertexAttribArray(1);
    gl::EnableVertexAttribArray(12);
    for (GLuint a : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    gl::BindVertexArray(0);
    return true;
}

void SceneRenderer::DrawBackground(Color base) {
    // At the far end of the depth range: it passes only where the depth is still clear.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    _background.Use();
    auto lift = [](float v, float k, float add) { return std::min(1.0f, v * k + add); };
    _background.Set("uTop", lift(base.r, 1.25f, 0.06f), lift(base.g, 1.25f, 0.06f), lift(base.b, 1.2f, 0.07f));
    _background.Set("uBottom", base.r * 0.45f, base.g * 0.45f, base.b * 0.55f);
    _background.Set("uSize", static_cast<float>(_drawableW), static_cast<float>(_drawableH));
    gl::BindVertexArray(_emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::DepthMask(GL_TRUE);
    gl::DepthFunc(GL_LESS);
}

void SceneRenderer::DrawBatch(const Batch& b) {
    const MeshCache::Mesh& mesh = *b.mesh;
    if (GlProgram* wanted = b.shadow ? &_shadow : b.sphere ? &_sphere : &_mesh; wanted != _using) {
        wanted->Use();
        _using = wanted;
    }
    // The mesh's vertices, and this batch's part of the instance buffer.
    gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex), nullptr);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                            reinterpret_cast<const void*>(offsetof(MeshData::Vertex, normal)));
    gl::VertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                            reinterpret_cast<const void*>(offsetof(MeshData::Vertex, shade)));
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    gl::BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(b.first * sizeof(Instance) + offset); };
    for (GLuint c = 0; c < 4; ++c)
        gl::VertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                at(offsetof(Instance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        gl::VertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                at(offsetof(Instance, normal) + c * 3 * sizeof(float)));
    gl::VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
    gl::VertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, emission)));
    gl::VertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, eyeLocal)));
    gl::VertexAttribPointer(13, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, gloss)));
    // Our meshes wind counter-clockwise in the left-handed world, which the view's mirror turns
    // clockwise on the screen; a mirroring scale turns it back.
    gl::FrontFace(b.mirrored ? GL_CCW : GL_CW);
    const GLsizei count = static_cast<GLsizei>(b.count);
    auto draw = [&] {
        gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++_drawCalls;
    };
    if (b.sphere) {
        // The cube's far faces: every ray that meets the sphere leaves the cube through one.
        gl::CullFace(GL_FRONT);
        if (b.twoPass) {
            _sphere.Set("uFar", 1);
            draw();
        }
        _sphere.Set("uFar", 0);
        draw();
        gl::CullFace(GL_BACK);
        return;
    }
    if (mesh.doubleSided || b.shadow) {
        gl::Disable(GL_CULL_FACE);
        draw();
        gl::Enable(GL_CULL_FACE);
        return;
    }
    if (b.twoPass) {
        // A see-through body shows its far side behind its near side.
        gl::CullFace(GL_FRONT);
        draw();
        gl::CullFace(GL_BACK);
    }
    draw();
}

void SceneRenderer::GroupOpaque() {
    _grouped.clear();
    _groupEnds.clear();
    _taken.assign(_opaque.size(), false);
    for (std::size_t i = 0; i < _opaque.size(); ++i) {
        if (_taken[i]) continue;
        const Look& look = _opaque[i].look;
        for (std::size_t j = i; j < _opaque.size(); ++j) {
            const Look& other = _opaque[j].look;
            if (_taken[j] || other.mesh != look.mesh || other.sphere != look.sphere || other.mirrored != look.mirrored)
                continue;
            _taken[j] = true;
            _grouped.push_back(j);
        }
        _groupEnds.push_back(_grouped.size());
    }
}

bool SceneRenderer::InLayer(const Item& item) const {
    return _layer != Still::Layer::None && item.still->inLayer();
}

void SceneRenderer::AddOpaqueBatches(bool layer) {
    const std::size_t firstBatch = _batches.size();
    std::size_t begin = 0;
    for (std::size_t end : _groupEnds) {
        const Look& look = _opaque[_grouped[begin]].look;
        Batch b{look.mesh, look.sphere, look.mirrored, false, _instances.size(), 0, false};
        for (std::size_t k = begin; k < end; ++k) {
            const Item& it = _opaque[_grouped[k]];
            if (InLayer(it) != layer) continue;
            _instances.push_back(it.look.instance);
            ++b.count;
        }
        if (b.count > 0) _batches.push_back(b);
        begin = end;
    }
    // Spheres set their own depth, which the depth test can only see after their pixels are
    // shaded: they come after the meshes they might hide.
    std::stable_partition(_batches.begin() + static_cast<std::ptrdiff_t>(firstBatch), _batches.end(),
                          [](const Batch& b) { return !b.sphere; });
}

bool SceneRenderer::Collect(const Camera& camera, bool viewStill) {
    _opaque.clear();
    _transparent.clear();
    _shadows.clear();
    Vector3 eye = camera.transform()->position();
    Vector3 forward = camera.transform()->rotation() * Vector3::forward();
    // Screen pixels per world unit at depth 1 (perspective) or anywhere (orthographic).
    const float screenHeight = static_cast<float>(std::max(camera.pixelHeight(), 1));
    const float pixelsPerUnit = camera.orthographic
                                    ? screenHeight / (2 * std::max(camera.orthographicSize, 1e-6f))
                                    : screenHeight / (2 * std::tan(camera.fieldOfView() * Mathf::Deg2Rad / 2));
    for (MeshRenderer* r : ComponentList<MeshRenderer>::Running()) {
        if (r->material.color.a <= 0.002f) continue;
        const Matrix4x4& model = r->transform()->localToWorldMatrix();
        float depth = Vector3::Dot(r->transform()->position() - eye, forward);
        float scale = std::max(
            {model.GetColumn3(0).magnitude(), model.GetColumn3(1).magnitude(), model.GetColumn3(2).magnitude()});
        float onScreen = camera.orthographic            ? pixelsPerUnit * scale
                         : depth > camera.nearClipPlane ? pixelsPerUnit * scale / depth
                                                        : 0;  // too near to judge: full detail
        // The ray from the eye through a pixel needs an eye at a point.
        const bool sphere = r->mesh.kind == MeshKind::Sphere && !camera.orthographic;
        const MeshCache::Mesh& mesh = sphere ? _cache.Get(MeshShape::Box({2, 2, 2}), {.bevelSteps = 0})
                                             : _cache.Get(r->mesh, MeshBuilder::DetailFor(r->mesh, onScreen));
        if (mesh.indexCount == 0) continue;
        Item item{{&mesh, sphere, Determinant3(model) < 0, {}}, r, depth};
        const MeshShape& shape = r->mesh;
        item.twoPass = sphere || shape.kind != MeshKind::PipeSegment || shape.innerRadius <= 0 ||
                       shape.innerRadius >= shape.radius;
        Instance& in = item.look.instance;
        Matrix4x4 drawn = model;
        if (sphere) {
            // The unit sphere in the cube from -1 to 1, scaled to the radius.
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) drawn.at(row, col) *= r->mesh.radius;
            Vector3 local = drawn.Inverse().MultiplyPoint3x4(eye);
            in.eyeLocal[0] = local.x;
            in.eyeLocal[1] = local.y;
            in.eyeLocal[2] = local.z;
        }
        std::copy(std::begin(drawn.m), std::end(drawn.m), in.model);
        NormalMatrix(drawn, in.normal);
        const Material& m = r->material;
        Color e = m.emissive ? m.emissionColor : Color::black();
        in.color[0] = m.color.r;
        in.color[1] = m.color.g;
        in.color[2] = m.color.b;
        in.color[3] = m.color.a;
        in.emission[0] = e.r;
        in.emission[1] = e.g;
        in.emission[2] = e.b;
        in.emission[3] = m.unlit ? 1.0f : 0.0f;
        in.gloss = m.gloss;
        if (m.color.a < 0.999f) {
            _transparent.push_back(item);
        } else {
            if (_layerWanted && !_plain)
                item.still = &_still.Note(r, item.look, static_cast<std::size_t>(mesh.indexCount));
            _opaque.push_back(item);
        }
        Instance shadow{};
        float halfX, halfY, rounding, softness;
        Matrix4x4 placed;
        if (m.shadow > 0 && m.color.a >= 0.999f && ShadowOf(*r, model, halfX, halfY, rounding, placed, softness)) {
            std::copy(std::begin(placed.m), std::end(placed.m), shadow.model);
            shadow.color[3] = 0.5f;
            shadow.emission[0] = halfX;
            shadow.emission[1] = halfY;
            shadow.emission[2] = rounding;
            shadow.emission[3] = softness;
            _shadows.push_back(shadow);
        }
    }
    _drawn = static_cast<int>(_opaque.size() + _transparent.size());
    _drawCalls = 0;
    _layer = _layerWanted && !_plain ? _still.EndFrame(viewStill) : Still::Layer::None;

    // Opaque ones near first, so that hidden surfaces fail the depth test early: the batches
    // go in the order of their nearest renderer, each batch's renderers near first.
    // See-through ones far first, one by one, so that each blends over what lies behind it.
    std::stable_sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    GroupOpaque();
    // The still layer's renderers are drawn in the order they would be drawn with the others,
    // so that where two meet at the same depth the same one shows; when that order changes,
    // the layer is drawn again.
    _layerOrder.clear();
    for (std::size_t i : _grouped)
        if (InLayer(_opaque[i])) _layerOrder.push_back(_opaque[i].key);
    _kept = static_cast<int>(_layerOrder.size());
    if (_layer == Still::Layer::Keep && _layerOrder != _drawnOrder) _layer = Still::Layer::Build;
    if (_layer == Still::Layer::Build) _drawnOrder = _layerOrder;
    _instances.clear();
    _batches.clear();
    if (_layer == Still::Layer::Build) AddOpaqueBatches(true);
    _layerBatches = _batches.size();
    AddOpaqueBatches(false);
    _opaqueBatches = _batches.size();
    if (!_shadows.empty()) {
        const MeshCache::Mesh& quad = _cache.Get(MeshShape::Quad(2, 2), {});
        _batches.push_back({&quad, false, false, false, _instances.size(), _shadows.size(), true});
        _instances.insert(_instances.end(), _shadows.begin(), _shadows.end());
    }
    for (const Item& it : _transparent) {
        _batches.push_back({it.look.mesh, it.look.sphere, it.look.mirrored, it.twoPass, _instances.size(), 1, false});
        _instances.push_back(it.look.instance);
    }
    if (_drawn == 0) return false;
    if (_instances.empty()) return true;

    gl::BindVertexArray(_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const std::size_t bytes = _instances.size() * sizeof(Instance);
    if (bytes > _instanceCapacity) {
        _instanceCapacity = bytes * 2;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());
    return true;
}

void SceneRenderer::MeshState() {
    gl::BindVertexArray(_vao);
    _mesh.Use();
    _using = &_mesh;
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
}

void SceneRenderer::DrawOpaque(std::size_t firstBatch, std::size_t lastBatch) {
    MeshState();
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    for (std::size_t i = firstBatch; i < lastBatch; ++i) DrawBatch(_batches[i]);
}

void SceneRenderer::DrawPlain(const Camera* camera, Color background, PlayfieldColumn::Area playfield,
                              int drawableWidth, int drawableHeight) {
    _plain = true;
    Draw(camera, background, playfield, drawableWidth, drawableHeight);
    _plain = false;
}

void SceneRenderer::Draw(const Camera* camera, Color background, PlayfieldColumn::Area playfield, int drawableWidth,
                         int drawableHeight) {
    _drawn = _kept = _drawCalls = 0;
    _drawableW = drawableWidth;
    _drawableH = drawableHeight;
    gl::Viewport(0, 0, drawableWidth, drawableHeight);
    // What a clear of the screen or of the still layer leaves.
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0, 0, 0, 1);
    Matrix4x4 viewProj;
    Vector3 eye;
    if (camera) {
        eye = camera->transform()->position();
        // The camera is fitted to the playfield; a wider drawable sees more of the world to its
        // sides at the same scale (the column is centred, so only the x scale changes).
        Matrix4x4 projection = camera->projectionMatrix();
        projection.at(0, 0) *= static_cast<float>(playfield.width) / static_cast<float>(std::max(drawableWidth, 1));
        viewProj = projection * camera->worldToCameraMatrix();
        // The still layer holds while the view does.
        _view.assign(std::begin(viewProj.m), std::end(viewProj.m));
        _view.insert(_view.end(), {eye.x, eye.y, eye.z, background.r, background.g, background.b,
                                   static_cast<float>(drawableWidth), static_cast<float>(drawableHeight)});
        if (_view != _lastView) {
            _still.DropLayer();
            _viewStill = 0;
            _view.swap(_lastView);
        } else if (!_plain) {
            _viewStill = std::min(_viewStill + 1, Still::kStill);
        }
    }
    // The layer takes 8 bytes a pixel: a larger drawable goes without it.
    const bool layerFits = static_cast<long>(drawableWidth) * drawableHeight <= kLayerPixels;
    if (!layerFits) {
        _still.DropLayer();
        _layerBuffer.Release();
    }
    if (!camera || !Collect(*camera, layerFits && _viewStill >= Still::kStill)) {
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawBackground(background);
        return;
    }
    _shadow.Use();
    _shadow.Set("uViewProj", viewProj);
    for (GlProgram* p : {&_sphere, &_mesh}) {
        p->Use();
        p->Set("uViewProj", viewProj);
        p->Set("uLightDir", kLight.x, kLight.y, kLight.z);
        p->Set("uLightColor", 0.74f, 0.72f, 0.68f);
        p->Set("uSky", 0.42f, 0.45f, 0.52f);
        p->Set("uGround", 0.22f, 0.2f, 0.24f);
        p->Set("uEye", eye.x, eye.y, eye.z);
    }
    // The still layer, drawn again where asked, goes onto the screen first; what is drawn over
    // it passes the depth test where it would have been drawn in front of it, and the gradient
    // where nothing is drawn, as before.
    bool layered = _layer == Still::Layer::Keep;
    if (_layer == Still::Layer::Build) {
        if (_layerBuffer.BeginDrawing(drawableWidth, drawableHeight)) {
            DrawOpaque(0, _layerBatches);
            _layerBuffer.EndDrawing();
            ++_layerDrawings;
            layered = true;
        } else {
            // The screen cannot take the layer: from now on there is none.
            _layerWanted = false;
            _kept = 0;
        }
    }
    if (layered) {
        _layerBuffer.CopyToScreen();
    } else {
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawOpaque(0, _layerBatches);  // a layer that could not be drawn: its renderers here
    }
    DrawOpaque(_layerBatches, _opaqueBatches);
    DrawBackground(background);
    if (_opaqueBatches < _batches.size()) {
        // The shadows first, over the opaque surfaces they fall on, then the see-through bodies.
        MeshState();
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        for (std::size_t i = _opaqueBatches; i < _batches.size(); ++i) DrawBatch(_batches[i]);
        gl::DepthMask(GL_TRUE);
    }
    gl::Disable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::BindVertexArray(0);
}

}  // namespace rg
