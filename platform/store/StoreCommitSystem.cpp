#include "platform/store/StoreCommitSystem.h"

#include "platform/scene/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace rg {

void StoreCommitSystem::EndOfFrame() {
    const double now = Time::unscaledTime();
    if (!_urgent && now - _last < kInterval - 1e-9 && now >= _last) return;
    // A commit given up (a checkpoint running) is tried again at the next frame.
    if (!PlayerPrefs::Store().Commit()) return;
    _urgent = false;
    _last = now;
    ++_commits;
}

}  // namespace rg
