#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace rg {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
// Per instance: the model matrix, the normal matrix, the colour, the emission (w: unlit).
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = iNormal * aNormal;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    if (vEmission.w > 0.5) {
        fragColor = vec4(vColor.rgb + vEmission.rgb, vColor.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float ndl = dot(n, l);
    // Some wrap-around keeps the shaded side soft instead of flat black.
    float diffuse = max(ndl, 0.0) * 0.75 + (ndl * 0.5 + 0.5) * 0.25;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(l + v);
    // The powers by multiplication: the same figures as pow, at a fraction of its cost.
    float x = max(dot(n, h), 0.0);
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
    float spec = x16 * x16 * x16 * 0.28 * step(0.0, ndl);
    float r = 1.0 - max(dot(n, v), 0.0);
    float rim = r * r * r * 0.10;
    vec3 c = vColor.rgb * (ambient + uLightColor * diffuse) + vec3(spec + rim) + vEmission.rgb;
    fragColor = vec4(c, vColor.a);
}
)";

const char* kBackgroundVertex = R"(#version 330 core
out vec2 vUV;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID & 2) * 2.0 - 1.0);
    vUV = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.999, 1.0);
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

float Determinant3(const Matrix4x4& m) {
    return m.at(0, 0) * (m.at(1, 1) * m.at(2, 2) - m.at(1, 2) * m.at(2, 1)) -
           m.at(0, 1) * (m.at(1, 0) * m.at(2, 2) - m.at(1, 2) * m.at(2, 0)) +
           m.at(0, 2) * (m.at(1, 0) * m.at(2, 1) - m.at(1, 1) * m.at(2, 0));
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (!gl::DeleteVertexArrays) return;
    if (_emptyVao) gl::DeleteVertexArrays(1, &_emptyVao);
    if (_vao) gl::DeleteVertexArrays(1, &_vao);
    if (_instanceBuffer) gl::DeleteBuffers(1, &_instanceBuffer);
}

bool SceneRenderer::Init(std::string& error) {
    if (!_mesh.Build("Mesh", kMeshVertex, kMeshFragment, error)) return false;
    if (!_background.Build("Background", kBackgroundVertex, kBackgroundFragment, error)) return false;
    gl::GenVertexArrays(1, &_emptyVao);
    gl::GenVertexArrays(1, &_vao);
    gl::GenBuffers(1, &_instanceBuffer);
    gl::BindVertexArray(_vao);
    gl::EnableVertexAttribArray(0);
    gl::EnableVertexAttribArray(1);
    for (GLuint a = 2; a <= 10; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribDivisor(a, 1);
    }
    gl::BindVertexArray(0);
    return true;
}

void SceneRenderer::DrawBackground(Color base, int width, int height) {
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_BLEND);
    _background.Use();
    auto lift = [](float v, float k, float add) { return std::min(1.0f, v * k + add); };
    _background.Set("uTop", lift(base.r, 1.25f, 0.06f), lift(base.g, 1.25f, 0.06f), lift(base.b, 1.2f, 0.07f));
    _background.Set("uBottom", base.r * 0.45f, base.g * 0.45f, base.b * 0.55f);
    _background.Set("uSize", static_cast<float>(width), static_cast<float>(height));
    gl::BindVertexArray(_emptyVao);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::DepthMask(GL_TRUE);
}

void SceneRenderer::DrawBatch(const Batch& b) {
    const MeshCache::Mesh& mesh = *b.mesh;
    // The mesh's vertices, and this batch's part of the instance buffer.
    gl::BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex), nullptr);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshData::Vertex),
                            reinterpret_cast<const void*>(offsetof(MeshData::Vertex, normal)));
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
    // Our meshes wind counter-clockwise in the left-handed world, which the view's mirror turns
    // clockwise on the screen; a mirroring scale turns it back.
    gl::FrontFace(b.mirrored ? GL_CCW : GL_CW);
    const GLsizei count = static_cast<GLsizei>(b.count);
    if (mesh.doubleSided) {
        gl::Disable(GL_CULL_FACE);
        gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        gl::Enable(GL_CULL_FACE);
        ++_drawCalls;
        return;
    }
    if (b.twoPass) {
        // A see-through body shows its far side behind its near side.
        gl::CullFace(GL_FRONT);
        gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        gl::CullFace(GL_BACK);
        ++_drawCalls;
    }
    gl::DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    ++_drawCalls;
}

