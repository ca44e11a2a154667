#pragma once

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/UIEvent.h"

namespace rg {

class Button;
class PipeManager;
class Text;

// The six-step tutorial of the first play: buy a shape, drag it to socket 33, buy a second,
// drag it to socket 41, buy a third and merge it into the second. It steers the player by
// switching colliders of sockets and shapes, by enabling the buy button, by a pulsing
// on-screen pointer over that button (the tutorial's children 0 and 1) and by a world-space
// hand that presses on the new shape and moves to the target. Its end writes "_tutorial".
class Tutorial : public Component {
    RG_COMPONENT(Tutorial)

public:
    // Socket indices the steps refer to.
    static constexpr int kLandingSocket = 0;
    static constexpr int kFirstTarget = 33;
    static constexpr int kSecondTarget = 41;
    static constexpr int kMinSockets = kSecondTarget + 1;

    Ref<PipeManager> pipeManager;
    Ref<GameObject> _hand;  // child 0 the hand graphic, child 1 the touch circle
    Ref<Button> spawnButton;
    std::vector<Ref<GameObject>> sockets;          // 0 landing, 33 first target, 41 second target
    std::vector<Ref<Transform>> targetTransforms;  // over socket 33, over socket 41
    Sequence sequence;                             // the looping hand animation, or a stale handle
    Vector3 circleScale;
    Vector3 uiCircleScale;
    Vector3 handRotation;
    Vector3 uiHandRotation;
    Ref<GameObject> firstObj;  // the shape placed on socket 33
    Ref<GameObject> TutorialBanner;
    Ref<Text> TutorialNumber;
    Ref<Text> TutorialSequance;
    bool merge = false;
    bool _isThird = false;
    bool _isFifth = false;
    bool _isSixth = false;

    void Start() override;
    void Update() override;
    void RemapRefs(const RefRemap& remap) override;

    void FirstSequence();
    void SecondSequence();
    void ThirdSequence();
    void FouthSequence();
    void FifthSequence();
    void SixthSequence();

private:
    // Under Version1 only: the step number and the instruction on the banner.
    void SetBanner(const char* number, const char* instruction);
    // The pulsing circle and the wiggling hand of the on-screen pointer.
    void StartUiPointer();
    // Shows the hand over socket 0 and loops its press-and-move toward the target.
    void StartHandLoop(const Transform* target);
    // Stops both pointers and puts their parts back to the recorded scale and rotation.
    void ResetHand();
    void ShowUiPointer(bool shown);
    // The colliders of the first shape: its own box colliders and the one of its child 2.
    void SetColliders(bool enabled);
    void SetSocketCollider(int index, bool enabled);
    // The socket at that index, or nullptr when the list is too short or it is gone.
    GameObject* SocketAt(int index) const;
    bool HasShape(int index) const;
    void RemoveTutorial();
    Transform* UiPart(int index) const;
    Transform* HandPart(int index) const;

    UIEvent::Token _secondListener = 0;
    UIEvent::Token _fourthListener = 0;
    bool _hasSecondListener = false;
    bool _hasFourthListener = false;
};

}  // namespace rg
