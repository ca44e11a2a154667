/*
 * Lets taps speed up the whole game under Version3. The level gives a top speed, and the gain per
 * tap and the decay are fractions of it. Update() adds the gain, takes off the decay and writes
 * the result, times gameSpeedMulti, as the time scale.
 */
#include "upgrades/TapSpeed.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/Time.h"
#include "platform/ui/EventSystem.h"

namespace rg {

namespace {
bool Active() {
    return GameManager::gameVersion == GameVersion::Version3;
}
}  // namespace

void TapSpeed::Awake() {
    if (!Active()) return;
    InheritUpgradeBase::Awake();
    prefsKey = "_tapSpeed";
}

void TapSpeed::Start() {
    if (!Active()) return;
    InheritUpgradeBase::Start();
    UpdateSpeedParameters();
}

void TapSpeed::UpdateSpeedParameters() {
    if (!Active()) return;
    if (level < 0 || level >= static_cast<int>(speedValues.size())) {
        Log::Error("TapSpeed: no maximum speed for upgrade level " + std::to_string(level) + " (speedValues has " +
                   std::to_string(speedValues.size()) + " entries).");
        return;
    }
    _maxSpeed = speedValues[static_cast<std::size_t>(level)];
    // With a maximum of 3, a tap adds 1 and each update takes off 0.01.
    _clickSpeed = _maxSpeed / 3;
    _downSpeed = _maxSpeed / 300;
}

void TapSpeed::Upgrade() {
    if (!Active()) return;
    InheritUpgradeBase::Upgrade();
    UpdateSpeedParameters();
}

void TapSpeed::Update() {
    // A pause panel (time scale 0) also stops tapping and decay.
    if (!Active() || Time::timeScale() == 0) return;
    if (Input::touchCount() > 0) {
        const Touch first = Input::GetTouch(0);
        // Only the moment the finger lands counts, so holding adds nothing, and touches on UI
        // elements are ignored.
        if (first.phase == TouchPhase::Began && !EventSystem::IsPointerOverGameObject(first.fingerId))
            _speed = std::min(_maxSpeed, _speed + _clickSpeed);
    }
    // At rest the time scale is left alone, so it keeps whatever was written last.
    if (_speed == _minSpeed) return;
    // The clamp lands exactly on _minSpeed, which is what lets the equality test above detect rest
    // on the next update.
    _speed = std::max(_minSpeed, _speed - _downSpeed);
    const float multi = gameManager ? gameManager->gameSpeedMulti : 1.0f;
    Time::SetTimeScale(_speed * multi);
}

}  // namespace rg
