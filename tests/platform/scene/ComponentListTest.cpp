/*
 * Checks that ComponentList<MeshRenderer>::Running() holds the renderers that are active and
 * enabled, by comparing it with a separate scan of the engine's live components. The first test
 * takes a small hierarchy through a fixed sequence of changes and compares after each one. The
 * second disables a renderer in the middle of a walk and looks at what the current and the next
 * walk see.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "tests/platform/scene/SceneFixture.h"

namespace rg::test {
namespace {

class ComponentListTest : public SceneTest {
protected:
    static std::vector<MeshRenderer*> Listed() {
        std::vector<MeshRenderer*> out;
        // Running() can contain nulls for components that stopped during a walk, so they are left
        // out here.
        for (MeshRenderer* r : ComponentList<MeshRenderer>::Running())
            if (r) out.push_back(r);
        return out;
    }
    static std::vector<MeshRenderer*> Scanned() {
        std::vector<MeshRenderer*> out;
        // This works from the scene alone and does not use the list, so a mistake in the list's
        // upkeep cannot hide in both results.
        for (Component* c : Engine::Get().liveComponents())
            if (auto* r = dynamic_cast<MeshRenderer*>(c); r && r->isActiveAndEnabled()) out.push_back(r);
        return out;
    }
    // The list holds exactly the running renderers, in any order.
    static void ExpectSameAsAScan() {
        std::vector<MeshRenderer*> listed = Listed(), scanned = Scanned();
        // Sorting by address makes the comparison independent of order; it also exposes a renderer
        // listed twice.
        std::sort(listed.begin(), listed.end());
        std::sort(scanned.begin(), scanned.end());
        EXPECT_EQ(listed, scanned);
    }
};

// Every way a renderer starts or stops running keeps the list equal to a scan of the scene.
TEST_F(ComponentListTest, HoldsExactlyTheRunningComponentsThroughTheirLife) {
    GameObject* parent = GameObject::Create("Parent");
    auto* a = parent->AddComponent<MeshRenderer>();
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform(), false);
    auto* b = child->AddComponent<MeshRenderer>();
    GameObject* tpl = GameObject::CreateTemplate("Template");
    tpl->AddComponent<MeshRenderer>();
    EXPECT_EQ(Listed(), (std::vector<MeshRenderer*>{a, b})) << "a template never runs";

    struct Step {
        const char* name;
        void (*change)(GameObject* parent, GameObject* child, MeshRenderer* a);
        std::size_t count;
    };
    // The steps build on each other, so their order matters and each count is a running total.
    // Instantiating the parent copies its child too, taking 2 renderers to 4; destroying the child
    // leaves 3, and destroying the parent leaves the 2 in the copy.
    const Step steps[] = {
        {"disable", [](GameObject*, GameObject*, MeshRenderer* a) { a->SetEnabled(false); }, 1},
        {"enable again", [](GameObject*, GameObject*, MeshRenderer* a) { a->SetEnabled(true); }, 2},
        {"deactivate the parent", [](GameObject* p, GameObject*, MeshRenderer*) { p->SetActive(false); }, 0},
        {"activate the parent", [](GameObject* p, GameObject*, MeshRenderer*) { p->SetActive(true); }, 2},
        {"instantiate a copy", [](GameObject* p, GameObject*, MeshRenderer*) { GameObject::Instantiate(p); }, 4},
        {"destroy the child now", [](GameObject*, GameObject* c, MeshRenderer*) { Object::DestroyImmediate(c); }, 3},
        {"destroy the parent at the frame's end",
         [](GameObject* p, GameObject*, MeshRenderer*) {
             Object::Destroy(p);
             // Destroy is carried out at the end of the frame, so a frame has to pass before the
             // renderer is counted as gone.
             Engine::Get().Step(1.0f / 60);
         },
         2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change(parent, child, a);
        EXPECT_EQ(Listed().size(), s.count);
        ExpectSameAsAScan();
    }
    Engine::Get().Reset();
    EXPECT_TRUE(Listed().empty());
}

// A component that stops running while the list is walked leaves a null, not a hole that
// skips the next one; the next walk has none.
TEST_F(ComponentListTest, StoppingDuringAWalkLeavesANullUntilTheNextCall) {
    std::vector<MeshRenderer*> made;
    for (int i = 0; i < 3; ++i) made.push_back(GameObject::Create("R")->AddComponent<MeshRenderer>());
    int seen = 0;
    for (MeshRenderer* r : ComponentList<MeshRenderer>::Running()) {
        if (!r) continue;
        ++seen;
        // The first renderer switches off the second before the walk gets there. The walk then
        // meets made[0], a null and made[2], so seen ends at 2.
        if (r == made[0]) made[1]->SetEnabled(false);
    }
    EXPECT_EQ(seen, 2);
    // Asking again gives a list without the null, with the remaining renderers still in the order
    // they were created.
    EXPECT_EQ(ComponentList<MeshRenderer>::Running(), (std::vector<MeshRenderer*>{made[0], made[2]}));
}

}  // namespace
}  // namespace rg::test