void SceneRenderer::DrawMeshes(const Camera& camera) {
    _opaque.clear();
    _transparent.clear();
    Vector3 eye = camera.transform()->position();
    Vector3 forward = camera.transform()->rotation() * Vector3::forward();
    // Screen pixels per world unit at depth 1 (perspective) or anywhere (orthographic).
    const float screenHeight = static_cast<float>(std::max(camera.pixelHeight(), 1));
    const float pixelsPerUnit = camera.orthographic
                                    ? screenHeight / (2 * std::max(camera.orthographicSize, 1e-6f))
                                    : screenHeight / (2 * std::tan(camera.fieldOfView() * Mathf::Deg2Rad / 2));
    for (Component* c : Engine::Get().liveComponents()) {
        auto* r = dynamic_cast<MeshRenderer*>(c);
        if (!r || !r->isVisible() || r->material.color.a <= 0.002f) continue;
        const Matrix4x4& model = r->transform()->localToWorldMatrix();
        float depth = Vector3::Dot(r->transform()->position() - eye, forward);
        float scale = std::max(
            {model.GetColumn3(0).magnitude(), model.GetColumn3(1).magnitude(), model.GetColumn3(2).magnitude()});
        float onScreen = camera.orthographic            ? pixelsPerUnit * scale
                         : depth > camera.nearClipPlane ? pixelsPerUnit * scale / depth
                                                        : 0;  // too near to judge: full detail
        MeshDetail detail = MeshBuilder::DetailFor(r->mesh, onScreen);
        const MeshCache::Mesh& mesh = _cache.Get(r->mesh, detail);
        if (mesh.indexCount == 0) continue;
        Item item{&mesh, Determinant3(model) < 0, depth, {}};
        Instance& in = item.instance;
        std::copy(std::begin(model.m), std::end(model.m), in.model);
        NormalMatrix(model, in.normal);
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
        (m.color.a < 0.999f ? _transparent : _opaque).push_back(item);
    }
    _drawn = static_cast<int>(_opaque.size() + _transparent.size());
    _drawCalls = 0;

    // Opaque ones near first, so that hidden surfaces fail the depth test early: the batches
    // go in the order of their nearest renderer, each batch's renderers near first.
    // See-through ones far first, one by one, so that each blends over what lies behind it.
    std::stable_sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    _instances.clear();
    _batches.clear();
    std::vector<bool> taken(_opaque.size(), false);
    for (std::size_t i = 0; i < _opaque.size(); ++i) {
        if (taken[i]) continue;
        Batch b{_opaque[i].mesh, _opaque[i].mirrored, false, _instances.size(), 0};
        for (std::size_t j = i; j < _opaque.size(); ++j) {
            if (taken[j] || _opaque[j].mesh != b.mesh || _opaque[j].mirrored != b.mirrored) continue;
            taken[j] = true;
            _instances.push_back(_opaque[j].instance);
            ++b.count;
        }
        _batches.push_back(b);
    }
    const std::size_t opaqueBatches = _batches.size();
    for (const Item& it : _transparent) {
        _batches.push_back({it.mesh, it.mirrored, true, _instances.size(), 1});
        _instances.push_back(it.instance);
    }
    if (_instances.empty()) return;

    gl::BindVertexArray(_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const std::size_t bytes = _instances.size() * sizeof(Instance);
    if (bytes > _instanceCapacity) {
        _instanceCapacity = bytes * 2;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _instances.data());

    _mesh.Use();
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    _mesh.Set("uViewProj", viewProj);
    Vector3 light = Vector3{0.35f, -0.6f, 0.72f}.normalized();
    _mesh.Set("uLightDir", light.x, light.y, light.z);
    _mesh.Set("uLightColor", 0.78f, 0.76f, 0.72f);
    _mesh.Set("uSky", 0.42f, 0.45f, 0.52f);
    _mesh.Set("uGround", 0.22f, 0.2f, 0.24f);
    _mesh.Set("uEye", eye.x, eye.y, eye.z);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
    gl::Enable(GL_CULL_FACE);
    gl::CullFace(GL_BACK);
    gl::Disable(GL_BLEND);
    for (std::size_t i = 0; i < opaqueBatches; ++i) DrawBatch(_batches[i]);
    if (opaqueBatches < _batches.size()) {
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        for (std::size_t i = opaqueBatches; i < _batches.size(); ++i) DrawBatch(_batches[i]);
        gl::DepthMask(GL_TRUE);
    }
    gl::Disable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::BindVertexArray(0);
}

}  // namespace rg
