/*
 * Feeds balls from a row of slots back into play and takes returning ones in. A seated ball is
 * simply the first child of its slot, so the scene hierarchy records who sits where, while
 * _waiting lists the balls that found no slot. A frame seats waiting balls first, then counts time
 * while slot 0 holds a ball; a full count throws that ball, after which the row closes up and the
 * freed slot goes to the waiting balls.
 */
#include "balls/PipeManager.h"

#include <algorithm>

#include "balls/BallMovement.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace rg {

void PipeManager::Start() {
    // The key's presence decides, not its value, and it is read once here.
    spawnable = PlayerPrefs::HasKey(StoredKeys::tutorial);
}

void PipeManager::RemapRefs(const RefRemap& remap) {
    remap(ballSlots);
    for (auto& c : _pipeCorners) remap(c);
}

GameObject* PipeManager::FirstChild(const Ref<GameObject>& slot) {
    return slot && slot->ChildCount() > 0 ? slot->ChildObject(0) : nullptr;
}

void PipeManager::Update() {
    ServeWaiting();
    // An empty slot 0 pauses the count where it stands instead of resetting it.
    if (!spawnable || ballSlots.empty() || !FirstChild(ballSlots[0])) return;
    if (_curTime < _triggerTime) {
        _curTime += Time::deltaTime();
        return;
    }
    if (FirstChild(ballSlots[0])) {
        _curTime = 0;
        TrowBall();
    }
}

void PipeManager::TrowBall() {
    GameObject* ball = FirstChild(ballSlots[0]);
    // Detach first: ReArray at the end must find slot 0 empty to move the next ball up.
    ball->transform()->SetParent(nullptr, true);
    if (auto* collider = ball->GetComponent<SphereCollider>()) collider->SetTrigger(false);
    if (auto* movement = ball->GetComponent<BallMovement>()) {
        movement->direction = Vector3{1, 0, 0};
        movement->rotationDirection = Vector3{0, 0, -1};
        movement->isOutPipe = true;
    }
    if (auto* renderer = ball->GetComponent<MeshRenderer>()) renderer->SetEnabled(true);
    ReArray();
}

void PipeManager::ReArray() {
    const int n = static_cast<int>(ballSlots.size());
    int e = -1;
    // With slots [-, A, B], A moves to 0, the walk restarts and B moves to 1. A move always lowers
    // a ball's index, so the restarts come to an end.
    for (int i = 0; i < n; ++i) {
        if (!ballSlots[i]) continue;  // a missing slot is neither empty nor full
        GameObject* ball = FirstChild(ballSlots[i]);
        if (!ball && e == -1) {
            e = i;
        } else if (ball && e != -1) {
            ball->transform()->SetParent(ballSlots[e]->transform(), true);
            e = -1;
            i = -1;  // the walk starts again at slot 0
        }
    }
    ReTransform();
    ServeWaiting();
}

void PipeManager::ReTransform() {
    for (const auto& slot : ballSlots)
        if (GameObject* ball = FirstChild(slot)) ball->transform()->SetLocalPosition(Vector3::zero());
}

GameObject* PipeManager::GetFirstEmptySlot() const {
    for (const auto& slot : ballSlots)
        if (slot && slot->ChildCount() == 0) return slot.get();
    return nullptr;
}

void PipeManager::ChangeCorner(int level) {
    const auto& pipes = GameManager::Instance()->PipeList;
    const int last = static_cast<int>(pipes.size()) - 1;
    // With five pipes, level 4 takes pipe 4 and level 7 takes pipe 3. A negative level passes
    // through and is rejected below, which leaves the old corners in place.
    const int p = level <= last ? level : 3;
    if (p < 0 || p > last || !pipes[p] || pipes[p]->ChildCount() < 4) {
        Log::Error("PipeManager.ChangeCorner(" + std::to_string(level) + "): GameManager.PipeList has no pipe " +
                   std::to_string(p) + " with four corners (" + std::to_string(pipes.size()) + " pipes).");
        return;
    }
    for (int i = 0; i < 4; ++i) _pipeCorners[i] = pipes[p]->ChildObject(i);
}

bool PipeManager::PutInSlot(GameObject* ball) {
    if (!ball) return false;
    if (GameObject* slot = GetFirstEmptySlot()) {
        // A seated ball must leave the queue, or ServeWaiting would later seat it again.
        std::erase_if(_waiting, [ball](const Ref<GameObject>& w) { return w.get() == ball; });
        ball->transform()->SetParent(slot->transform(), true);
        ball->transform()->SetLocalPosition(Vector3::zero());
        return true;
    }
    // A second arrival keeps the ball's first place in the queue.
    if (!IsWaiting(ball)) _waiting.emplace_back(ball);
    return false;
}

bool PipeManager::IsWaiting(const GameObject* ball) const {
    return std::any_of(_waiting.begin(), _waiting.end(), [ball](const Ref<GameObject>& w) { return w.get() == ball; });
}

int PipeManager::waitingCount() const {
    // Destroyed balls can stay queued until they reach the front, so they are left out here.
    return static_cast<int>(
        std::count_if(_waiting.begin(), _waiting.end(), [](const Ref<GameObject>& w) { return bool(w); }));
}

void PipeManager::ServeWaiting() {
    while (!_waiting.empty()) {
        if (!_waiting.front()) {  // destroyed while it waited
            _waiting.pop_front();
            continue;
        }
        GameObject* slot = GetFirstEmptySlot();
        if (!slot) return;
        GameObject* ball = _waiting.front().get();
        _waiting.pop_front();
        ball->transform()->SetParent(slot->transform(), true);
        ball->transform()->SetLocalPosition(Vector3::zero());
        _curTime = 0;  // an arrival, like every other
    }
}

}  // namespace rg
