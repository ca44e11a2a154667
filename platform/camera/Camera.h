#pragma once

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace rg {

// A camera at its object's position looking along its local +z, y up. It covers the whole
// screen (Screen::width() x Screen::height() pixels). Screen points are in pixels with the
// origin at the lower left; their z is the depth along the view axis in world units.
// The scale of the camera's transform is ignored.
class Camera final : public Component {
    RG_COMPONENT(Camera)

public:
    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return _fieldOfView; }
    // Clamped to (0, 179] degrees; NaN is refused with an error.
    void SetFieldOfView(float degrees);
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

    // Width / height of the view; the screen's unless set.
    float aspect() const;
    void SetAspect(float a);
    void ResetAspect() { _aspectSet = false; }
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // screen.z is the depth in front of the camera at which the point is placed.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }
    // Viewport points run from (0,0) at the lower left to (1,1) at the upper right.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // For the renderer: the view in the usual GL convention (eye looks along -z, right-handed)
    // and a GL projection (clip depth -1..1).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The first enabled camera tagged "MainCamera", or else the first enabled camera.
    static Camera* main();

    void Awake() override;
    void OnDestroy() override;

private:
    // World point to camera-local coordinates (x right, y up, z forward).
    Vector3 ToLocal(Vector3 world) const;
    Vector3 FromLocal(Vector3 local) const;
    // Half extents of the view at depth 1 (perspective) or absolute (orthographic).
    Vector2 HalfExtents() const;

    float _fieldOfView = 60.0f;
    float _aspect = 1.0f;
    bool _aspectSet = false;
};

}  // namespace rg
