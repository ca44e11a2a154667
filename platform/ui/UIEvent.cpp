#include "platform/ui/UIEvent.h"

#include <algorithm>

namespace rg {

UIEvent::Token UIEvent::AddListener(Listener l) {
    Token t = ++_nextToken;
    _entries.push_back({t, std::move(l)});
    return t;
}

void UIEvent::RemoveListener(Token t) {
    if (t == 0) return;
    for (auto& e : _entries)
        if (e.token == t) e.token = 0;
    if (_invoking == 0) std::erase_if(_entries, [](const Entry& e) { return e.token == 0; });
}

void UIEvent::RemoveAllListeners() {
    for (auto& e : _entries) e.token = 0;
    if (_invoking == 0) _entries.clear();
}

void UIEvent::Invoke() {
    ++_invoking;
    // Listeners added during this raise sit past n and wait for the next one.
    const std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (_entries[i].token == 0 || !_entries[i].listener) continue;
        Listener l = _entries[i].listener;  // a copy: the listener may remove itself
        l();
    }
    if (--_invoking == 0) std::erase_if(_entries, [](const Entry& e) { return e.token == 0; });
}

std::size_t UIEvent::listenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.token != 0; }));
}

}  // namespace rg
