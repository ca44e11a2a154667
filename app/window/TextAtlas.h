#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/ImageAtlas.h"
#include "app/window/TextRasterizer.h"

namespace rg {

// Lays texts out as glyph quads over one coverage atlas that holds every glyph drawn so far,
// at the pixel sizes it was drawn at. Lines split at '\n' are aligned to each other. Texts
// are UTF-8; a malformed byte shows as the missing glyph.
class TextAtlas {
public:
    enum class Align { Left, Center, Right };
    // One glyph: where it goes (pixels from the text's top left, y down) and where it is in the
    // atlas (pixels from its top left).
    struct Quad {
        float x0, y0, x1, y1;
        int u, v, width, height;
    };
    struct Layout {
        std::vector<Quad> quads;
        float width = 0, height = 0;
    };

    explicit TextAtlas(std::unique_ptr<TextRasterizer> rasterizer, int side = 512, int maxSide = 2048);

    bool Open(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool isOpen() const { return _open; }

    // The text's quads at that pixel size (clamped to 4..400). False when its glyphs no longer
    // fit: the owner draws what it has, calls Clear and lays the text out again.
    bool Lay(const std::string& text, int pixelSize, bool bold, Align align, Layout& out);
    void Clear();

    ImageAtlas& image() { return _image; }
    const ImageAtlas& image() const { return _image; }

    // The code points of a UTF-8 text; a malformed byte gives U+FFFD.
    static std::u32string Decode(const std::string& utf8);

private:
    struct Glyph {
        ImageAtlas::Place place;
        int left = 0, top = 0;
    };
    const Glyph* GlyphOf(int index, int pixelSize, bool bold);

    std::unique_ptr<TextRasterizer> _rasterizer;
    ImageAtlas _image;
    bool _open = false;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
};

}  // namespace rg
