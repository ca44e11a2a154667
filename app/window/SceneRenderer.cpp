#include "app/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace rg {

namespace {

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uLightDir;   // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    if (uUnlit == 1) {
        fragColor = vec4(uColor.rgb + uEmission, uColor.a);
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
    float spec = pow(max(dot(n, h), 0.0), 48.0) * 0.28 * step(0.0, ndl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.10;
    vec3 c = uColor.rgb * (ambient + uLightColor * diffuse) + vec3(spec + rim) + uEmission;
    fragColor = vec4(c, uColor.a);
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
    if (_emptyVao && gl::DeleteVertexArrays) gl::DeleteVertexArrays(1, &_emptyVao);
}

bool SceneRenderer::Init(std::string& error) {
    if (!_mesh.Build("Mesh", kMeshVertex, kMeshFragment, error)) return false;
    if (!_background.Build("Background", kBackgroundVertex, kBackgroundFragment, error)) return false;
    _uModel = _mesh.Uniform("uModel");
    _uNormal = _mesh.Uniform("uNormalMat");
    _uColor = _mesh.Uniform("uColor");
    _uEmission = _mesh.Uniform("uEmission");
    _uUnlit = _mesh.Uniform("uUnlit");
    gl::GenVertexArrays(1, &_emptyVao);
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

void SceneRenderer::DrawItem(const Item& item, bool twoPass) {
    const MeshRenderer* r = item.renderer;
    const MeshCache::Mesh& mesh = _cache.Get(r->mesh);
    if (mesh.indexCount == 0) return;
    const Material& m = r->material;
    gl::UniformMatrix4fv(_uModel, 1, GL_FALSE, item.model.m);
    float nm[9];
    NormalMatrix(item.model, nm);
    gl::UniformMatrix3fv(_uNormal, 1, GL_FALSE, nm);
    gl::Uniform4f(_uColor, m.color.r, m.color.g, m.color.b, m.color.a);
    Color e = m.emissive ? m.emissionColor : Color::black();
    gl::Uniform3f(_uEmission, e.r, e.g, e.b);
    gl::Uniform1i(_uUnlit, m.unlit ? 1 : 0);
    // Our meshes wind counter-clockwise in the left-handed world, which the view's mirror turns
    // clockwise on the screen; a mirroring scale turns it back.
    gl::FrontFace(Determinant3(item.model) < 0 ? GL_CCW : GL_CW);
    gl::BindVertexArray(mesh.vao);
    if (mesh.doubleSided) {
        gl::Disable(GL_CULL_FACE);
        gl::DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        gl::Enable(GL_CULL_FACE);
        return;
    }
    if (twoPass) {
        // A see-through body shows its far side behind its near side.
        gl::CullFace(GL_FRONT);
        gl::DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        gl::CullFace(GL_BACK);
    }
    gl::DrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::DrawMeshes(const Camera& camera) {
    _opaque.clear();
    _transparent.clear();
    Vector3 eye = camera.transform()->position();
    Vector3 forward = camera.transform()->rotation() * Vector3::forward();
    for (Component* c : Engine::Get().liveComponents()) {
        auto* r = dynamic_cast<MeshRenderer*>(c);
        if (!r || !r->isVisible() || r->material.color.a <= 0.002f) continue;
        const Matrix4x4& model = r->transform()->localToWorldMatrix();
        Item item{r, model, Vector3::Dot(r->transform()->position() - eye, forward)};
        (r->material.color.a < 0.999f ? _transparent : _opaque).push_back(item);
    }
    _drawn = static_cast<int>(_opaque.size() + _transparent.size());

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
    // Near first, so that hidden surfaces fail the depth test early.
    std::sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    for (const Item& it : _opaque) DrawItem(it, false);

    if (!_transparent.empty()) {
        std::sort(_transparent.begin(), _transparent.end(),
                  [](const Item& a, const Item& b) { return a.depth > b.depth; });
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        for (const Item& it : _transparent) DrawItem(it, true);
        gl::DepthMask(GL_TRUE);
    }
    gl::Disable(GL_CULL_FACE);
    gl::FrontFace(GL_CCW);
    gl::BindVertexArray(0);
}

}  // namespace rg
