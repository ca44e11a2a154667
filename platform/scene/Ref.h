#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/scene/Object.h"

namespace rg {

// A handle to a scene object or component. It resolves to nullptr once its target has been
// destroyed, so a destroyed object compares as absent everywhere.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            _slot = p->slot();
            _gen = p->generation();
        }
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return _slot ? static_cast<T*>(Object::Resolve(_slot, _gen)) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // The raw identity, alive or not (for maps keyed by object).
    std::uint64_t key() const { return (std::uint64_t(_gen) << 32) | _slot; }

private:
    std::uint32_t _slot = 0;
    std::uint32_t _gen = 0;
};

}  // namespace rg

template <class T>
struct std::hash<rg::Ref<T>> {
    std::size_t operator()(const rg::Ref<T>& r) const noexcept { return std::hash<std::uint64_t>{}(r.key()); }
};
