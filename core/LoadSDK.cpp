#include "core/LoadSDK.h"

#include "core/StoredKeys.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"

namespace rg {

void LoadSDK::Start() {
    // A stored 0 is what stepping back from level 1 leaves; it means level 1.
    if (PlayerPrefs::GetInt(StoredKeys::curLevel, 0) == 0) PlayerPrefs::SetInt(StoredKeys::curLevel, 1);
    if (!PlayerPrefs::HasKey(StoredKeys::curLevel)) PlayerPrefs::SetInt(StoredKeys::curLevel, 1);
    curLevel = PlayerPrefs::GetInt(StoredKeys::curLevel);
    StartRoutine(OpenFirstLevel());
}

Routine LoadSDK::OpenFirstLevel() {
    co_await WaitSeconds(startDelay);
    // Scene 1's manager moves on to the stored level.
    SceneManager::LoadScene(1);
}

}  // namespace rg
