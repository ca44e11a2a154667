#include "board/MergeManager.h"

#include "board/ObjectManager.h"

namespace rg {

GameObject* MergeManager::Merge(const GameObject* hitObject) const {
    const auto* om = hitObject ? hitObject->GetComponent<ObjectManager>() : nullptr;
    if (!om) return nullptr;
    const int k = om->level;
    const int n = static_cast<int>(objectTemplates.size());
    // Merges climb to level n - 1 at most: the last template is never made by a merge.
    const int index = k < n - 1 ? k : k - 1;
    if (index < 0 || index >= n) return nullptr;
    return objectTemplates[static_cast<std::size_t>(index)].get();
}

GameObject* MergeManager::Merge(int shapeLevel) const {
    if (shapeLevel < 1 || shapeLevel > static_cast<int>(objectTemplates.size())) return nullptr;
    return objectTemplates[static_cast<std::size_t>(shapeLevel - 1)].get();
}

}  // namespace rg
