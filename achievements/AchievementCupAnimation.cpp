/*
 * Switches two linked pictures on or off together; the owner decides when.
 */
#include "achievements/AchievementCupAnimation.h"

namespace rg {

namespace {
// An empty or dead reference is skipped, so a marker with one picture still works.
void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->SetActive(on);
}
}  // namespace

void AchievementCupAnimation::StartCupAnim() {
    Show(menuInfo, true);
    Show(cupInfo, true);
}

void AchievementCupAnimation::StopCupAnim() {
    Show(menuInfo, false);
    Show(cupInfo, false);
}

void AchievementCupAnimation::RemapRefs(const RefRemap& remap) {
    remap(menuInfo);
    remap(cupInfo);
}

}  // namespace rg
