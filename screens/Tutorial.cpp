/*
 * Guides a new player from one step to the next, driven from two sides: clicks on the buy button
 * run SecondSequence and later FouthSequence, while Update watches sockets 33 and 41 and triggers
 * ThirdSequence, FifthSequence and SixthSequence. Each change of step stops the pointer of the
 * step before and opens only the colliders and buttons needed next. The scales and rotations
 * recorded in FirstSequence are what ResetHand restores, so they have to be read before any
 * pointer moves. FouthSequence serves both step 4 and step 6, told apart by merge. The stored mark
 * is written only in SixthSequence, so leaving earlier means starting again from step 1.
 */
#include "screens/Tutorial.h"

#include <string>

#include "audio/Options.h"
#include "balls/PipeManager.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "core/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rg {

namespace {
constexpr float kHandDepth = 0.905f;  // the hand floats just over the board
constexpr float kUiPulseSeconds = 0.6f;
constexpr Vector3 kUiHandTilt{30, 0, 0};
constexpr float kPressSeconds = 0.4f;
constexpr Vector3 kHandPress{10, 0, 0};
constexpr float kTouchGrowSeconds = 0.8f;
constexpr float kHandMoveSeconds = 1;
constexpr float kHandPauseSeconds = 1;

// An unset or vanished object is skipped, so a step still runs with the parts that remain.
void SetActive(GameObject* g, bool active) {
    if (g) g->SetActive(active);
}
void SetInteractable(Button* b, bool on) {
    if (b) b->SetInteractable(on);
}
}  // namespace

void Tutorial::Start() {
    // Only the presence of the key counts, not its value.
    if (!PlayerPrefs::HasKey(StoredKeys::tutorial)) {
        // The highest index used is 41, hence 42 sockets. With 41 of them SocketAt(41) returns
        // nullptr, HasShape stays false and FifthSequence is never reached.
        if (sockets.size() < static_cast<std::size_t>(kMinSockets))
            Log::Error("Tutorial on " + gameObject()->name + " needs at least " + std::to_string(kMinSockets) +
                       " sockets but has " + std::to_string(sockets.size()) +
                       "; the steps on missing sockets never run.");
        if (targetTransforms.size() < 2)
            Log::Error("Tutorial on " + gameObject()->name + " needs two target positions but has " +
                       std::to_string(targetTransforms.size()) + "; the hand stays over the new shape.");
        FirstSequence();
        return;
    }
    RemoveTutorial();
}

// Clears away the tutorial when it was finished in an earlier run. Tweens are killed before their
// object is destroyed, so none is left running on it.
void Tutorial::RemoveTutorial() {
    if (GameManager::gameVersion == GameVersion::Version1)
        if (GameObject* banner = TutorialBanner.get()) Object::Destroy(banner);
    Tweens::Kill(gameObject());
    if (GameObject* hand = _hand.get()) Object::Destroy(hand);
    Object::Destroy(gameObject());
}

// Polls the sockets instead of waiting for a drop event. Each flag is set by the sequence it
// guards, so a transition runs once even though the shape stays on its socket in later frames.
void Tutorial::Update() {
    if (!_isThird && HasShape(kFirstTarget)) ThirdSequence();
    if (!_isFifth && HasShape(kSecondTarget)) FifthSequence();
    // A shape arriving on socket 41 starts FifthSequence first, and this test then runs in the
    // same frame. The level tells the two apart: a level 1 shape was just dropped, a level 2 shape
    // is the result of the merge.
    if (!_isSixth && HasShape(kSecondTarget)) {
        // HasShape has just found the socket and at least one child, so neither is tested again.
        const GameObject* shape = SocketAt(kSecondTarget)->ChildObject(0);
        const auto* record = shape->GetComponent<ObjectManager>();
        if (record && record->level == 2) SixthSequence();
    }
}

