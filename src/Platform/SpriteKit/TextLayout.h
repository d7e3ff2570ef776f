#pragma once
#include <memory>
#include <string>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/Texture.h"

namespace sk {

enum class LabelHorizontalAlignment { Center, Left, Right };
enum class LabelVerticalAlignment { Baseline, Center, Top, Bottom };

struct TextStyle {
    std::string text;
    std::string fontName;           // an alias of the font table
    double fontSize = 32;           // points (the em size)
    int numberOfLines = 1;          // 0: no limit; 1: one line, no wrapping
    double maxWidth = 0;            // points; > 0 wraps lines at word boundaries
    LabelHorizontalAlignment alignment = LabelHorizontalAlignment::Center;  // of lines in the block
    bool operator==(const TextStyle&) const = default;
};

// A block of text set in white (coverage in alpha) for tinting, rendered at two pixels per point.
struct TextLayout {
    TexturePtr texture;         // null when nothing is drawn (empty text, no usable font)
    Size size;                  // the block in points
    double firstBaseline = 0;   // points from the block's top to the first line's baseline
    double lastBaseline = 0;    // points from the block's top to the last line's baseline
    int lineCount = 0;

    // Lays out and rasterises a text with the backend's TrueType renderer; cached by style.
    static std::shared_ptr<const TextLayout> make(const TextStyle& style);
};

} // namespace sk
