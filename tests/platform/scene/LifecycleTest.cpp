/*
 * Checks the order of lifecycle calls and the moment at which objects disappear. Recorder
 * components write their calls into the fixture's journal; a test steps the engine and compares
 * the journal with the expected sequence. Awake and OnEnable run as soon as a component is added
 * to an active object, or at EndBatch when a batch is open, while Start waits for a frame. Destroy
 * takes effect at the end of a frame, or later with a delay, and DestroyImmediate within the call.
 * The last test checks which frame steps a class is called for and how that holds up when many
 * objects go.
 */
#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "tests/platform/scene/SceneFixture.h"

namespace rg::test {
namespace {

using Journal = std::vector<std::string>;

// The journal without the fixed steps, whose count depends on the accumulated time.
Journal Frameless(const Journal& j) {
    Journal out;
    // Matching on a substring drops the fixed steps of every id and keeps the order of the rest.
    for (const auto& e : j)
        if (e.find("FixedUpdate") == std::string::npos) out.push_back(e);
    return out;
}

// Without the batch, Awake and OnEnable would meet a null journal and leave no entry. The recorder
// keeps the address of j, so j must outlive it. On an inactive object EndBatch wakes nothing, and
// both calls wait for activation.
Recorder* AddRecorder(GameObject* g, Journal& j, const std::string& id) {
    Engine::Get().BeginBatch();  // set the fields before Awake runs
    auto* r = g->AddComponent<Recorder>();
    r->journal = &j;
    r->id = id;
    Engine::Get().EndBatch();
    return r;
}

// The journal outlives the objects: the fixture resets the engine before it goes.
class LifecycleTest : public SceneTest {
protected:
    Journal j;
};

TEST_F(LifecycleTest, FrameOrderOfOneComponent) {
    AddRecorder(GameObject::Create("a"), j, "a");
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable"}));
    j.clear();
    // 0.02 s: exactly one fixed step this frame.
    Engine::Get().Step(0.02f);
    EXPECT_EQ(j, (Journal{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    j.clear();
    Engine::Get().Step(0.01f);  // no fixed step: 0.01 s accumulated
    EXPECT_EQ(j, (Journal{"a:Update", "a:LateUpdate"}));
    j.clear();
    Engine::Get().Step(0.05f);  // 0.06 s accumulated: three fixed steps
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:FixedUpdate"), 3);
}

TEST_F(LifecycleTest, BatchAwakesEverythingBeforeAnyStart) {
    Engine::Get().BeginBatch();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* ra = a->AddComponent<Recorder>();
    ra->journal = &j;
    ra->id = "a";
    auto* rb = b->AddComponent<Recorder>();
    rb->journal = &j;
    rb->id = "b";
    // Nothing wakes while the batch is open, so the fields of both recorders are set in time.
    EXPECT_TRUE(j.empty());
    Engine::Get().EndBatch();
    Frames(1);
    // Only the first six entries are compared; the updates of the same frame come after them.
    EXPECT_EQ(Journal(j.begin(), j.begin() + 6),
              (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        RG_COMPONENT(Spawner)
        Journal* j = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            // Spawner's object is active and no batch is open, so Awake and OnEnable run inside
            // this call, before the journal is set.
            auto* r = gameObject()->AddComponent<Recorder>();
            r->journal = j;
            r->id = "late";
        }
    };
    GameObject::Create("s")->AddComponent<Spawner>()->j = &j;
    Frames(1);
    EXPECT_TRUE(j.empty()) << "fields were set after Awake, so nothing is journaled yet";
    Frames(1);
    // A frame of 1/60 s is shorter than a fixed step of 0.02 s. The second frame brings the sum to
    // about 0.033 s, so one FixedUpdate falls between Start and Update and has to be filtered out
    // before the two can be compared as neighbours.
    Journal f = Frameless(j);
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(Journal(f.begin(), f.begin() + 2), (Journal{"late:Start", "late:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForAwakeAndDisableEnableHooks) {
    GameObject* g = GameObject::Create("g");
    g->SetActive(false);
    auto* r = AddRecorder(g, j, "g");
    EXPECT_TRUE(j.empty());
    Frames(2);
    EXPECT_TRUE(j.empty());
    // Activation wakes and enables the component within the call, with no frame in between.
    g->SetActive(true);
    EXPECT_EQ(j, (Journal{"g:Awake", "g:OnEnable"}));
    j.clear();
    // The component is disabled before its first frame, so its Start is still due and comes only
    // after it is enabled again.
    r->SetEnabled(false);
    EXPECT_EQ(j, (Journal{"g:OnDisable"}));
    Frames(1);
    EXPECT_EQ(j, (Journal{"g:OnDisable"})) << "a disabled component neither starts nor updates";
    r->SetEnabled(true);
    Frames(1);
    Journal f = Frameless(j);
    // Entry 0 is the OnDisable from before, so the comparison begins at entry 1.
    EXPECT_EQ(Journal(f.begin() + 1, f.begin() + 4), (Journal{"g:OnEnable", "g:Start", "g:Update"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(p->transform());
    AddRecorder(c, j, "c");
    j.clear();
    // The child keeps its own active flag; it is inactive only through its parent, yet its
    // components still get OnDisable.
    p->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(j, (Journal{"c:OnDisable"}));
    EXPECT_EQ(GameObject::Find("c"), nullptr) << "Find skips inactive objects";
    p->SetActive(true);
    EXPECT_EQ(GameObject::Find("c"), c);
}

TEST_F(LifecycleTest, DeferredDestroyRunsAtEndOfFrameAndHandlesGoNull) {
    struct Killer : Component {
        RG_COMPONENT(Killer)
        GameObject* victim = nullptr;
        bool stillThere = false;
        bool found = true;
        void Update() override {
            // Clearing victim at the end makes this run once, so later frames do not touch a
            // pointer to an object that is gone.
            if (!victim) return;
            Destroy(victim);
            // A new handle made after the mark still resolves, while Find already skips the
            // object: marked and destroyed are two separate states.
            stillThere = Ref<GameObject>(victim) != nullptr;
            found = GameObject::Find("victim") != nullptr;
            victim = nullptr;
        }
    };
    GameObject* v = GameObject::Create("victim");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(v->transform());
    // The recorder sits on the child, so the journal shows that destroying the parent takes its
    // children through the same steps.
    AddRecorder(child, j, "child");
    Ref<GameObject> vr(v), cr(child);
    auto* k = GameObject::Create("k")->AddComponent<Killer>();
    k->victim = v;
    j.clear();
    // Killer marks the tree during Update, and the child still gets its LateUpdate in this frame;
    // OnDisable and OnDestroy follow it.
    Frames(1);
    EXPECT_TRUE(k->stillThere) << "the object lives until the end of the frame";
    EXPECT_FALSE(k->found) << "but lookups no longer find it";
    EXPECT_FALSE(vr);
    EXPECT_FALSE(cr);
    EXPECT_TRUE(vr == nullptr);
    // The child started, updated, and was destroyed at the end of the same frame.
    EXPECT_EQ(Frameless(j),
              (Journal{"child:Start", "child:Update", "child:LateUpdate", "child:OnDisable", "child:OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInGameTime) {
    Ref<GameObject> g(GameObject::Create("fx"));
    Object::Destroy(g.get(), 1.0f);
    // 49 frames of 0.02 s make 0.98 s, just short of the delay. The 100 paused frames add nothing,
    // so the single frame after them completes the 1.00 s.
    Frames(49, 0.02f);
    EXPECT_TRUE(g);
    Time::SetTimeScale(0);
    Frames(100, 0.02f);
    EXPECT_TRUE(g) << "paused game time does not count";
    Time::SetTimeScale(1);
    Frames(1, 0.02f);
    EXPECT_FALSE(g);
}

TEST_F(LifecycleTest, ImmediateDestroyOfComponentAndObject) {
    GameObject* g = GameObject::Create("g");
    Recorder* r = AddRecorder(g, j, "g");
    Ref<Recorder> rr(r);
    Object::DestroyImmediate(r);
    // From here r points to a destroyed component; only the handle may still be asked. The object
    // itself lives on, as the GetComponent call on g shows.
    EXPECT_FALSE(rr);
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(j, (Journal{"g:Awake", "g:OnEnable", "g:OnDisable", "g:OnDestroy"}));
    Ref<GameObject> gr(g);
    Object::DestroyImmediate(g);
    EXPECT_FALSE(gr);
    Frames(1);  // nothing dangles in the engine's lists
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsButNotFrames) {
    AddRecorder(GameObject::Create("a"), j, "a");
    Time::SetTimeScale(0);
    j.clear();
    // Ten default frames make about 0.167 s of real time, which is why unscaled time must pass
    // 0.15 while game time stays at exactly 0.
    Frames(10);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:FixedUpdate"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:Update"), 10);
    EXPECT_DOUBLE_EQ(Time::time(), 0.0);
    EXPECT_GT(Time::unscaledTime(), 0.15);
    Time::SetTimeScale(1);
}

TEST_F(LifecycleTest, DestroyInsideOnDestroyOfSameTreeIsSafe) {
    struct Chain : Component {
        RG_COMPONENT(Chain)
        GameObject* other = nullptr;
        void OnDestroy() override {
            // This runs while another destruction is still under way, so the engine has to accept
            // a nested call, even for an object that is already going.
            if (other) DestroyImmediate(other);
        }
    };
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    a->AddComponent<Chain>()->other = b;  // b is a's own child, already going
    GameObject* c = GameObject::Create("c");
    b->AddComponent<Chain>()->other = c;  // c is outside the tree: destroyed too
    Ref<GameObject> cr(c);
    // One call reaches b in two ways, as a child of a and through a's OnDestroy, and b's OnDestroy
    // then takes c along. The frame after it runs the engine once more on what is left.
    Object::DestroyImmediate(a);
    EXPECT_FALSE(cr);
    Frames(1);
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

// Notes its id at every Update; the other steps are its base's empty ones.
struct Ticker : Component {
    RG_COMPONENT(Ticker)
    std::vector<int>* seen = nullptr;
    int id = 0;
    // There is no null check: seen must be set before the first frame.
    void Update() override { seen->push_back(id); }
};
// Takes its Update from a base that is no component class of its own.
struct TickingBase : Component {
    int* updates = nullptr;
    void Update() override { ++*updates; }
};
// The component macro stands only here, while the Update comes from the base, so the inherited
// step has to be detected as well.
struct InheritsTheStep : TickingBase {
    RG_COMPONENT(InheritsTheStep)
};
// Start does not count as a frame step, so overriding it leaves the set empty.
struct NoSteps : Component {
    RG_COMPONENT(NoSteps)
    void Start() override {}
};

TEST_F(LifecycleTest, OnlyTheStepsAClassHasAreCalledInCreationOrderThroughDestroys) {
    // The set covers the frame steps a class overrides itself or inherits as overrides. Recorder
    // has FixedUpdate, Update and LateUpdate, and that makes the full set.
    EXPECT_EQ(Component::FrameStepsOf<Recorder>(), Component::kEveryStep);
    EXPECT_EQ(Component::FrameStepsOf<Ticker>(), Component::kUpdate);
    EXPECT_EQ(Component::FrameStepsOf<InheritsTheStep>(), Component::kUpdate);
    EXPECT_EQ(Component::FrameStepsOf<NoSteps>(), 0);

    int inherited = 0;
    GameObject::Create("inherits")->AddComponent<InheritsTheStep>()->updates = &inherited;
    std::vector<int> seen;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 200; ++i) {
        GameObject* g = GameObject::Create("ticker");
        g->AddComponent<NoSteps>();
        auto* t = g->AddComponent<Ticker>();
        // Setting this after AddComponent is early enough, because the first Update comes with the
        // next frame.
        t->seen = &seen;
        t->id = i;
        tickers.push_back(t);
    }
    Frames(1);
    EXPECT_EQ(inherited, 1);
    ASSERT_EQ(seen.size(), 200u);
    // Half of them go; the lists close their gaps at the end of the frame, and what goes
    // after that is still found.
    for (int i = 0; i < 200; i += 2) Object::DestroyImmediate(tickers[static_cast<std::size_t>(i)]->gameObject());
    Frames(1);
    // These are the last and the first survivor, removed after the lists have closed up and
    // entries have moved. The pointers at even indexes are dead by now, so only odd ones may be
    // used.
    Object::DestroyImmediate(tickers[199]->gameObject());
    Object::DestroyImmediate(tickers[1]->gameObject());
    seen.clear();
    Frames(1);
    std::vector<int> expected;
    // The even ids went first, then 199 and 1. What remains are the odd ids 3 to 197, 98 of them,
    // still in creation order.
    for (int i = 3; i < 199; i += 2) expected.push_back(i);
    EXPECT_EQ(seen, expected);
    // Three frames have run since it was created, with one Update in each, whatever was destroyed
    // around it.
    EXPECT_EQ(inherited, 3);
}

}  // namespace
}  // namespace rg::test
