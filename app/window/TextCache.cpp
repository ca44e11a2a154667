/*
 * Renders UTF-8 text, possibly of several lines, into single-channel GL textures and keeps them
 * for reuse. Get looks a text up by weight, alignment, size and content, and on a miss draws its
 * lines with SDL_ttf, merges them into one coverage image and uploads that. Measure sizes a text
 * without making a texture. EndFrame advances the frame counter that Get stamps on entries and
 * frees the idle ones, so it belongs once at the end of each frame. Get, EndFrame and the
 * destructor need the GL context current when textures are made or freed.
 */
#include "app/window/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace rg {

namespace {
// An empty file counts as a failure, like one that cannot be opened.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Returns at least one line, which the size() - 1 in the height sums relies on: "" gives one empty
// line, and "a\n" gives "a" and an empty one.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Frames a text may go unused before its texture is freed.
constexpr std::uint64_t kKeepFrames = 90;
// Not a hard limit: texts used in the frame just ended stay even above it.
constexpr std::size_t kMaxEntries = 1024;
}  // namespace

TextCache::~TextCache() {
    // The function pointer is tested because the cache may be destroyed without GL ever having
    // been loaded.
    for (auto& [key, e] : _entries)
        if (e.texture && gl::DeleteTextures) gl::DeleteTextures(1, &e.texture);
    // The fonts read from the byte vectors, which as members are still alive while this body runs.
    if (_regular) TTF_CloseFont(_regular);
    if (_bold) TTF_CloseFont(_bold);
}

bool TextCache::Open(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    if (!ReadFile(regularPath, _regularData)) {
        error = "cannot read the font " + regularPath + " (install fonts-dejavu-core)";
        return false;
    }
    if (!ReadFile(boldPath, _boldData)) _boldData = _regularData;  // bold texts then show in regular
    // The fonts read from memory that lives as long as the cache, so no file stays open.
    _regular = TTF_OpenFontRW(SDL_RWFromConstMem(_regularData.data(), static_cast<int>(_regularData.size())), 1, 32);
    _bold = TTF_OpenFontRW(SDL_RWFromConstMem(_boldData.data(), static_cast<int>(_boldData.size())), 1, 32);
    if (!_regular || !_bold) {
        error = "cannot open the font " + regularPath + ": " + TTF_GetError();
        return false;
    }
    TTF_SetFontHinting(_regular, TTF_HINTING_LIGHT);
    TTF_SetFontHinting(_bold, TTF_HINTING_LIGHT);
    return true;
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
    TTF_Font* f = bold ? _bold : _regular;
    // Each weight has a single font object whose size is shared state, so the size is set anew
    // before every measurement or rendering.
    if (f) TTF_SetFontSize(f, pixelSize);
    return f;
}

bool TextCache::Measure(const std::string& text, int pixelSize, bool bold, int& width, int& height) {
    width = height = 0;
    // The same clamp as in Get, so that both work at the same pixel size.
    TTF_Font* font = Font(bold, std::clamp(pixelSize, 4, 400));
    if (!font) return false;
    auto lines = SplitLines(text);
    for (const auto& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) width = std::max(width, w);
    }
    // With a line skip of 30 and a font height of 28, three lines take 30 * 2 + 28 = 88 pixels.
    // Empty text still gets the height of one line.
    height = TTF_FontLineSkip(font) * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    return true;
}

const TextCache::Entry* TextCache::Get(const std::string& text, int pixelSize, bool bold, Align align) {
    if (text.empty() || !isOpen()) return nullptr;
    // Clamped before the key is built, so sizes 2 and 4 share one entry.
    pixelSize = std::clamp(pixelSize, 4, 400);
    std::string key;
    key.reserve(text.size() + 8);
    key += bold ? 'B' : 'R';
    key += static_cast<char>('0' + static_cast<int>(align));
    key += std::to_string(pixelSize);
    // The bar ends the size: without it, size 24 with text "5x" and size 245 with text "x" would
    // give the same key.
    key += '|';
    key += text;
    if (auto it = _entries.find(key); it != _entries.end()) {
        it->second.lastUsed = _frame;
        return it->second.texture ? &it->second : nullptr;
    }
    TTF_Font* font = Font(bold, pixelSize);
    auto lines = SplitLines(text);
    const int skip = TTF_FontLineSkip(font);
    const int fontHeight = TTF_FontHeight(font);
    std::vector<SDL_Surface*> rendered;
    int width = 0;
    for (const auto& line : lines) {
        SDL_Surface* s = nullptr;
        if (!line.empty()) {
            SDL_Surface* raw = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
            if (raw) {
                s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(raw);
            }
        }
        if (s) width = std::max(width, s->w);
        // Empty or failed lines are stored as null, to keep each index equal to its line number.
        rendered.push_back(s);
    }
    Entry e;
    e.lastUsed = _frame;
    e.lineSkip = skip;
    e.width = width;
    e.height = skip * static_cast<int>(lines.size() - 1) + fontHeight;
    if (width > 0 && e.height > 0) {
        std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * e.height, 0);
        for (std::size_t li = 0; li < rendered.size(); ++li) {
            SDL_Surface* s = rendered[li];
            if (!s) continue;
            // For a 40 pixel line in a 100 pixel wide image, x0 is 0, 30 or 60.
            int x0 = align == Align::Left ? 0 : align == Align::Center ? (width - s->w) / 2 : width - s->w;
            int y0 = static_cast<int>(li) * skip;
            SDL_LockSurface(s);
            // The second condition cuts off a surface that would reach below the image.
            for (int y = 0; y < s->h && y0 + y < e.height; ++y) {
                const auto* row =
                    reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(s->pixels) + y * s->pitch);
                unsigned char* dst = coverage.data() + static_cast<std::size_t>(y0 + y) * width + x0;
                // The text was rendered white, so only the alpha in the top byte of ARGB8888
                // carries its shape.
                for (int x = 0; x < s->w; ++x) dst[x] = static_cast<unsigned char>(row[x] >> 24);
            }
            SDL_UnlockSurface(s);
        }
        gl::GenTextures(1, &e.texture);
        gl::BindTexture(GL_TEXTURE_2D, e.texture);
        // Rows are packed to the byte. Under GL's default alignment of 4, a 101 byte row would be
        // read as 104 and the image would skew.
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, e.height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
        // GL's default minifying filter expects mipmaps; as none are made, the texture would be
        // incomplete without this.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    for (SDL_Surface* s : rendered)
        if (s) SDL_FreeSurface(s);
    // Stored even without a texture, so a text of nothing but newlines is not processed again on
    // every call. The pointer returned is good only until EndFrame drops the entry.
    auto [it, inserted] = _entries.emplace(std::move(key), e);
    return it->second.texture ? &it->second : nullptr;
}

void TextCache::EndFrame() {
    ++_frame;
    bool crowded = _entries.size() > kMaxEntries;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // The counter has just advanced, so an entry used in the frame now ending has idle 1 and
        // survives even when crowded; otherwise it goes at idle 91.
        std::uint64_t idle = _frame - it->second.lastUsed;
        if (idle > kKeepFrames || (crowded && idle > 1)) {
            if (it->second.texture) gl::DeleteTextures(1, &it->second.texture);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rg
