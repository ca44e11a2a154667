/*
 * Chooses the step that deltaTime reports, so the same code works in frame and fixed updates.
 */
#include "platform/scene/Time.h"

namespace rg {

float Time::deltaTime() { return _inFixed ? fixedDeltaTime : _delta; }

}  // namespace rg
