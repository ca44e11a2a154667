#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rg {

// Turns a font's glyphs into coverage bitmaps: the one part of the text drawing that depends
// on a font library. Sizes are pixels per em; every metric is in pixels at that size.
class TextRasterizer {
public:
    struct LineMetrics {
        float ascent = 0, descent = 0, lineGap = 0;  // descent is negative (below the baseline)
    };
    struct Bitmap {
        int width = 0, height = 0;
        // Offset of the bitmap's top-left from the pen on the baseline (y down).
        int left = 0, top = 0;
        std::vector<std::uint8_t> coverage;  // width x height, rows top first
    };

    virtual ~TextRasterizer() = default;

    // Loads the regular and the bold face; false with a message when one cannot be read.
    virtual bool Open(const std::string& regularPath, const std::string& boldPath, std::string& error) = 0;
    virtual LineMetrics Metrics(float pixelSize, bool bold) const = 0;
    // The face's glyph for a code point (0: the face's "missing" glyph).
    virtual int GlyphIndex(char32_t codePoint, bool bold) const = 0;
    // How far the pen moves after the glyph, and the kerning between two glyphs.
    virtual float Advance(int glyph, float pixelSize, bool bold) const = 0;
    virtual float Kerning(int first, int second, float pixelSize, bool bold) const = 0;
    virtual Bitmap Rasterize(int glyph, float pixelSize, bool bold) const = 0;
};

}  // namespace rg
