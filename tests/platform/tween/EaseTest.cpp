#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace rg {
namespace {

struct EaseCase {
    Ease ease;
    float quarter;  // value at t = 0.25
    float half;     // value at t = 0.5
};

// Worked out by hand from the curves' textbook definitions (Back overshoot 1.70158,
// Elastic period 0.3, 0.45 for InOut).
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.7626953f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InExpo, 0.0055243f, 0.03125f},
    {Ease::OutExpo, 0.8232233f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.0317542f, 0.1339746f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f},
    {Ease::InOutCirc, 0.0669873f, 0.5f},
    {Ease::InBack, -0.0641366f, -0.0876975f},
    {Ease::OutBack, 0.8174097f, 1.0876975f},
    {Ease::InOutBack, -0.0996818f, 0.5f},
    {Ease::InElastic, -0.0055243f, -0.015625f},
    {Ease::OutElastic, 0.9116117f, 1.015625f},
    {Ease::InOutElastic, 0.0119694f, 0.5f},
    {Ease::InBounce, 0.0273438f, 0.234375f},
    {Ease::OutBounce, 0.4726563f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, ValuesAtChosenInstants) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(EvaluateEase(c.ease, 0), 0.0f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.quarter, 1e-5f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_EQ(EvaluateEase(c.ease, 1), 1.0f);
    // Outside [0, 1] the curve holds its ends.
    EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(EaseName(info.param.ease)); });

// The In and Out halves of every family mirror each other: Out(t) = 1 - In(1 - t). The enum lists
// Linear, then each family as In, Out, InOut.
TEST(Ease, OutMirrorsIn) {
    for (int family = 0; family < 10; ++family) {
        auto in = static_cast<Ease>(1 + family * 3);
        auto out = static_cast<Ease>(2 + family * 3);
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
            EXPECT_NEAR(EvaluateEase(out, t), 1 - EvaluateEase(in, 1 - t), 1e-5f) << EaseName(in) << " at " << t;
    }
}

}  // namespace
}  // namespace rg
