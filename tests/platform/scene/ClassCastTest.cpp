#include <gtest/gtest.h>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneQuery.h"
#include "tests/platform/scene/SceneFixture.h"

namespace rg::test {
namespace {

class Piece : public Component {
    RG_COMPONENT(Piece)
};
class Flap final : public Piece {
    RG_COMPONENT(Flap)
};
class Label final : public Component {
    RG_COMPONENT(Label)
};

using ClassCastTest = SceneTest;

// The answers are kept per run-time class: each lookup below follows one that asked the same
// type of another class, or another type of the same class.
TEST_F(ClassCastTest, LookupsByTypeAnswerForEachClassOfComponent) {
    GameObject* plain = GameObject::Create("plain");
    Label* plainLabel = plain->AddComponent<Label>();
    Piece* piece = plain->AddComponent<Piece>();
    GameObject* flapped = GameObject::Create("flapped");
    Label* flappedLabel = flapped->AddComponent<Label>();
    Flap* flap = flapped->AddComponent<Flap>();

    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(plain->GetComponent<Piece>(), piece);
        EXPECT_EQ(flapped->GetComponent<Piece>(), flap);
        EXPECT_EQ(plain->GetComponent<Flap>(), nullptr);
        EXPECT_EQ(flapped->GetComponent<Flap>(), flap);
        EXPECT_EQ(plain->GetComponent<Label>(), plainLabel);
        EXPECT_EQ(flapped->GetComponent<Label>(), flappedLabel);
        EXPECT_EQ(FindObjectsOfType<Piece>(), (std::vector<Piece*>{piece, flap}));
        EXPECT_EQ(FindObjectOfType<Flap>(), flap);
    }
}

}  // namespace
}  // namespace rg::test
