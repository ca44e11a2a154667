#pragma once

#include <array>
#include <deque>
#include <vector>

#include "platform/scene/Singleton.h"

namespace rg {

// The return pipe: a row of slots where balls wait, a throw of the ball in slot 0 every
// 2 s, and the four corners that shape the way back from the holes. A ball that arrives
// while every slot is taken waits for the first slot that frees.
class PipeManager : public Singleton<PipeManager> {
    RG_COMPONENT(PipeManager)

public:
    std::vector<Ref<GameObject>> ballSlots;  // slot 0 is the exit; a waiting ball is a slot's child
    float _triggerTime = 2;                  // seconds between throws
    float _curTime = 0;                      // seconds counted toward the next throw
    std::array<Ref<GameObject>, 4> _pipeCorners;
    bool spawnable = false;  // throws only once the tutorial has ended

    void Start() override;
    void Update() override;
    void RemapRefs(const RefRemap& remap) override;

    // Closes the gaps in the slot row, keeping the balls' order, and seats each ball.
    void ReArray();
    // The first slot without a child, or nullptr when every slot is taken.
    GameObject* GetFirstEmptySlot() const;
    // Takes the four corners from GameManager.PipeList (entry `level`, or 3 past the end).
    void ChangeCorner(int level);

    // A ball arriving in the pipe: it takes the first free slot at the slot's origin, or,
    // with every slot taken, waits where it is until a slot frees. Returns whether it is seated.
    bool PutInSlot(GameObject* ball);
    bool IsWaiting(const GameObject* ball) const;
    int waitingCount() const;

private:
    void TrowBall();
    void ReTransform();
    // Seats waiting balls, first come first served, while slots are free.
    void ServeWaiting();
    static GameObject* FirstChild(const Ref<GameObject>& slot);

    std::deque<Ref<GameObject>> _waiting;
};

}  // namespace rg
