/*
 * Loads bitmap fonts from a JSON metrics file in the bundle's Fonts folder plus the atlas image it
 * names, and keeps each one in a process-wide cache keyed by name. named() checks the cache,
 * validates the metrics, reads the atlas header, and converts each glyph's pixel box into a
 * bottom-left unit uv rectangle and point-sized quad metrics. Failures are cached too, as null,
 * until purgeCache() empties the map. glyph(), lineWidth() and nextCodePoint() then serve layout
 * by decoding UTF-8 one code point at a time and summing advances.
 */
#include "Platform/SpriteKit/BitmapFont.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Json.h"

namespace sk {

namespace {

// Function-local statics are built on first use, so the mutex and map exist before any caller
// locks them.
std::mutex& cacheMutex() { static std::mutex m; return m; }
std::map<std::string, std::shared_ptr<const BitmapFont>>& cache() {
    static std::map<std::string, std::shared_ptr<const BitmapFont>> c;
    return c;
}

} // namespace

std::shared_ptr<const BitmapFont> BitmapFont::named(const std::string& name) {
    {
        std::lock_guard lock(cacheMutex());
        if (auto it = cache().find(name); it != cache().end()) return it->second;
    }
    // A failed font is stored as null, so later calls get null from the cache without reading
    // files again until purgeCache().
    auto fail = [&](const std::string& why) -> std::shared_ptr<const BitmapFont> {
        fnd::consoleLog("Bitmap font " + name + " unavailable: " + why);
        std::lock_guard lock(cacheMutex());
        cache()[name] = nullptr;  // reported once
        return nullptr;
    };
    // Names containing '/' are refused, so lookups stay inside the Fonts folder.
    if (name.empty() || name.find('/') != std::string::npos) return fail("bad name");
    auto path = fnd::Bundle::main().pathForResource(name, "json", "Fonts");
    if (!path) return fail("no Fonts/" + name + ".json");
    std::string error;
    auto metrics = fnd::Json::readFile(*path, &error);
    if (!metrics || !metrics->isDictionary()) return fail(error.empty() ? "metrics are not an object" : error);
    const fnd::Value& m = *metrics;
    std::string imageName = m["image"].stringOr("");
    if (imageName.empty() || imageName.find('/') != std::string::npos) return fail("no atlas image named");
    // Atlas pixels per point: a glyph 40 pixels wide at scale 2 is 20 points wide unless "width"
    // says otherwise.
    double scale = m["scale"].doubleOr(2);
    // Written as !(scale > 0) so NaN is refused along with zero and negatives.
    if (!(scale > 0)) return fail("bad scale");
    // Only the atlas's header is read here: its pixels are decoded when first drawn.
    const std::string atlasPath = (std::filesystem::path(*path).parent_path() / imageName).string();
    TexturePtr atlas = Texture::fromPngFile(atlasPath, name, scale);
    if (!atlas) return fail("atlas " + imageName + " unreadable");

    auto font = std::make_shared<BitmapFont>();
    font->name_ = name;
    font->size_ = m["size"].doubleOr(50);
    font->ascent_ = m["ascent"].doubleOr(0);
    font->descent_ = m["descent"].doubleOr(0);
    font->lineHeight_ = m["lineHeight"].doubleOr(font->ascent_ + font->descent_);
    // The pixel size is read before the atlas is moved into the font.
    const double atlasW = atlas->source()->width, atlasH = atlas->source()->height;
    font->texture_ = std::move(atlas);
    if (auto glyphs = m["glyphs"].asDictionary()) {
        for (const auto& [key, g] : *glyphs) {
            // Keys are decimal code points, so "65" is 'A'; a key strtoul cannot parse gives code
            // 0.
            char32_t code = char32_t(std::strtoul(key.c_str(), nullptr, 10));
            BitmapGlyph glyph;
            glyph.advance = g["advance"].doubleOr(0);
            // Glyphs without a positive pixel box, such as a space, keep only their advance and an
            // empty uv, so hasImage() is false.
            if (g["w"].intOr(0) > 0 && g["h"].intOr(0) > 0) {
                double x = g["x"].doubleOr(0), y = g["y"].doubleOr(0), w = g["w"].doubleOr(0), h = g["h"].doubleOr(0);
                // The metrics measure y down from the atlas's top, uv measures up from its bottom;
                // with a 256-pixel atlas, y 0 and h 32 give a uv y of 0.875 and height 0.125.
                glyph.uv = Rect(x / atlasW, (atlasH - y - h) / atlasH, w / atlasW, h / atlasH);
                glyph.left = g["left"].doubleOr(0);
                glyph.top = g["top"].doubleOr(0);
                glyph.width = g["width"].doubleOr(w / scale);
                glyph.height = g["height"].doubleOr(h / scale);
            }
            font->glyphs_[code] = glyph;
        }
    }
    std::lock_guard lock(cacheMutex());
    cache()[name] = font;
    return font;
}

void BitmapFont::purgeCache() {
    std::lock_guard lock(cacheMutex());
    cache().clear();
}

const BitmapGlyph* BitmapFont::glyph(char32_t c) const {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return &it->second;
    // Any character the font lacks is drawn as '?'.
    if (auto it = glyphs_.find(U'?'); it != glyphs_.end()) return &it->second;
    return nullptr;
}

double BitmapFont::lineWidth(std::string_view utf8) const {
    double w = 0;
    for (size_t pos = 0; pos < utf8.size();)
        if (const BitmapGlyph* g = glyph(nextCodePoint(utf8, &pos))) w += g->advance;
    return w;
}

char32_t BitmapFont::nextCodePoint(std::string_view text, size_t* pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t i = *pos;
    unsigned char b0 = byte(i);
    // Lead byte 0xxxxxxx has no continuation bytes, 110xxxxx one, 1110xxxx two, 11110xxx three; a
    // stray continuation byte or 0xF8 and above gives -1.
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        *pos = i + 1;
        return char32_t(b0);
    }
    // A truncated or invalid sequence consumes only its first byte, so the bytes after it are
    // decoded on their own.
    if (extra < 0 || i + size_t(extra) >= text.size()) {
        *pos = i + 1;
        return U'\uFFFD';
    }
    char32_t c = extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) {
            *pos = i + 1;
            return U'\uFFFD';
        }
        // Each continuation byte adds six bits: for C3 A9, 0x03 shifted by six ORed with 0x29
        // gives U+00E9.
        c = (c << 6) | (b & 0x3F);
    }
    *pos = i + 1 + size_t(extra);
    return c;
}

} // namespace sk
