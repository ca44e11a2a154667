#include "balls/SpawnedBallAnim.h"

#include "balls/PipeHole.h"
#include "balls/PipeManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Time.h"

namespace rg {

void SpawnedBallAnim::Update() {
    if (isUsed) return;  // landed in this frame's physics step; the component goes at its end
    transform()->SetPosition(transform()->position() - Vector3{0, 1, 0} * Time::deltaTime() * 4);
}

void SpawnedBallAnim::OnTriggerEnter(Collider* other) {
    if (isUsed || !other || !other->GetComponent<PipeHole>()) return;
    isUsed = true;
    PipeManager* pipe = PipeManager::Instance();
    pipe->_curTime = 0;
    pipe->PutInSlot(gameObject());
    Object::Destroy(this);
}

}  // namespace rg
