#pragma once

namespace rg {

// The easing curves a tween can follow. OutQuad is the default of every tween.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction of a curve at t in [0, 1]; every curve gives 0 at 0 and 1 at 1.
// Back and Elastic overshoot, so the result may leave [0, 1] in between.
float EvaluateEase(Ease ease, float t);

// The curve's name as written above ("InOutBack"), for messages and test names.
const char* EaseName(Ease ease);

}  // namespace rg
