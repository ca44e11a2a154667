#pragma once

#include <type_traits>
#include <typeinfo>
#include <vector>

namespace rg {

namespace class_cast {
// Whether objects of one run-time class are of the asked type.
struct Answer {
    const std::type_info* type;
    bool is;
};

// Asks dynamic_cast and keeps its answer for the class of *p.
template <class T, class P>
[[gnu::noinline]] T* Learn(P* p, std::vector<Answer>& known) {
    T* t = dynamic_cast<T*>(p);
    known.push_back({&typeid(*p), t != nullptr});
    return t;
}
}  // namespace class_cast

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
        thread_local std::vector<class_cast::Answer> known;  // a handful of classes per T
        const std::type_info* type = &typeid(*p);
        for (const class_cast::Answer& a : known)
            if (a.type == type) return a.is ? static_cast<T*>(p) : nullptr;
        return class_cast::Learn<T>(p, known);
    }
}

}  // namespace rg
