#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace rg {

// Many small pictures packed into one square image (1 or 4 channels) on shelves, so that
// whatever is drawn from them shares one texture. The image doubles its side while it can
// (places already handed out stay where they are) and refuses a picture once it is full at
// its largest; the owner then draws what it has, clears the atlas and starts over.
class ImageAtlas {
public:
    struct Place {
        int x = 0, y = 0, width = 0, height = 0;  // pixels, origin at the top left
    };

    ImageAtlas(int channels, int side, int maxSide);

    // Copies a picture (width x height x channels, rows top first) in; nullopt when it does not
    // fit even at the largest side. An empty picture takes no room.
    std::optional<Place> Add(int width, int height, const std::uint8_t* pixels);
    // Empties the atlas at its current side; every place handed out is void.
    void Clear();

    int side() const { return _side; }
    int channels() const { return _channels; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    // Rows changed since the last MarkUploaded (the whole image after growing or clearing).
    bool dirty() const { return _dirtyTop < _dirtyBottom || _resized; }
    int dirtyTop() const { return _dirtyTop; }
    int dirtyBottom() const { return _dirtyBottom; }
    // The side changed (or the atlas was cleared) since the last upload: upload it whole.
    bool resized() const { return _resized; }
    void MarkUploaded();

private:
    struct Shelf {
        int y, height, used;
    };
    std::optional<Place> Reserve(int width, int height);
    bool Grow();

    int _channels, _side, _maxSide;
    std::vector<std::uint8_t> _pixels;
    std::vector<Shelf> _shelves;
    int _bottom = 0;  // the first row below the last shelf
    int _dirtyTop = 0, _dirtyBottom = 0;
    bool _resized = true;
};

}  // namespace rg
