/*
 * Turns UTF-8 text into positioned quads whose bitmaps share one single-channel atlas. Lay decodes
 * the text, takes spacing from the rasterizer and gets places in the atlas through GlyphOf, which
 * rasterizes a glyph on first use and remembers it by index, size and weight. Open has to succeed
 * before Lay yields quads. Clear makes the atlas coordinates of earlier layouts stale, so they
 * have to be drawn first.
 */
#include "app/window/TextAtlas.h"

#include <algorithm>
#include <cmath>

namespace rg {

TextAtlas::TextAtlas(std::unique_ptr<TextRasterizer> rasterizer, int side, int maxSide)
    : _rasterizer(std::move(rasterizer)), _image(1, side, maxSide) {}

bool TextAtlas::Open(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    _open = _rasterizer && _rasterizer->Open(regularPath, boldPath, error);
    return _open;
}

// The lead byte gives the sequence length, then each continuation byte shifts in six bits: E2 82
// AC goes 0x2, 0x82, 0x20AC.
std::u32string TextAtlas::Decode(const std::string& utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + extra < utf8.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a valid character straight after a broken lead byte is
            // still read.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

const TextAtlas::Glyph* TextAtlas::GlyphOf(int index, int pixelSize, bool bold) {
    // Index, size and weight have their own bits: glyph 36 at 24 pixels in bold is 36 in the high
    // half and 49 in the low.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(index) << 32) | (static_cast<std::uint64_t>(pixelSize) << 1) | (bold ? 1 : 0);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;
    const TextRasterizer::Bitmap b = _rasterizer->Rasterize(index, static_cast<float>(pixelSize), bold);
    std::optional<ImageAtlas::Place> place = _image.Add(b.width, b.height, b.coverage.data());
    if (!place) return nullptr;
    // Insertions into an unordered_map do not move its elements, so the pointer holds until Clear.
    return &_glyphs.emplace(key, Glyph{*place, b.left, b.top}).first->second;
}

bool TextAtlas::Lay(const std::string& text, int pixelSize, bool bold, Align align, Layout& out) {
    out.quads.clear();
    out.width = out.height = 0;
    if (!_open || text.empty()) return true;
    const int px = std::clamp(pixelSize, 4, 400);
    const auto size = static_cast<float>(px);
    const TextRasterizer::LineMetrics m = _rasterizer->Metrics(size, bold);
    // With ascent 18.6, descent -4.7 and gap 1, a line is 23 high and the next starts 24 lower, so
    // two lines measure 24 + 23 = 47.
    const float lineHeight = std::round(m.ascent - m.descent);
    const float lineSkip = std::round(m.ascent - m.descent + m.lineGap);
    const float ascent = std::round(m.ascent);
    struct Line {
        std::size_t first, end;
        float width;
    };
    std::vector<Line> lines;
    std::size_t lineStart = 0;
    float pen = 0;
    int previous = -1;
    auto endLine = [&] {
        // A line is as wide as its pen went or its ink reaches, whichever is more.
        float width = std::ceil(pen);
        for (std::size_t i = lineStart; i < out.quads.size(); ++i) width = std::max(width, out.quads[i].x1);
        lines.push_back({lineStart, out.quads.size(), width});
        lineStart = out.quads.size();
        pen = 0;
        // No kerning is applied across a line break.
        previous = -1;
    };
    for (char32_t cp : Decode(text)) {
        if (cp == U'\n') {
            endLine();
            continue;
        }
        const int index = _rasterizer->GlyphIndex(cp, bold);
        if (previous >= 0) pen += _rasterizer->Kerning(previous, index, size, bold);
        const Glyph* g = GlyphOf(index, px, bold);
        if (!g) return false;
        if (g->place.width > 0) {
            // Only the drawn position is rounded; the pen keeps its fraction, so rounding errors
            // do not add up along the line.
            const float x = std::round(pen) + static_cast<float>(g->left);
            const float y = ascent + lineSkip * static_cast<float>(lines.size()) + static_cast<float>(g->top);
            out.quads.push_back({x, y, x + static_cast<float>(g->place.width), y + static_cast<float>(g->place.height),
                                 g->place.x, g->place.y, g->place.width, g->place.height});
        }
        pen += _rasterizer->Advance(index, size, bold);
        previous = index;
    }
    endLine();
    for (const Line& l : lines) out.width = std::max(out.width, l.width);
    out.height = lineSkip * static_cast<float>(lines.size() - 1) + lineHeight;
    // Lines can shift only now that the widest is known: in a width of 100, a line of 61 moves by
    // 20 when centred and 39 when right-aligned.
    if (align != Align::Left)
        for (const Line& l : lines) {
            const float shift = std::round((out.width - l.width) * (align == Align::Center ? 0.5f : 1.0f));
            for (std::size_t i = l.first; i < l.end; ++i) {
                out.quads[i].x0 += shift;
                out.quads[i].x1 += shift;
            }
        }
    return true;
}

void TextAtlas::Clear() {
    _image.Clear();
    _glyphs.clear();
}

}  // namespace rg
