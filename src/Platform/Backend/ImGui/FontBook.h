#pragma once
#include <imgui.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/Core/Geometry.h"

namespace backend::imgui {

inline constexpr double kLineSpacing = 1.15;  // line height over the font size

// The fonts of the font table in one atlas shared by every ImGui context, rasterised at one
// size and scaled. The atlas cannot change during an ImGui frame: a font first asked for then
// comes back as the default font and is loaded when the frame ends (the caller draws again).
class FontBook {
public:
    static FontBook& shared();

    ImFontAtlas& atlas();
    int generation() const { return generation_; }  // changes each time the atlas is built

    ImFont* font(const std::string& alias);

    // Brackets an ImGui frame (endFrame after ImGui's EndFrame or Render): endFrame loads the
    // fonts asked for meanwhile.
    void beginFrame() { inFrame_ = true; }
    bool missedFonts() const { return !missing_.empty(); }
    void endFrame();

private:
    FontBook();
    ImFont* load(const std::string& alias);
    void build();
    ImFontAtlas* atlas_;  // lives as long as the process, like the contexts that share it
    std::map<std::string, ImFont*> fonts_;
    std::vector<std::string> missing_;
    int generation_ = 0;
    bool inFrame_ = false;
};

// One line of a text.
struct Line {
    const char* begin;
    const char* end;
    float width;  // at the size the lines were made for
};

// Lines of a text at a size, broken at word boundaries to wrapWidth (0: only at line breaks).
std::vector<Line> wrapLines(ImFont* font, float size, const std::string& text, float wrapWidth);
// The size in points the lines of a text take in a font of the font table.
sk::Size measureLines(const std::string& font, double size, const std::string& text, double wrapWidth);
// Bytes of text measureLines has measured in this process (tests bound what a frame measures).
uint64_t measuredTextBytes();

} // namespace backend::imgui
