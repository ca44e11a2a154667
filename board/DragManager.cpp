/*
 * Carries one shape at a time from press to drop. A press leads through the interstitial callback
 * to PickUp, which frees the shape from its socket; Update then moves it with the pointer, and on
 * release a ray decides between seating, merging and switching. objectToMove, _isDragging,
 * _lastParent and _defaultLayer hold the drag between those steps, and each ending must clear the
 * first two before another shape can be picked up. Endings that change the board also save it
 * through GameManager.
 */
#include "board/DragManager.h"

#include <algorithm>

#include "balls/PinSystem.h"
#include "balls/TriangeleRoad.h"
#include "board/KeepShapeManager.h"
#include "board/MergeManager.h"
#include "board/ObjectCollider.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/camera/Camera.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/LayerMask.h"
#include "platform/tween/Tweens.h"

namespace rg {

namespace {
constexpr float kRayLength = 150;
constexpr float kDragDepth = -0.5f;  // the dragged shape floats in front of the board
constexpr float kSwitchSeconds = 0.15f;
constexpr float kPunchSeconds = 0.4f;

bool IsHolder(const GameObject* g) {
    return g->CompareTag("Slot") || g->CompareTag("Socket");
}
}  // namespace

void DragManager::Awake() {
    _gm = GameManager::Instance();
    // Looked up on this same object; without a MergeManager, Merge finds no template and sends the
    // shape back.
    _merge = GetComponent<MergeManager>();
    _cam = Camera::main();
}

void DragManager::Update() {
    // While the panel is open the drag is frozen: neither movement nor release is handled until
    // the offer is answered.
    if (GameManager::gameVersion != GameVersion::Version1 && keepShapeManager && keepShapeManager->IsPanelOpen())
        return;
    // The shape in hand is already on its way to the target's socket: a press now would pick
    // it (or another) up mid-flight and leave a socket empty.
    if (_switch.IsActive()) return;

    if (Input::GetMouseButtonDown(0)) {
        // Every press asks for an interstitial; the SDK's interval decides whether one shows.
        Ref<DragManager> self = this;
        Ads::Get().ShowInterstitial(
            [self] {
                // The callback holds a Ref instead of a bare this, because the manager may be gone
                // by the time it runs.
                if (DragManager* dm = self.get()) dm->PickUp();
            },
            -1, false);
    }

    Camera* cam = _cam.get();
    GameObject* shape = objectToMove.get();
    if (!cam) return;
    const Vector3 pointer = Input::mousePosition();

    if (Input::GetMouseButton(0) && shape && _isDragging) {
        // The shape's own screen depth is fed back into the unprojection, so the pointer maps to a
        // world point as far from the camera as the shape is.
        screenPoint = cam->WorldToScreenPoint(shape->transform()->position());
        const Vector3 p = cam->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
        shape->transform()->SetPosition({p.x + offset.x, p.y + offset.y, kDragDepth});
    }

    shape = objectToMove.get();
    if (Input::GetMouseButtonUp(0) && shape) {
        // The ray passes through the shape in hand.
        shape->layer = LayerMask::NameToLayer("Ignore Raycast");
        RaycastHit hit;
        if (Physics::Raycast(cam->ScreenPointToRay(pointer), kRayLength, hit))
            OnReleaseMovment(hit);
        else
            OnRelease(_lastParent);
    }
}

void DragManager::PickUp() {
    // During a merge punch or a switch _isDragging is still true, so this guard also keeps a late
    // callback from replacing the shape in hand.
    if (_isDragging) return;
    Camera* cam = _cam.get();
    if (!cam) return;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), kRayLength, hit)) return;
    GameObject* shape = hit.gameObject;
    if (!shape || !shape->GetComponent<ObjectManager>()) return;

    _isDragging = true;
    objectToMove = shape;
    // Must be read here, before the release puts the shape on the layer that rays ignore.
    _defaultLayer = shape->layer;
    _lastParent = shape->ParentObject();
    if (GameObject* socket = _lastParent.get()) socket->layer = _defaultLayer;
    // SetColliders works on objectToMove, so that has to be set first.
    SetColliders(false);
    if (auto* pins = shape->GetComponent<ObjectCollider>(); pins && pins->index > 0) pins->ClearPins();
    shape->transform()->SetParent(nullptr, true);

    const Vector3 pointer = Input::mousePosition();
    screenPoint = cam->WorldToScreenPoint(shape->transform()->position());
    // Keeps the grabbed point under the pointer: with the shape at x 2 and the pointer at 1.5 the
    // offset is 0.5, and moving the pointer to 3 puts the shape at 3.5.
    offset = shape->transform()->position() - cam->ScreenToWorldPoint({pointer.x, pointer.y, screenPoint.z});
}

