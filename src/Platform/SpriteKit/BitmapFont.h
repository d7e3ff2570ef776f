#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Texture.h"

namespace sk {

// One glyph of a bitmap font, in points at the font's nominal size, relative to the pen on the
// baseline (y up).
struct BitmapGlyph {
    Rect uv;              // unit rectangle of the atlas, origin bottom-left; empty for blanks
    double left = 0;      // quad's left edge from the pen
    double top = 0;       // quad's top edge above the baseline
    double width = 0, height = 0;
    double advance = 0;   // pen movement to the next glyph
    bool hasImage() const { return width > 0 && height > 0; }
};

// A glyph atlas made at build time from the "bitmapFonts" section of the font table:
// <root>/Fonts/<name>.json (metrics) and the atlas image it names. Fonts are cached by name.
class BitmapFont {
public:
    // nullptr, with one console line, when the font's files are missing or unreadable.
    static std::shared_ptr<const BitmapFont> named(const std::string& name);
    static void purgeCache();

    const std::string& name() const { return name_; }
    double size() const { return size_; }  // the nominal size in points (a label of font scale 1)
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }
    double lineHeight() const { return lineHeight_; }
    const TexturePtr& texture() const { return texture_; }
    // The glyph of a code point; "?" for characters the font lacks (nullptr if even that is missing).
    const BitmapGlyph* glyph(char32_t c) const;
    // Sum of advances of one line of UTF-8 text, at the nominal size.
    double lineWidth(std::string_view utf8) const;

    // Next code point of UTF-8 text at *pos (advancing it); U+FFFD for a malformed sequence.
    static char32_t nextCodePoint(std::string_view text, size_t* pos);

private:
    std::string name_;
    double size_ = 50, ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    TexturePtr texture_;
    std::unordered_map<char32_t, BitmapGlyph> glyphs_;
};

} // namespace sk
