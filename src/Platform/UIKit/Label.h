#pragma once
#include <memory>
#include <string>

#include "Platform/UIKit/View.h"

namespace ui {

enum class TextAlignment { Left, Center, Right };

// A text over the view's background colour, in one of the font table's fonts. Takes no
// touches unless told to.
class Label : public View {
public:
    Label();
    explicit Label(sk::Rect frame);
    static std::shared_ptr<Label> create(sk::Rect frame = {}) { return std::make_shared<Label>(frame); }

    // The platform's default font.
    static constexpr const char* kDefaultFont = "HelveticaNeue";

    std::string text;
    sk::Color textColor = sk::Color::black();
    TextAlignment textAlignment = TextAlignment::Left;
    std::string fontName = kDefaultFont;
    double fontSize = 17;  // points

    std::string className() const override { return "UILabel"; }
};

} // namespace ui