void DragManager::OnReleaseMovment(const RaycastHit& hit) {
    GameObject* target = hit.gameObject;
    if (!target) {
        OnRelease(_lastParent);
        return;
    }
    const bool keepOffer = GameManager::gameVersion != GameVersion::Version1;
    if (IsHolder(target)) {
        // The socket the shape came from can land here too, since PickUp took the shape out of it;
        // the shape is then simply seated again.
        if (target->ChildCount() == 0) {  // an empty socket
            OnRelease(target);
            return;
        }
        ObjectManager* inHolder = target->GetComponentInChildren<ObjectManager>();
        if (!inHolder) {
            // Something that is not a shape fills the socket: keep the board as it was.
            OnRelease(_lastParent);
            return;
        }
        OfferOrMerge(inHolder, target, keepOffer);
        return;
    }
    // The ray can meet the shape itself rather than its socket, so the socket is taken from the
    // shape's parent.
    if (target->CompareTag("Object")) {
        ObjectManager* shape = target->GetComponent<ObjectManager>();
        if (!shape) {
            OnRelease(_lastParent);
            return;
        }
        OfferOrMerge(shape, target->ParentObject(), keepOffer);
        return;
    }
    OnRelease(_lastParent);
}

void DragManager::OfferOrMerge(ObjectManager* target, GameObject* targetSocket, bool keepOffer) {
    KeepShapeManager* keep = keepShapeManager.get();
    // The offer keeps a copy of a merged shape, so only a drop that merges can take it.
    if (keepOffer && keep && keep->keepShape && WouldMerge(target)) {
        // The dragged shape stays in hand, colliders off, until KeepShape or NotKeepShape finishes
        // the drop.
        keep->OpenKeepShapePanel(target->level, _lastParent, targetSocket);
        return;
    }
    Merge(target->gameObject());
}

bool DragManager::WouldMerge(const ObjectManager* target) const {
    const GameObject* shape = objectToMove.get();
    const ObjectManager* dragged = shape ? shape->GetComponent<ObjectManager>() : nullptr;
    // In Version3 this is false for every pair, so a drop on another shape switches the two there,
    // even at equal levels.
    return GameManager::gameVersion != GameVersion::Version3 && dragged && target && dragged->level == target->level;
}

