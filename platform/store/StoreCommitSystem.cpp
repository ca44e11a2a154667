/*
 * Ends each frame with one store commit and ignores its result.
 */
#include "platform/store/StoreCommitSystem.h"

#include "platform/store/PlayerPrefs.h"

namespace rg {

void StoreCommitSystem::EndOfFrame() {
    PlayerPrefs::Store().Commit();
}

}  // namespace rg
