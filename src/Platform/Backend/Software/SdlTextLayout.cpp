#include "Platform/Backend/Software/SdlTextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Platform/Backend/Software/SdlSurfaceImage.h"
#include "Platform/Core/TextFit.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/FontRegistry.h"

namespace backend::software {

namespace {

constexpr double kPixelsPerPoint = 2.0;
// The largest block drawn, in pixels a side, as for every image; text beyond it is cut.
constexpr int kMaxBlockSide = fnd::kMaxImageSide;

struct CacheEntry {
    std::string key;
    std::shared_ptr<const sk::TextLayout> layout;
    size_t bytes = 0;
};

struct TtfState {
    std::mutex mutex;
    bool initialised = false;
    bool failed = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    // Most recently used first; `bytes` sums their pixels.
    std::list<CacheEntry> lru;
    std::unordered_map<std::string, decltype(lru)::iterator> index;
    size_t bytes = 0;
};

TtfState& state() {
    static TtfState s;
    return s;
}

TTF_Font* openFont(TtfState& s, const std::string& path, int pixels) {
    auto key = std::make_pair(path, pixels);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) fnd::consoleLog("Font '" + path + "' could not be opened: " + TTF_GetError());
    else TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    s.fonts.emplace(key, font);
    return font;
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Greedy word wrap of one paragraph to `width` pixels; a word wider than the line stays whole.
// Stops once `out` holds `limit` lines.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int width, size_t limit,
                   std::vector<std::string>& out) {
    if (width <= 0) {
        out.push_back(paragraph);
        return;
    }
    std::string line;
    size_t pos = 0;
    while (pos <= paragraph.size() && out.size() < limit) {
        size_t end = paragraph.find(' ', pos);
        if (end == std::string::npos) end = paragraph.size();
        std::string word = paragraph.substr(pos, end - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(font, candidate) > width) {
            out.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
        pos = end + 1;
    }
    if (out.size() < limit) out.push_back(line);
}

// The label's lines, at most its numberOfLines and at most `limit`.
std::vector<std::string> splitLines(TTF_Font* font, const sk::TextStyle& style, int wrapPixels, size_t limit) {
    std::vector<std::string> lines;
    if (style.numberOfLines > 0) limit = std::min(limit, size_t(style.numberOfLines));
    if (limit == 0) return lines;
    if (style.numberOfLines == 1) {
        std::string single = style.text;
        std::replace(single.begin(), single.end(), '\n', ' ');
        lines.push_back(single);
        return lines;
    }
    size_t pos = 0;
    while (lines.size() < limit) {
        size_t end = style.text.find('\n', pos);
        std::string paragraph = style.text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        wrapParagraph(font, paragraph, wrapPixels, limit, lines);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return lines;
}

// The start of a text on one line, for messages.
std::string opening(const std::string& text) {
    const size_t n = sk::fittingPrefix(text, [](std::string_view prefix) { return prefix.size() <= 24; });
    std::string start = n < text.size() ? text.substr(0, n) + "..." : text;
    std::replace_if(start.begin(), start.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return start;
}

// A block's lines and where they go: measured without drawing a glyph.
struct Block {
    TTF_Font* font = nullptr;
    std::vector<std::string> lines;
    std::vector<int> widths;  // pixels, of each line
    int width = 0, height = 0, skip = 0;
    sk::LabelHorizontalAlignment alignment = sk::LabelHorizontalAlignment::Center;
};

// The lines drawn in white into one image of the block's size, or nothing when it cannot be made.
// The caller holds the state's lock (SDL_ttf is not thread-safe).
std::optional<fnd::Image> draw(const Block& b) {
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, b.width, b.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!block) return std::nullopt;
    SDL_FillRect(block, nullptr, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < b.lines.size(); ++i) {
        if (b.lines[i].empty()) continue;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(b.font, b.lines[i].c_str(), white);
        if (!glyphs) continue;
        int x = 0;
        if (b.alignment == sk::LabelHorizontalAlignment::Center) x = (b.width - b.widths[i]) / 2;
        else if (b.alignment == sk::LabelHorizontalAlignment::Right) x = b.width - b.widths[i];
        SDL_Rect dst{x, int(i) * b.skip, glyphs->w, glyphs->h};
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(glyphs, nullptr, block, &dst);
        SDL_FreeSurface(glyphs);
    }
    fnd::Image image = imageFromSurface(block);
    SDL_FreeSurface(block);
    return image;
}

// Lays the text out (the caller holds the state's lock). Where a renderer draws pixels, the
// glyphs are drawn now, for the next frame; headless, only when first drawn (a screenshot), so
// that sizing a label for a hit test costs no rasterising.
std::shared_ptr<const sk::TextLayout> render(TtfState& s, const sk::TextStyle& style) {
    auto layout = std::make_shared<sk::TextLayout>();
    if (style.text.empty() || !(style.fontSize > 0) || !std::isfinite(style.fontSize)) return layout;
    std::string path = sk::FontRegistry::shared().fontPath(style.fontName);
    if (path.empty()) return layout;
    // A font whose line alone is taller than the block draws nothing: its size is not needed.
    const int pixels = int(std::lround(std::clamp(style.fontSize * kPixelsPerPoint, 1.0, 2.0 * kMaxBlockSide)));
    auto b = std::make_shared<Block>();
    b->font = openFont(s, path, pixels);
    if (!b->font) return layout;

    int ascent = TTF_FontAscent(b->font), descent = TTF_FontDescent(b->font);
    b->skip = std::max(1, TTF_FontLineSkip(b->font));
    // The lines that fit the block's height: the first takes ascent - descent, each next one a skip.
    const int lineHeight = ascent - descent;
    const size_t fitting = lineHeight > kMaxBlockSide ? 0 : size_t((kMaxBlockSide - lineHeight) / b->skip) + 1;
    int wrap = style.maxWidth > 0 ? int(std::floor(std::min(style.maxWidth * kPixelsPerPoint, double(INT_MAX)))) : 0;
    b->lines = splitLines(b->font, style, wrap, fitting + 1);
    bool cut = b->lines.size() > fitting;
    if (cut) b->lines.resize(fitting);
    for (auto& line : b->lines) {
        const size_t fits = sk::fittingPrefix(
            line, [&](std::string_view prefix) { return textWidth(b->font, std::string(prefix)) <= kMaxBlockSide; });
        if (fits < line.size()) {
            line.resize(fits);
            cut = true;
        }
        b->widths.push_back(textWidth(b->font, line));
        b->width = std::max(b->width, b->widths.back());
    }
    if (cut)
        fnd::consoleLog("Label \"" + opening(style.text) + "\" is cut to " + std::to_string(kMaxBlockSide) +
                        " pixels a side");
    int n = int(b->lines.size());
    if (n == 0) return layout;
    b->height = b->skip * (n - 1) + lineHeight;
    b->alignment = style.alignment;
    layout->lineCount = n;
    layout->size = sk::Size(b->width / kPixelsPerPoint, b->height / kPixelsPerPoint);
    layout->firstBaseline = ascent / kPixelsPerPoint;
    layout->lastBaseline = (b->skip * (n - 1) + ascent) / kPixelsPerPoint;
    if (b->width <= 0 || b->height <= 0) return layout;

    if (sk::Texture::prefetchesOnLoad()) {
        if (auto image = draw(*b)) layout->texture = sk::Texture::fromImage(std::move(*image), kPixelsPerPoint);
        return layout;
    }
    auto source = sk::TextureSource::onDemand(b->width, b->height, "text:" + style.text, [&s, b] {
        std::lock_guard lock(s.mutex);
        return draw(*b);
    });
    layout->texture = std::make_shared<sk::Texture>(std::move(source), sk::Rect(0, 0, 1, 1), kPixelsPerPoint, "");
    return layout;
}

std::string cacheKey(const sk::TextStyle& style) {
    return style.fontName + '\x1f' + std::to_string(style.fontSize) + '\x1f' + std::to_string(style.numberOfLines) +
           '\x1f' + std::to_string(style.maxWidth) + '\x1f' + std::to_string(int(style.alignment)) + '\x1f' +
           style.text;
}

} // namespace

std::shared_ptr<const sk::TextLayout> layoutText(const sk::TextStyle& style) {
    TtfState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.initialised && !s.failed) {
        if (TTF_WasInit() || TTF_Init() == 0) {
            s.initialised = true;
        } else {
            s.failed = true;
            fnd::consoleLog(std::string("Text rendering unavailable: ") + TTF_GetError());
        }
    }
    if (!s.initialised) return std::make_shared<sk::TextLayout>();

    std::string key = cacheKey(style);
    if (auto it = s.index.find(key); it != s.index.end()) {
        s.lru.splice(s.lru.begin(), s.lru, it->second);
        return it->second->layout;
    }
    auto layout = render(s, style);
    // Pixels at two per point, as rendered.
    const size_t bytes = size_t(std::lround(layout->size.width * kPixelsPerPoint)) *
                         size_t(std::lround(layout->size.height * kPixelsPerPoint)) * 4;
    s.lru.push_front({key, layout, layout->texture ? bytes : 0});
    s.index[key] = s.lru.begin();
    s.bytes += s.lru.front().bytes;
    // The newest entry always stays, even alone over the byte budget.
    while (s.lru.size() > 1 && (s.lru.size() > kTextLayoutCacheEntries || s.bytes > kTextLayoutCacheBytes)) {
        s.bytes -= s.lru.back().bytes;
        s.index.erase(s.lru.back().key);
        s.lru.pop_back();
    }
    return layout;
}

TextLayoutCacheStats textLayoutCacheStats() {
    TtfState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lru.size(), s.bytes};
}

} // namespace backend::software
