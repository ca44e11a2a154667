/*
 * Declares a text rasteriser that holds a regular and a bold face and answers each query from one
 * of them.
 */
#pragma once

#include <memory>

#include "app/window/TextRasterizer.h"

namespace rg {

// The text rasteriser on stb_truetype: TrueType files read into memory, no other library.
class StbTextRasterizer final : public TextRasterizer {
public:
    StbTextRasterizer();
    // Defined in the source file, where Face is complete, as unique_ptr needs to delete it.
    ~StbTextRasterizer() override;

    bool Open(const std::string& regularPath, const std::string& boldPath, std::string& error) override;
    LineMetrics Metrics(float pixelSize, bool bold) const override;
    int GlyphIndex(char32_t codePoint, bool bold) const override;
    float Advance(int glyph, float pixelSize, bool bold) const override;
    float Kerning(int first, int second, float pixelSize, bool bold) const override;
    Bitmap Rasterize(int glyph, float pixelSize, bool bold) const override;

private:
    struct Face;
    const Face& FaceOf(bool bold) const;
    // Both are created by the constructor, so they can be dereferenced before Open.
    std::unique_ptr<Face> _regular, _bold;
};

}  // namespace rg
