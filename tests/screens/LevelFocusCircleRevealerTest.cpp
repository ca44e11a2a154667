/*
 * Checks that clicking a level button shows its focus circle and hides those of the other buttons
 * the revealer knows. The revealer collects its buttons during the first frame, so the tree and
 * its active states must be complete before Frames(1). Later clicks work on that collected list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "screens/LevelFocusCircleRevealer.h"
#include "tests/platform/scene/SceneFixture.h"
#include "tests/support/SceneParts.h"

namespace rg::test {
namespace {

class LevelFocusCircleRevealerTest : public SceneTest {
protected:
    // A button with six children; the last is its focus circle.
    static Button* AddButton(GameObject* parent, const std::string& name, bool circleShown = false) {
        GameObject* b = Child(parent, name);
        // The circle is found by position, not by name: it has to be the sixth child, index 5.
        for (int c = 0; c < 6; ++c) Child(b, c == 5 ? "Circle" : "Part")->SetActive(c == 5 ? circleShown : true);
        return b->AddComponent<Button>();
    }
    // Reads the circle's own flag, so it still answers true for a circle whose button is inactive.
    static bool CircleShown(const Button* b) { return b->gameObject()->ChildObject(5)->activeSelf(); }
};

TEST_F(LevelFocusCircleRevealerTest, FindsActiveButtonsInHierarchyOrderAndShowsOnlyThePressedCircle) {
    GameObject* root = GameObject::Create("Map");
    auto* revealer = root->AddComponent<LevelFocusCircleRevealer>();
    // The root gets four children in this test, so index 5 does not exist for this button; adding
    // two more would change that.
    Button* own = root->AddComponent<Button>();  // no focus circle of its own
    Button* first = AddButton(root, "First", true);
    GameObject* row = Child(root, "Row");
    Button* nested = AddButton(row, "Nested");
    Button* hidden = AddButton(root, "Hidden", true);
    hidden->gameObject()->SetActive(false);
    Button* last = AddButton(root, "Last", true);
    Frames(1);

    std::vector<Button*> found;
    for (const auto& b : revealer->levelBtns) found.push_back(b.get());
    // The order is depth first: the root's own button, then First, then Nested inside Row, then
    // Last. Hidden is left out because it was inactive when the list was built.
    EXPECT_EQ(found, (std::vector<Button*>{own, first, nested, last}));

    nested->Click();
    EXPECT_FALSE(CircleShown(first));
    EXPECT_TRUE(CircleShown(nested));
    EXPECT_FALSE(CircleShown(last));
    EXPECT_TRUE(CircleShown(hidden));  // not one of its buttons
    last->Click();
    EXPECT_FALSE(CircleShown(nested));
    EXPECT_TRUE(CircleShown(last));
    own->Click();  // a button without a sixth child only hides the others
    EXPECT_FALSE(CircleShown(last));
    EXPECT_FALSE(CircleShown(first));
}

}  // namespace
}  // namespace rg::test
