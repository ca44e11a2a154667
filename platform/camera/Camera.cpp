/*
 * Converts points between world, viewport and screen space and builds the matching GL matrices,
 * all from the transform's position and rotation and from HalfExtents. World points go through
 * ToLocal, are divided by depth in perspective and then scaled to pixels; ScreenToWorldPoint runs
 * those steps backwards. Awake and OnDestroy keep the registry that main() searches.
 */
#include "platform/camera/Camera.h"

#include <cmath>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/core/Log.h"
#include "platform/math/Mathf.h"

namespace rg {

namespace {
// Cameras in the order they were made; main() looks through these instead of the scene.
std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
// Depths this close to the camera plane are nudged off it so that projection stays finite.
constexpr float kMinDepth = 1e-6f;
}  // namespace

void Camera::SetFieldOfView(float degrees) {
    if (std::isnan(degrees)) {
        Log::Error("Camera.SetFieldOfView: the field of view is not a number; keeping " + std::to_string(_fieldOfView) +
                   " degrees.");
        return;
    }
    _fieldOfView = Mathf::Clamp(degrees, 1e-3f, 179.0f);
}

float Camera::aspect() const {
    return _aspectSet ? _aspect : Screen::aspect();
}

void Camera::SetAspect(float a) {
    // Written as a negated test so that NaN, for which a > 0 is false, is refused too.
    if (!(a > 0) || std::isinf(a)) {
        Log::Error("Camera.SetAspect: the aspect ratio must be a positive number; keeping the current one.");
        return;
    }
    _aspect = a;
    _aspectSet = true;
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

Vector3 Camera::ToLocal(Vector3 world) const {
    return transform()->rotation().Inverse() * (world - transform()->position());
}

Vector3 Camera::FromLocal(Vector3 local) const {
    return transform()->position() + transform()->rotation() * local;
}

Vector2 Camera::HalfExtents() const {
    // In perspective, 60 degrees gives tan(30°), about 0.577; on a 1080 x 1920 screen the half
    // width is then about 0.325.
    float halfH = orthographic ? orthographicSize : std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {halfH * aspect(), halfH};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 p = ToLocal(world);
    Vector2 h = HalfExtents();
    float x = p.x, y = p.y;
    if (!orthographic) {
        // The nudged depth serves only the division and keeps its sign; the z returned is the real
        // one, negative behind the camera.
        float d = std::fabs(p.z) < kMinDepth ? (p.z < 0 ? -kMinDepth : kMinDepth) : p.z;
        x /= d;
        y /= d;
    }
    return {0.5f + 0.5f * x / h.x, 0.5f + 0.5f * y / h.y, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 h = HalfExtents();
    float nx = screen.x / pixelWidth() * 2 - 1;
    float ny = screen.y / pixelHeight() * 2 - 1;
    // HalfExtents is measured at depth 1 in perspective, so offsets grow with screen.z; an
    // orthographic view is equally wide at every depth.
    float k = orthographic ? 1.0f : screen.z;
    return FromLocal({nx * h.x * k, ny * h.y * k, screen.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    Vector3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->rotation() * Vector3::forward());
    return Ray(onNear, onNear - transform()->position());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Matrix4x4 flip;
    // Local z points forward but the GL eye looks along -z, so a point at depth 5 must come out at
    // z = -5.
    flip.at(2, 2) = -1;
    return flip * Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 p;
    float n = nearClipPlane, f = farClipPlane;
    if (f - n <= 0) f = n + 1e-3f;  // a degenerate depth range would divide by zero
    Vector2 h = HalfExtents();
    if (orthographic) {
        p.at(0, 0) = 1 / h.x;
        p.at(1, 1) = 1 / h.y;
        p.at(2, 2) = -2 / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
        return p;
    }
    p.at(0, 0) = 1 / h.x;
    p.at(1, 1) = 1 / h.y;
    p.at(2, 2) = -(f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    // Copies -z into w, so the later divide by w shrinks distant points; depth n ends at -1 and
    // depth f at 1.
    p.at(3, 2) = -1;
    p.at(3, 3) = 0;
    return p;
}

Camera* Camera::main() {
    auto& cams = Registry();
    // Drop references to cameras that are gone first, because the loop dereferences each one
    // unchecked.
    std::erase_if(cams, [](const Ref<Camera>& r) { return !r; });
    Camera* first = nullptr;
    for (const auto& r : cams) {
        Camera* c = r.get();
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::Awake() {
    Registry().push_back(this);
}

void Camera::OnDestroy() {
    std::erase_if(Registry(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

}  // namespace rg
