#include "screens/MakeObjectToButton.h"

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace rg {

void MakeObjectToButton::Awake() {
    _cam = Camera::main();
}

void MakeObjectToButton::Update() {
    Camera* cam = _cam.get();
    if (!cam) return;
    const Ray ray = cam->ScreenPointToRay(Input::mousePosition());
    if (!Input::GetMouseButtonDown(0)) return;
    RaycastHit hit;
    if (!Physics::Raycast(ray, 150, hit, Physics::kDefaultRaycastLayers)) return;
    // Only the first object hit counts: one in front of this one takes the tap.
    if (hit.collider && hit.collider->gameObject() == gameObject()) actions.Invoke();
}

}  // namespace rg
