/*
 * Keeps one ImGui font atlas for the process. Each font alias is loaded on first request from the
 * path sk::FontRegistry gives, with the registry's fallback font merged in, and the atlas is
 * rebuilt after every load. Within a frame, bracketed by beginFrame and endFrame, unknown aliases
 * are noted, answered with the atlas's first font, and loaded at endFrame. wrapLines breaks UTF-8
 * text into lines with ImGui's word wrap, and measureLines turns those lines into a size in
 * points.
 */
#include "Platform/Backend/ImGui/FontBook.h"

#include <algorithm>
#include <atomic>

#include "Platform/Backend/ImGui/ImGuiRenderer.h"
#include "Platform/SpriteKit/FontRegistry.h"
#include "Platform/UIKit/Label.h"

namespace backend::imgui {

namespace {
// Drawing scales from this size: 12-point text uses 12 / 48 = 0.25.
constexpr float kRasterPixels = 48;  // glyphs are rasterised at this size and scaled
std::atomic<uint64_t> measured{0};
} // namespace

FontBook& FontBook::shared() {
    // Made on the heap and never deleted, so no destructor runs at exit.
    static FontBook* book = new FontBook;  // used until the process ends
    return *book;
}

FontBook::FontBook() : atlas_(new ImFontAtlas) {
    load(ui::Label::kDefaultFont);  // the atlas's first font: ImGui's own widgets draw with it
}

ImFontAtlas& FontBook::atlas() {
    if (!atlas_->IsBuilt()) build();
    return *atlas_;
}

ImFont* FontBook::font(const std::string& alias) {
    auto it = fonts_.find(alias);
    if (it != fonts_.end()) return it->second;
    // Outside a frame an unknown alias loads at once. Inside one, each alias is recorded once and
    // the constructor's default font stands in.
    if (!inFrame_) return load(alias);
    if (std::find(missing_.begin(), missing_.end(), alias) == missing_.end()) missing_.push_back(alias);
    return atlas().Fonts[0];
}

void FontBook::endFrame() {
    inFrame_ = false;
    for (const std::string& alias : missing_) load(alias);
    missing_.clear();
}

// With no path, or a file that fails to load, ImGui's default font is used. It is stored under the
// alias too, so the alias is not tried again. The fallback is merged into the new font only when
// it is a different file.
ImFont* FontBook::load(const std::string& alias) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 2;
    // Latin with Vietnamese, dashes, quotes, the ellipsis and stars; glyphs the font lacks
    // come from the fallback font.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0102, 0x0103, 0x0110, 0x0111, 0x0128, 0x0129,
                                      0x0168, 0x0169, 0x01A0, 0x01A1, 0x01AF, 0x01B0, 0x1EA0, 0x1EF9,
                                      0x2013, 0x2026, 0x2605, 0x2606, 0};
    config.GlyphRanges = kRanges;
    ImFont* font = nullptr;
    std::string path = sk::FontRegistry::shared().fontPath(alias);
    if (!path.empty()) font = atlas_->AddFontFromFileTTF(path.c_str(), kRasterPixels, &config);
    std::string fallback = sk::FontRegistry::shared().fallbackPath();
    if (font && !fallback.empty() && fallback != path) {
        ImFontConfig merge = config;
        merge.MergeMode = true;
        atlas_->AddFontFromFileTTF(fallback.c_str(), kRasterPixels, &merge);
    }
    if (!font) font = atlas_->AddFontDefault();
    fonts_[alias] = font;
    build();
    return font;
}

// ClearTexData drops the old pixels so Build rasterises afresh; the generation bump tells holders
// of a font texture to remake it.
void FontBook::build() {
    atlas_->ClearTexData();
    atlas_->Build();
    atlas_->SetTexID(kFontTextureId);  // building clears it
    ++generation_;
}

// Lines point into text, so text must outlive them. Because the loop runs while p <= end, an empty
// text gives one empty line and a trailing newline gives a final empty line. For example, "ab cd"
// with room for only "ab" gives "ab" and "cd".
std::vector<Line> wrapLines(ImFont* font, float size, const std::string& text, float wrapWidth) {
    std::vector<Line> lines;
    const float scale = size / font->FontSize;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p <= end) {
        const char* paraEnd = std::find(p, end, '\n');
        const char* s = p;
        do {
            const char* e = paraEnd;
            if (wrapWidth > 0) {
                e = font->CalcWordWrapPositionA(scale, s, paraEnd, wrapWidth);
                // When the wrap position does not advance, one whole UTF-8 character is taken: the
                // lead byte plus any following 10xxxxxx continuation bytes.
                if (e <= s && s < paraEnd) {  // a single wide character still takes a line
                    e = s + 1;
                    while (e < paraEnd && (static_cast<unsigned char>(*e) & 0xC0) == 0x80) ++e;
                }
            }
            // Trailing spaces, tabs and carriage returns stay out of the line and its width, and
            // the next line's leading ones are skipped.
            const char* trimmed = e;
            while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\t' || trimmed[-1] == '\r')) --trimmed;
            float w = font->CalcTextSizeA(size, FLT_MAX, 0, s, trimmed).x;
            lines.push_back({s, trimmed, w});
            s = e;
            while (s < paraEnd && (*s == ' ' || *s == '\t' || *s == '\r')) ++s;
        } while (s < paraEnd);
        p = paraEnd + 1;
    }
    return lines;
}

// An empty text or a size of zero or less measures as zero, and a negative wrap width means no
// wrapping. The width is the widest line's; the height is size * 1.15 per line, so 20 points over
// 3 lines gives 69.
sk::Size measureLines(const std::string& font, double size, const std::string& text, double wrapWidth) {
    if (text.empty() || size <= 0) return {};
    measured += text.size();
    auto lines = wrapLines(FontBook::shared().font(font), float(size), text, float(std::max(0.0, wrapWidth)));
    double width = 0;
    for (const Line& l : lines) width = std::max(width, double(l.width));
    return {width, size * kLineSpacing * double(lines.size())};
}

uint64_t measuredTextBytes() { return measured; }

} // namespace backend::imgui