bool DragManager::Merge(GameObject* target) {
    GameObject* dragged = objectToMove.get();
    if (!dragged || !target) {
        OnRelease(_lastParent);
        return false;
    }
    auto* targetRecord = target->GetComponent<ObjectManager>();
    if (!WouldMerge(targetRecord)) {
        OnSwitch(target);
        return false;
    }
    // The target's level alone picks the result, which is enough because WouldMerge has found both
    // levels equal. With nine templates, level 3 takes entry 3, a level 4 shape, while level 8
    // takes entry 7 and stays at level 8.
    GameObject* tpl = _merge ? _merge->Merge(target) : nullptr;
    if (!tpl) {
        Log::Error("No shape template for a merge of level " + std::to_string(targetRecord->level) +
                   "; the shape goes back.");
        OnRelease(_lastParent);
        return false;
    }

    dragged->transform()->SetPosition(target->transform()->position());
    GameObject* socket = target->ParentObject();
    GameObject* merged = GameObject::Instantiate(tpl, socket ? socket->transform() : nullptr);
    if (GameManager* gm = _gm.get()) gm->objects.push_back(merged);
    const auto* mergedRecord = merged->GetComponent<ObjectManager>();
    OnShapeMerge.Raise(mergedRecord ? mergedRecord->level : 0);

    // One effect instance serves all merges: the first merge creates it from vfx, later ones move
    // it to the target and play its particle systems again.
    if (GameObject* effect = vfxSpawned.get()) {
        effect->transform()->SetPosition(target->transform()->position());
        for (ParticleSystem* ps : effect->GetComponentsInChildren<ParticleSystem>()) ps->Play();
    } else if (vfx) {
        vfxSpawned =
            GameObject::Instantiate(vfx.get(), target->transform()->position(), target->transform()->rotation());
    }

    // Seated before the punch starts, so that the punch works from the scale in the placement
    // tables.
    Seat(merged, socket);
    // No new drag starts until the punch is over.
    Ref<DragManager> self = this;
    Tweens::PunchScale(merged->transform(), Vector3{-1, -1, -1} / 3, kPunchSeconds, 8, 0.2f).OnComplete([self] {
        if (DragManager* dm = self.get()) {
            dm->objectToMove = nullptr;
            dm->_isDragging = false;
        }
    });

    // Each old shape leaves the board list and has its pin tweens stopped before it is destroyed,
    // so that neither the list nor a tween is left with a dead object.
    Forget(target);
    KillPins(target);
    Object::Destroy(target);

    Forget(dragged);
    KillPins(dragged);
    // Saved only now, when the merged shape is on the list and both old ones are off it: a board
    // of 6 goes to 7, then to 5.
    if (GameManager* gm = _gm.get()) gm->SaveList();
    Object::Destroy(dragged);
    return true;
}

// Trades the sockets of the two shapes. Parents change first because the tables give placements
// local to a socket; rotation and scale then jump to their table values and only the position
// glides.
void DragManager::OnSwitch(GameObject* targetObject) {
    GameObject* dragged = objectToMove.get();
    if (!dragged || !targetObject) return;
    GameObject* targetSocket = targetObject->ParentObject();
    dragged->transform()->SetParent(targetSocket ? targetSocket->transform() : nullptr, true);
    GameObject* lastParent = _lastParent.get();
    targetObject->transform()->SetParent(lastParent ? lastParent->transform() : nullptr, true);
    // The two shapes have changed sockets: the board is saved now, so that a quit (or any
    // commit) while they glide there keeps what the store and the board say alike.
    if (GameManager* gm = _gm.get()) gm->SaveList();

    dragged->transform()->SetLocalEulerAngles(GetLocalEulerAngles(dragged));
    dragged->transform()->SetLocalScale(GetLocalScale(dragged));
    const Vector3 draggedEnd = GetSnapPos(dragged);
    targetObject->transform()->SetLocalEulerAngles(GetLocalEulerAngles(targetObject));
    targetObject->transform()->SetLocalScale(GetLocalScale(targetObject));
    const Vector3 targetEnd = GetSnapPos(targetObject);

    Ref<DragManager> self = this;
    // Update checks this sequence and ignores input while it is active.
    _switch = Tweens::NewSequence();
    _switch.Append(Tweens::LocalMove(dragged->transform(), draggedEnd, kSwitchSeconds));
    // Join runs this move alongside the first, so the whole switch takes 0.15 seconds.
    _switch.Join(Tweens::LocalMove(targetObject->transform(), targetEnd, kSwitchSeconds));
    _switch.SetTarget(this);
    _switch.OnComplete([self] {
        DragManager* dm = self.get();
        if (!dm) return;
        // The layer and colliders come back only after the glide, and both need objectToMove, so
        // it is cleared last.
        if (GameObject* shape = dm->objectToMove.get()) shape->layer = dm->_defaultLayer;
        dm->SetColliders(true);
        dm->objectToMove = nullptr;
        dm->_isDragging = false;
    });
}

