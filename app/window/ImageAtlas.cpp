/*
 * Packs pictures left to right onto horizontal shelves stacked from the top. Add asks Reserve for
 * room, doubles the image through Grow until the picture fits or the limit is reached, then copies
 * the rows in and widens the span of dirty rows. An uploader reads that span or the resized flag
 * and calls MarkUploaded once it has copied the pixels.
 */
#include "app/window/ImageAtlas.h"

#include <algorithm>
#include <cstring>

namespace rg {

namespace {
// Empty pixels around each picture, so that filtering never reads a neighbour.
constexpr int kPadding = 1;
}  // namespace

ImageAtlas::ImageAtlas(int channels, int side, int maxSide)
    : _channels(channels),
      _side(side),
      _maxSide(std::max(side, maxSide)),
      _pixels(static_cast<std::size_t>(side) * side * channels, 0) {}

std::optional<ImageAtlas::Place> ImageAtlas::Reserve(int width, int height) {
    const int w = width + kPadding, h = height + kPadding;
    // The padding counts here too, so a picture exactly as wide as the image does not fit.
    if (w > _side || h > _side) return std::nullopt;
    // The lowest shelf that holds it without wasting much of its height.
    Shelf* best = nullptr;
    // A 20 pixel picture needs 21 rows and accepts shelves 21 to 30 high (21 + 7 + 2).
    for (Shelf& s : _shelves)
        if (s.height >= h && s.height <= h + h / 3 + 2 && _side - s.used >= w && (!best || s.height < best->height))
            best = &s;
    if (!best) {
        if (_bottom + h > _side) return std::nullopt;
        _shelves.push_back({_bottom, h, 0});
        _bottom += h;
        // Taken only after push_back, which may move the shelves in memory.
        best = &_shelves.back();
    }
    Place p{best->used, best->y, width, height};
    best->used += w;
    return p;
}

bool ImageAtlas::Grow() {
    if (_side * 2 > _maxSide) return false;
    const int old = _side;
    _side *= 2;
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(_side) * _side * _channels, 0);
    const std::size_t row = static_cast<std::size_t>(old) * _channels;
    // Rows are copied one by one because the stride has doubled; x and y of each place stay valid,
    // but texture coordinates divided by the side do not.
    for (int y = 0; y < old; ++y)
        std::memcpy(&grown[static_cast<std::size_t>(y) * _side * _channels], &_pixels[y * row], row);
    _pixels = std::move(grown);
    _resized = true;
    return true;
}

std::optional<ImageAtlas::Place> ImageAtlas::Add(int width, int height, const std::uint8_t* pixels) {
    if (width <= 0 || height <= 0) return Place{};
    std::optional<Place> p = Reserve(width, height);
    while (!p && Grow()) p = Reserve(width, height);
    if (!p) return std::nullopt;
    const std::size_t row = static_cast<std::size_t>(width) * _channels;
    for (int y = 0; y < height; ++y)
        std::memcpy(&_pixels[(static_cast<std::size_t>(p->y + y) * _side + p->x) * _channels], pixels + y * row, row);
    // An empty span means nothing is pending, so it is replaced rather than merged with row 0.
    if (_dirtyTop >= _dirtyBottom) {
        _dirtyTop = p->y;
        _dirtyBottom = p->y + height;
    } else {
        _dirtyTop = std::min(_dirtyTop, p->y);
        _dirtyBottom = std::max(_dirtyBottom, p->y + height);
    }
    return p;
}

void ImageAtlas::Clear() {
    std::fill(_pixels.begin(), _pixels.end(), 0);
    _shelves.clear();
    _bottom = 0;
    _resized = true;
}

void ImageAtlas::MarkUploaded() {
    _dirtyTop = _dirtyBottom = 0;
    _resized = false;
}

}  // namespace rg
