/*
 * Returns a label only when the named bitmap font loads, else null, and sets its text.
 */
#include "SMSDK/BmLabelTimer.h"

std::shared_ptr<BmLabelTimer> BmLabelTimer::initWithText(const std::string& text, const std::string& fontName) {
    auto font = sk::BitmapFont::named(fontName);
    if (!font) return nullptr;
    auto label = std::make_shared<BmLabelTimer>(font);
    label->text = text;
    return label;
}
