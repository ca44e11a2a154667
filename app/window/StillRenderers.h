#pragma once

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace rg {

// Which of a frame's renderers a still layer holds: a picture of the renderers that have kept
// their look for a while, drawn once and shown again each frame in place of drawing them anew
// (see SceneRenderer). Each frame notes every renderer that could go into the layer, with its
// look (compared with ==) and its weight (what drawing it costs); the frame's end says whether
// the layer still shows what it holds, or is to be drawn again, or is not worth having.
//
// A renderer may join the layer once its look has held for kStill frames. One that changes
// while the layer holds it spoils the layer, which is drawn again without it, and it must then
// hold twice as long before it may join again (up to kMaxStill frames): what moves now and
// then soon stays out. One that is not noted in a frame (gone, or no longer drawn in this way)
// spoils the layer too, as does anything that changes every renderer's look (DropLayer).
template <class Look>
class StillRenderers {
public:
    static constexpr int kStill = 60;
    static constexpr int kMaxStill = kStill * 64;

    // What the frame's end asks of the layer.
    enum class Layer {
        None,  // no layer: every renderer is drawn
        Keep,  // the layer shows what it holds: the others are drawn over it
        Build  // the layer is to be drawn again with what it now holds
    };

    class Entry {
    public:
        // In the layer as the frame's end left it.
        bool inLayer() const { return _inLayer; }

    private:
        friend class StillRenderers;
        Look _look{};
        int _still = 0;  // frames its look has held
        int _needed = kStill;
        bool _inLayer = false;
        long _seen = 0;  // the last frame it was noted in
    };

    // Notes a renderer of this frame; the entry says after EndFrame whether the layer holds it.
    const Entry& Note(const void* key, const Look& look, std::size_t weight) {
        auto [it, added] = _entries.try_emplace(key);
        Entry& e = it->second;
        if (added || !(e._look == look)) {
            e._look = look;
            e._still = 0;
            if (e._inLayer) {
                _spoilt = true;
                e._needed = std::min(e._needed * 2, kMaxStill);
            }
        } else {
            e._still = std::min(e._still + 1, kMaxStill);
        }
        e._seen = _frame;
        ++_noted;
        if (e._inLayer) ++_notedInLayer;
        _weight += weight;
        if (e._still >= e._needed) (e._inLayer ? _stillInLayer : _stillOutside) += weight;
        return e;
    }

    // The layer no longer shows what it held (the view changed, say).
    void DropLayer() { _spoilt = true; }

    // Ends the frame. With mayBuild false the layer may be kept but not drawn again.
    Layer EndFrame(bool mayBuild) {
        if (_notedInLayer != _layerSize) _spoilt = true;
        if (_noted != _entries.size())
            std::erase_if(_entries, [this](const auto& entry) { return entry.second._seen != _frame; });
        const bool kept = _layerSize > 0 && !_spoilt;
        // A layer is worth drawing once half the weight can go into it, and worth drawing
        // again when what has come to rest outside it outweighs a sixteenth of the frame.
        const std::size_t still = _stillOutside + _stillInLayer;
        const bool build = mayBuild && still > 0 && (kept ? _stillOutside * 16 >= _weight : still * 2 >= _weight);
        if (build || (!kept && _layerSize > 0)) {
            _layerSize = 0;
            for (auto& [key, e] : _entries) {
                e._inLayer = build && e._still >= e._needed;
                if (e._inLayer) ++_layerSize;
            }
        }
        ++_frame;
        _spoilt = false;
        _noted = _notedInLayer = 0;
        _weight = _stillInLayer = _stillOutside = 0;
        return build ? Layer::Build : kept ? Layer::Keep : Layer::None;
    }

private:
    std::unordered_map<const void*, Entry> _entries;
    long _frame = 1;
    std::size_t _layerSize = 0;
    // This frame's counts: renderers noted, of them in the layer, and weights: all, and of
    // those still enough to join, in the layer and outside it.
    std::size_t _noted = 0, _notedInLayer = 0;
    std::size_t _weight = 0, _stillInLayer = 0, _stillOutside = 0;
    bool _spoilt = false;
};

}  // namespace rg
