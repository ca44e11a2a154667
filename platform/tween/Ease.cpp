/*
 * Turns a tween's linear progress into the shaped progress of a named curve. EvaluateEase settles
 * both ends itself and gives each curve its own formula; the bounce and elastic shapes come from
 * helpers that other cases mirror or halve. An In curve f becomes its Out curve as 1 - f(1 - t),
 * and an InOut curve is a half-size In followed by a half-size Out, meeting at 0.5. No state is
 * kept, so a result depends on the arguments alone.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace rg {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // overshoot of the Back curves (about 10 %)
// InOutBack halves its curve and would halve the dip with it; the larger constant brings the dip
// back to about 0.1.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;  // one swing of the Elastic curves, in units of t
constexpr float kElasticPeriodInOut = 0.45f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    // A shift of a quarter period puts the sine at -1 when t = 1, so the negated product reaches 1
    // there.
    float s = period / 4;
    float u = t - 1;
    return -std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / period);
}

// The mirror of InElastic, 1 - InElastic(1 - t): it leaves from 0, and its swings around 1 shrink
// by a factor of 2^10 over the run.
float OutElastic(float t, float period) {
    float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    // The ends are exact for every curve, whatever rounding the formulas do.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 in the middle. The factor is 2^(power - 1), hence 4, 8 and 16
            // for the higher powers below.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            float u = 1 - t;
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            float u = 1 - t;
            return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            float u = 1 - t;
            return t < 0.5f ? 16 * t * t * t * t * t : 1 - 16 * u * u * u * u * u;
        }
        case Ease::InExpo:
            // The formula alone would give 2^-10 at t = 0, which is why the ends are settled
            // above.
            return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc: {
            float u = 2 * t;
            // The first half has u in [0, 1); the second moves u to [-1, 0), so the square root
            // never gets a negative argument.
            if (u < 1) return (1 - std::sqrt(1 - u * u)) / 2;
            u -= 2;
            return (std::sqrt(1 - u * u) + 1) / 2;
        }
        case Ease::InBack:
            // Negative while t is below 1.70158 / 2.70158, about 0.63, and lowest at about -0.1
            // near t = 0.42.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (u < 1) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            u -= 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        case Ease::InElastic:
            return InElastic(t, kElasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic:
            return t < 0.5f ? InElastic(2 * t, kElasticPeriodInOut) / 2
                            : (OutElastic(2 * t - 1, kElasticPeriodInOut) + 1) / 2;
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // At t = 0.25 this is (1 - OutBounce(0.5)) / 2 = (1 - 0.7656) / 2, about 0.117.
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enumeration, which then moves linearly.
    return t;
}

// The result is a string literal, so the caller may keep the pointer and must not free it; a value
// outside the enumeration gives "?". A new curve needs a case here and in EvaluateEase.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    return "?";
}

}  // namespace rg