void Tutorial::FirstSequence() {
    SetBanner("Tutorial 1/6", "Add a Shape");
    // A tutorial that starts again starts from nothing: every stored setting goes but the
    // player's options.
    const Options::StoredSwitches options = Options::Keep();
    // The options have to be copied out before this call, which removes them with everything else,
    // and written back after it.
    PlayerPrefs::DeleteAll();
    Options::Restore(options);
    if (Button* b = spawnButton.get()) {
        // The listener holds a Ref, not a plain this, because the button can outlive the tutorial
        // and be clicked after it is gone.
        Ref<Tutorial> self = this;
        _secondListener = b->onClick.AddListener([self] {
            if (Tutorial* t = self.get()) t->SecondSequence();
        });
        _hasSecondListener = true;
    }
    // With every socket collider off, each later step opens just the socket it wants used.
    for (int i = 0; i < static_cast<int>(sockets.size()); ++i) SetSocketCollider(i, false);

    // The resting pose is recorded before StartUiPointer. Read later, it could be a value from the
    // middle of a pulse, and ResetHand would restore that.
    if (Transform* circle = UiPart(0)) uiCircleScale = circle->localScale();
    if (Transform* hand = UiPart(1)) uiHandRotation = hand->localEulerAngles();
    if (Transform* hand = HandPart(0)) handRotation = hand->localEulerAngles();
    if (Transform* circle = HandPart(1)) circleScale = circle->localScale();
    StartUiPointer();
}

void Tutorial::SecondSequence() {
    SetBanner("Tutorial 2/6", "Drag the Shape");
    Button* b = spawnButton.get();
    SetInteractable(b, false);
    // The first click has done its work. If this listener stayed, the purchases of steps 3 and 5
    // would send the tutorial back to step 2.
    if (b && _hasSecondListener) b->onClick.RemoveListener(_secondListener);
    _hasSecondListener = false;
    ShowUiPointer(false);
    ResetHand();
    SetSocketCollider(kFirstTarget, true);
    // A missing target is passed as nullptr, and the hand then presses without moving.
    StartHandLoop(targetTransforms.size() > 0 ? targetTransforms[0].get() : nullptr);
}

void Tutorial::ThirdSequence() {
    SetBanner("Tutorial 3/6", "Add a Shape");
    // The hand's loop repeats without end, so it has to be stopped explicitly once the shape is in
    // place.
    sequence.Kill();
    _isThird = true;
    if (Button* b = spawnButton.get()) {
        b->SetInteractable(true);
        Ref<Tutorial> self = this;
        // This listener stays for two purchases: the click of step 3 leads to step 4 and the click
        // of step 5 to step 6. SixthSequence removes it.
        _fourthListener = b->onClick.AddListener([self] {
            if (Tutorial* t = self.get()) t->FouthSequence();
        });
        _hasFourthListener = true;
    }
    SetSocketCollider(kLandingSocket, false);
    SetSocketCollider(kFirstTarget, false);
    GameObject* target = SocketAt(kFirstTarget);
    // Remembered so that SixthSequence can switch on again the colliders that SetColliders(false)
    // turns off below. It has to be set before that call.
    firstObj = target && target->ChildCount() > 0 ? target->ChildObject(0) : nullptr;
    SetActive(_hand.get(), false);
    ShowUiPointer(true);
    // The first shape can no longer be picked up or dropped on.
    SetColliders(false);
    SetSocketCollider(kSecondTarget, true);
    StartUiPointer();
}

// Runs after the second and the third purchase. The hand points at socket 41 both times; only the
// banner differs, since FifthSequence has set merge by the second run.
void Tutorial::FouthSequence() {
    if (merge)
        SetBanner("Tutorial 6/6", "Drag to Merge the Shapes");
    else
        SetBanner("Tutorial 4/6", "Drag the Shape");
    SetInteractable(spawnButton.get(), false);
    ShowUiPointer(false);
    ResetHand();
    StartHandLoop(targetTransforms.size() > 1 ? targetTransforms[1].get() : nullptr);
}

