#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/GlApi.h"

typedef struct _TTF_Font TTF_Font;

namespace rg {

// Texts rendered by SDL_ttf into single-channel coverage textures, kept while they are used.
// A text is drawn white; the shader tints it. Lines split at '\n' are aligned to each other.
class TextCache {
public:
    enum class Align { Left, Center, Right };
    struct Entry {
        GLuint texture = 0;
        int width = 0, height = 0;  // texture size in pixels
        int lineSkip = 0;
        std::uint64_t lastUsed = 0;
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Loads the regular and the bold face; false with a message when a font cannot be read.
    bool Open(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool isOpen() const { return _regular != nullptr; }

    // The texture of a text at a pixel size (clamped to 4..400), or nullptr for an empty text
    // or when no font is open.
    const Entry* Get(const std::string& text, int pixelSize, bool bold, Align align);
    // Measures a text without making its texture: width and height in pixels.
    bool Measure(const std::string& text, int pixelSize, bool bold, int& width, int& height);

    // Frees the textures unused for a few frames; call once per frame.
    void EndFrame();
    std::size_t size() const { return _entries.size(); }

private:
    TTF_Font* Font(bool bold, int pixelSize);

    std::vector<unsigned char> _regularData, _boldData;
    TTF_Font* _regular = nullptr;
    TTF_Font* _bold = nullptr;
    std::unordered_map<std::string, Entry> _entries;
    std::uint64_t _frame = 1;
};

}  // namespace rg
