#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace rg {

// dynamic_cast<T*>(p) with the answer kept for each run-time class of *p: whether a class is
// a T never changes, and a dynamic_cast that misses walks the class tree comparing type
// names. A board's objects are searched for their components by type every frame.
template <class T, class P>
T* ClassCast(P* p) {
    if constexpr (std::is_base_of_v<T, P>) {
        return p;
    } else if constexpr (!std::is_base_of_v<P, T>) {
        return dynamic_cast<T*>(p);  // a cross cast moves by an offset of the object's class
    } else {
        if (!p) return nullptr;
        const std::type_info* type = &typeid(*p);
        // (run-time class, is a T); a handful of classes per T
        thread_local std::vector<std::pair<const std::type_info*, bool>> known;
        for (const auto& [k, isT] : known)
            if (k == type) return isT ? static_cast<T*>(p) : nullptr;
        T* t = dynamic_cast<T*>(p);
        known.emplace_back(type, t != nullptr);
        return t;
    }
}

}  // namespace rg
