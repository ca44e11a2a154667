#pragma once

#include <gtest/gtest.h>

#include "platform/math/Vector3.h"

namespace rg::test {

// Each axis within eps of the expected vector.
inline void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace rg::test