void Tutorial::FifthSequence() {
    SetBanner("Tutorial 5/6", "Add a Shape");
    // Changes what the still registered click listener shows next, "Tutorial 6/6" instead of 4/6.
    merge = true;
    sequence.Kill();
    _isFifth = true;
    SetInteractable(spawnButton.get(), true);
    // The third shape can only be dropped on the shape standing there.
    SetSocketCollider(kSecondTarget, false);
    SetActive(_hand.get(), false);
    ShowUiPointer(true);
    StartUiPointer();
}

// Ends the tutorial once the merge has happened: gives back all controls, stores the result and
// destroys the tutorial with its hand.
void Tutorial::SixthSequence() {
    if (GameManager::gameVersion == GameVersion::Version1) SetActive(TutorialBanner.get(), false);
    _isSixth = true;
    if (Button* b = spawnButton.get()) {
        b->SetInteractable(true);
        // The flag guards the token, which is meaningful only after AddListener has returned it.
        if (_hasFourthListener) b->onClick.RemoveListener(_fourthListener);
    }
    _hasFourthListener = false;
    // Undoes the closing done in FirstSequence. The loop begins at 1 and the landing socket, index
    // 0, follows on its own line.
    for (int i = 1; i < static_cast<int>(sockets.size()); ++i) SetSocketCollider(i, true);
    SetSocketCollider(kLandingSocket, true);
    SetColliders(true);

    sequence.Complete();
    sequence.Kill();
    sequence = Sequence{};
    ResetHand();

    // From here on Start takes the RemoveTutorial path.
    PlayerPrefs::SetInt(StoredKeys::tutorial, 1);
    // The shapes placed during the tutorial are stored for the first time.
    if (GameManager* gm = GameManager::Instance()) gm->SaveList();
    if (PipeManager* pipe = pipeManager.get()) pipe->spawnable = true;

    if (GameObject* hand = _hand.get()) {
        Tweens::Kill(hand);
        Object::Destroy(hand);
    }
    Tweens::Kill(gameObject());
    Object::Destroy(gameObject());
}

void Tutorial::SetBanner(const char* number, const char* instruction) {
    if (GameManager::gameVersion != GameVersion::Version1) return;
    SetActive(TutorialBanner.get(), true);
    if (Text* t = TutorialNumber.get()) t->SetText(number);
    if (Text* t = TutorialSequance.get()) t->SetText(instruction);
}

// Both tweens run back and forth without end: a circle recorded at scale 1 grows to 1.5 in 0.6 s
// and shrinks back in another 0.6 s. ResetHand has to stop them before they are started again.
void Tutorial::StartUiPointer() {
    if (Transform* circle = UiPart(0))
        Tweens::Scale(circle, uiCircleScale * 1.5f, kUiPulseSeconds).SetLoops(-1, LoopType::Yoyo);
    if (Transform* hand = UiPart(1))
        Tweens::LocalRotate(hand, kUiHandTilt, kUiPulseSeconds).SetLoops(-1, LoopType::Yoyo);
}

void Tutorial::StartHandLoop(const Transform* target) {
    GameObject* hand = _hand.get();
    if (!hand) return;
    if (GameObject* landing = SocketAt(kLandingSocket)) {
        Vector3 at = landing->transform()->position();
        // Only x and y come from the landing socket. The depth is fixed here, while the move below
        // ends at the target's own z.
        at.z = kHandDepth;
        hand->transform()->SetPosition(at);
    }
    hand->SetActive(true);

    // The callbacks run long after this method returns, so they hold a Ref and check it on each
    // loop.
    Ref<Transform> touch = HandPart(1);
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([touch] {
        if (Transform* t = touch.get()) t->gameObject()->SetActive(true);
    });
    // Appended steps run one after another: 0.4 s press, 0.8 s circle growth, 1 s move and 1 s
    // pause make a loop of 3.2 s, or 2.2 s without a target.
    if (Transform* graphic = HandPart(0)) s.Append(Tweens::LocalRotate(graphic, kHandPress, kPressSeconds));
    if (Transform* t = touch.get()) s.Append(Tweens::Scale(t, circleScale * 1.5f, kTouchGrowSeconds));
    s.AppendCallback([touch] {
        if (Transform* t = touch.get()) t->gameObject()->SetActive(false);
    });
    if (target) s.Append(Tweens::Move(hand->transform(), target->position(), kHandMoveSeconds));
    s.AppendInterval(kHandPauseSeconds);
    // Restart puts the hand back over the landing socket for each round; Yoyo would show it
    // dragging the shape backwards.
    s.SetLoops(-1, LoopType::Restart);
    s.SetTarget(this);
    sequence = s;
}