// Common ending for a drop in an empty socket and for each fallback to _lastParent. It saves the
// board even when no shape is in hand.
void DragManager::OnRelease(GameObject* socket) {
    _isDragging = false;
    GameObject* shape = objectToMove.get();
    if (shape) {
        Seat(shape, socket);
        shape->layer = _defaultLayer;
        SetColliders(true);
    }
    // Cleared after SetColliders, which would otherwise find no shape and leave the colliders off.
    objectToMove = nullptr;
    if (GameManager* gm = _gm.get()) gm->SaveList();
}

void DragManager::SetColliders(bool enabled) {
    GameObject* shape = objectToMove.get();
    if (!shape) return;
    if (auto* own = shape->GetComponent<Collider>()) own->SetEnabled(enabled);
    // Shapes with a TriangeleRoad among their children have a further box collider, which is
    // switched along with the shape's own.
    if (shape->GetComponentInChildren<TriangeleRoad>(true))
        if (auto* box = shape->GetComponentInChildren<BoxCollider>(true)) box->SetEnabled(enabled);
}

void DragManager::KillPins(GameObject* parent) {
    if (!parent) return;
    for (PinSystem* pin : parent->GetComponentsInChildren<PinSystem>(true)) Tweens::Kill(pin->gameObject());
}

void DragManager::Forget(GameObject* shape) {
    GameManager* gm = _gm.get();
    if (!gm) return;
    // Entries are matched by object identity, and a shape that is not on the list changes nothing.
    auto it = std::find_if(gm->objects.begin(), gm->objects.end(),
                           [shape](const Ref<GameObject>& r) { return r.get() == shape; });
    if (it != gm->objects.end()) gm->objects.erase(it);
}

// Accepting the offer merges first and then fills the emptied socket. Two level 3 shapes, with
// higher templates to climb to, leave a level 4 in mergedGrid and a new level 3 in lastParent.
void DragManager::KeepShape(int shapeLevel, GameObject* lastParent, GameObject* mergedGrid) {
    // The offer names the socket, not the shape, so the target is looked up again; if it has gone,
    // the dragged shape returns to its old socket.
    ObjectManager* target = mergedGrid ? mergedGrid->GetComponentInChildren<ObjectManager>() : nullptr;
    if (!target) {
        OnRelease(_lastParent);
        return;
    }
    // A switch leaves no room for a copy: the target is moving into lastParent.
    if (!Merge(target->gameObject())) return;
    GameObject* tpl = _merge ? _merge->Merge(shapeLevel) : nullptr;
    // The merge is already done and saved at this point, so a missing template costs only the
    // copy.
    if (!tpl) {
        Log::Error("No shape template of level " + std::to_string(shapeLevel) + " to keep.");
        return;
    }
    GameObject* kept = GameObject::Instantiate(tpl, lastParent ? lastParent->transform() : nullptr);
    GameManager* gm = _gm.get();
    if (gm) gm->objects.push_back(kept);
    Seat(kept, lastParent);
    // Merge saved the board before the copy existed, so it is saved once more with the copy on the
    // list.
    if (gm) gm->SaveList();
}

// Declining still completes the drop as an ordinary merge, just without the copy.
void DragManager::NotKeepShape(GameObject* targetGrid) {
    ObjectManager* target = targetGrid ? targetGrid->GetComponentInChildren<ObjectManager>() : nullptr;
    if (!target) {
        OnRelease(_lastParent);
        return;
    }
    Merge(target->gameObject());
}

}  // namespace rg
