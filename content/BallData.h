#pragma once

#include <string>
#include <vector>

#include "platform/math/Color.h"

namespace rg {

// One ball template: its look and how it rolls. The template index is the ball level - 1.
struct BallData {
    std::string name;
    float speed = 1.2f;     // world units per second
    float regenTime = 0.5f;  // a quiet spell this long refills the ball's health
    float radius = 0.15f;
    Color color = Color::white();
    Color emission = Color::black();
};

struct BallsData {
    std::vector<BallData> balls;
};

}  // namespace rg
