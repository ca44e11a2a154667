/*
 * Turns font files into glyph measures and coverage bitmaps. Open loads the regular face, then the
 * bold one; each later query picks a face through FaceOf and scales the font's own units to the
 * pixel size asked for. Without an open face the queries return zeros or an empty bitmap. A glyph
 * index belongs to the face it was looked up in, so the same bold flag must go with it into the
 * later calls.
 */
#include "app/window/StbTextRasterizer.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace rg {

struct StbTextRasterizer::Face {
    // The font info points into these bytes instead of copying them, so they must outlive its use.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool open = false;

    bool Load(const std::string& path, std::string& error) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read the font " + path;
            return false;
        }
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        if (data.empty() || offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
            error = "the font " + path + " is not a TrueType font";
            return false;
        }
        open = true;
        return true;
    }
    // Pixels per font unit, pixelSize being the em square's height: with 2048 units per em, 16
    // pixels give 16 / 2048 = 0.0078.
    float Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
};

StbTextRasterizer::StbTextRasterizer() : _regular(std::make_unique<Face>()), _bold(std::make_unique<Face>()) {}
StbTextRasterizer::~StbTextRasterizer() = default;

bool StbTextRasterizer::Open(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    // A failed regular face leaves the bold one untried; if just the bold one fails, FaceOf serves
    // bold text from the regular face.
    return _regular->Load(regularPath, error) && _bold->Load(boldPath, error);
}

const StbTextRasterizer::Face& StbTextRasterizer::FaceOf(bool bold) const {
    return bold && _bold->open ? *_bold : *_regular;
}

TextRasterizer::LineMetrics StbTextRasterizer::Metrics(float pixelSize, bool bold) const {
    const Face& f = FaceOf(bold);
    if (!f.open) return {};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    const float s = f.Scale(pixelSize);
    return {ascent * s, descent * s, gap * s};
}

int StbTextRasterizer::GlyphIndex(char32_t codePoint, bool bold) const {
    const Face& f = FaceOf(bold);
    return f.open ? stbtt_FindGlyphIndex(&f.info, static_cast<int>(codePoint)) : 0;
}

float StbTextRasterizer::Advance(int glyph, float pixelSize, bool bold) const {
    const Face& f = FaceOf(bold);
    if (!f.open) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &bearing);
    return advance * f.Scale(pixelSize);
}

float StbTextRasterizer::Kerning(int first, int second, float pixelSize, bool bold) const {
    const Face& f = FaceOf(bold);
    return f.open ? stbtt_GetGlyphKernAdvance(&f.info, first, second) * f.Scale(pixelSize) : 0;
}

TextRasterizer::Bitmap StbTextRasterizer::Rasterize(int glyph, float pixelSize, bool bold) const {
    Bitmap b;
    const Face& f = FaceOf(bold);
    if (!f.open) return b;
    const float s = f.Scale(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, glyph, s, s, &x0, &y0, &x1, &y1);
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.left = x0;
    b.top = y0;
    // A glyph without ink, such as a space, has an empty box; its width on the line comes from
    // Advance.
    if (b.width <= 0 || b.height <= 0) {
        b.width = b.height = 0;
        return b;
    }
    // One byte per pixel, rows packed with a stride equal to the width: a box from (1, -12) to (9,
    // 0) takes 8 * 12 = 96 bytes.
    b.coverage.assign(static_cast<std::size_t>(b.width) * b.height, 0);
    stbtt_MakeGlyphBitmap(&f.info, b.coverage.data(), b.width, b.height, b.width, s, s, glyph);
    return b;
}

}  // namespace rg
