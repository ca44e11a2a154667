/*
 * Draws the playing effects as camera-facing sprites in one instanced call. Each frame Draw works
 * out the living particles from each effect's own clock, packs them as eight floats apiece, and
 * the vertex shader spreads a shared quad around each centre. Between frames it remembers only
 * when each effect's emission ended, besides its GL objects. Init must have succeeded, with the GL
 * context current, before Draw.
 */
#include "app/window/ParticleRenderer.h"

#include <limits>

#include "platform/camera/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ComponentList.h"

namespace rg {

namespace {
// Corners run from -1 to 1, so the offset is halved to make aCentre.w the full width: a size of
// 0.2 reaches 0.1 to each side.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre;  // position, size
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (aCentre.w * 0.5);
    gl_Position = uViewProj * vec4(p, 1.0);
    vCorner = aCorner;
    vColor = aColor;
}
)";
// Alpha reaches zero at r = 1, inside the quad's corners (r about 1.41), so the square outline
// never shows.
const char* kFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    // A spark: its colour round a white-hot core, adding light to what lies behind it.
    float r = length(vCorner);
    float a = 1.0 - smoothstep(0.4, 1.0, r);
    float core = (1.0 - smoothstep(0.0, 0.45, r)) * 0.6;
    fragColor = vec4(mix(vColor.rgb, vec3(1.0), core), vColor.a * a);
}
)";
}  // namespace

// The entry point is null until the GL functions are loaded; before that there is nothing to
// delete.
ParticleRenderer::~ParticleRenderer() {
    if (!gl::DeleteBuffers) return;
    if (_quad) gl::DeleteBuffers(1, &_quad);
    if (_instances) gl::DeleteBuffers(1, &_instances);
    if (_vao) gl::DeleteVertexArrays(1, &_vao);
}

bool ParticleRenderer::Init(std::string& error) {
    if (!_program.Build("Particles", kVertex, kFragment, error)) return false;
    // Strip order: lower left, lower right, upper left, upper right, so four vertices make both
    // triangles.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    gl::GenVertexArrays(1, &_vao);
    gl::BindVertexArray(_vao);
    gl::GenBuffers(1, &_quad);
    gl::BindBuffer(GL_ARRAY_BUFFER, _quad);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl::GenBuffers(1, &_instances);
    // Attribute 0 keeps the quad's buffer, because a pointer call records the buffer bound at that
    // moment; the pointers below record this one.
    gl::BindBuffer(GL_ARRAY_BUFFER, _instances);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    // A divisor of 1 steps the attribute once per particle instead of once per corner.
    gl::VertexAttribDivisor(1, 1);
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                            reinterpret_cast<const void*>(4 * sizeof(float)));
    gl::VertexAttribDivisor(2, 1);
    gl::BindVertexArray(0);
    return true;
}

void ParticleRenderer::Draw(const Camera& camera) {
    ++_frame;
    _particles.clear();
    for (ParticleSystem* ps : ComponentList<ParticleSystem>::Running()) {
        if (!ps->isPlaying()) continue;
        Track& t = _tracks[ps->GetInstanceID()];
        // A new play, or a track just made with playCount -1, forgets the earlier end of emission.
        if (t.playCount != ps->playCount()) t = {ps->playCount(), 0, false, 0};
        t.frame = _frame;
        float time = ps->time();
        // The moment emission stopped is seen as the first frame it no longer emits.
        if (!t.ended && !ps->isEmitting()) {
            t.ended = true;
            // A one-shot's end is capped at its duration, since a frame may notice it late: seen
            // at 1.016 s with a duration of 1, it counts as 1.
            t.emitEnd = ps->loop ? time : std::min(time, ps->duration);
        }
        float emitEnd = t.ended ? t.emitEnd : std::numeric_limits<float>::max();
        ParticleField::Evaluate(ParticleField::Params::Of(*ps), time, emitEnd, ps->transform()->position(), _particles);
    }
    // Tracks not stamped this frame belong to effects no longer playing. This comes before the
    // early return, so they go even when nothing is drawn.
    if (!_tracks.empty()) std::erase_if(_tracks, [this](const auto& kv) { return kv.second.frame != _frame; });
    if (_particles.empty()) return;

    _upload.resize(_particles.size() * 8);
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        const auto& p = _particles[i];
        float* o = &_upload[i * 8];
        o[0] = p.position.x;
        o[1] = p.position.y;
        o[2] = p.position.z;
        o[3] = p.size;
        o[4] = p.color.r;
        o[5] = p.color.g;
        o[6] = p.color.b;
        o[7] = p.color.a;
    }
    gl::BindVertexArray(_vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, _instances);
    std::size_t bytes = _upload.size() * sizeof(float);
    if (bytes > _capacity) {
        // Doubling leaves room to grow: 100 particles need 3200 bytes and get 6400, enough for 200
        // before the next reallocation.
        _capacity = bytes * 2;
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _upload.data());

    _program.Use();
    Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    _program.Set("uViewProj", viewProj);
    Quaternion rot = camera.transform()->rotation();
    Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
    _program.Set("uRight", right.x, right.y, right.z);
    _program.Set("uUp", up.x, up.y, up.z);
    // Effects are born inside what they decorate (a merge at the centre of the merged shape),
    // so the meshes must not hide them: they are drawn over the scene, under the HUD.
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Enable(GL_BLEND);
    // Colour is added in proportion to alpha, so the result doesn't depend on order and the
    // particles need no sorting.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_particles.size()));
    // The depth mask also governs clears, so it must not stay off.
    gl::DepthMask(GL_TRUE);
    gl::BindVertexArray(0);
}

}  // namespace rg