// Tweens are killed before the pose is written, since a running tween would overwrite the restored
// value on its next update.
void Tutorial::ResetHand() {
    Transform* uiCircle = UiPart(0);
    Transform* uiHand = UiPart(1);
    if (uiCircle) Tweens::Kill(uiCircle);
    if (uiHand) Tweens::Kill(uiHand);
    if (uiCircle) uiCircle->SetLocalScale(uiCircleScale);
    if (uiHand) uiHand->SetLocalEulerAngles(uiHandRotation);

    if (GameObject* hand = _hand.get()) Tweens::Kill(hand);
    Transform* graphic = HandPart(0);
    Transform* touch = HandPart(1);
    if (graphic) Tweens::Kill(graphic);
    if (touch) Tweens::Kill(touch);
    if (graphic) graphic->SetLocalEulerAngles(handRotation);
    if (touch) touch->SetLocalScale(circleScale);
}

void Tutorial::ShowUiPointer(bool shown) {
    if (Transform* circle = UiPart(0)) circle->gameObject()->SetActive(shown);
    if (Transform* hand = UiPart(1)) hand->gameObject()->SetActive(shown);
}

void Tutorial::SetColliders(bool enabled) {
    GameObject* shape = firstObj.get();
    if (!shape) return;
    for (BoxCollider* box : shape->GetComponents<BoxCollider>()) box->SetEnabled(enabled);
    if (GameObject* child = shape->ChildObject(2))
        if (auto* box = child->GetComponent<BoxCollider>()) box->SetEnabled(enabled);
}

void Tutorial::SetSocketCollider(int index, bool enabled) {
    if (GameObject* socket = SocketAt(index))
        if (auto* collider = socket->GetComponent<Collider>()) collider->SetEnabled(enabled);
}

GameObject* Tutorial::SocketAt(int index) const {
    // The comparison is made in int, so a negative index is caught before the cast to size_t would
    // turn it into a huge one.
    if (index < 0 || index >= static_cast<int>(sockets.size())) return nullptr;
    return sockets[static_cast<std::size_t>(index)].get();
}

bool Tutorial::HasShape(int index) const {
    const GameObject* socket = SocketAt(index);
    return socket && socket->ChildCount() > 0;
}

Transform* Tutorial::UiPart(int index) const {
    return transform()->childCount() > index ? transform()->GetChild(index) : nullptr;
}

// Returns nullptr when the hand is gone or has too few children; index 1 needs at least two.
// Callers leave out the part that is missing.
Transform* Tutorial::HandPart(int index) const {
    const GameObject* hand = _hand.get();
    if (!hand || hand->transform()->childCount() <= index) return nullptr;
    return hand->transform()->GetChild(index);
}

// Hands over each Ref field of the class, lists included. A new Ref field has to be added here as
// well.
void Tutorial::RemapRefs(const RefRemap& remap) {
    remap(pipeManager);
    remap(_hand);
    remap(spawnButton);
    remap(sockets);
    remap(targetTransforms);
    remap(firstObj);
    remap(TutorialBanner);
    remap(TutorialNumber);
    remap(TutorialSequance);
}

}  // namespace rg
