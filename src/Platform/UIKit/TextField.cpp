/*
 * Applies the user's edits to the end of a field's UTF-8 text and reports each through
 * editingChanged; typeText replays a string as one clear plus one insert per character.
 */
#include "Platform/UIKit/TextField.h"

namespace ui {

size_t lastCharacterLength(const std::string& text) {
    if (text.empty()) return 0;
    size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return text.size() - start;
}

std::shared_ptr<TextField> TextField::create(std::string identifier) {
    auto field = std::make_shared<TextField>();
    field->identifier = std::move(identifier);
    return field;
}

void TextField::changed() {
    // Holding a reference keeps the field alive if the handler drops the last one.
    auto keep = shared_from_this();
    if (auto handler = editingChanged) handler(*this);
}

void TextField::insertText(const std::string& typed) {
    if (!enabled || typed.empty()) return;
    text += typed;
    changed();
}

void TextField::deleteBackward() {
    if (!enabled || text.empty()) return;
    text.resize(text.size() - lastCharacterLength(text));
    changed();
}

void TextField::replaceText(const std::string& replacement) {
    if (!enabled || replacement == text) return;
    text = replacement;
    changed();
}

void TextField::typeText(const std::string& typed) {
    if (!enabled) return;
    replaceText("");
    for (size_t i = 0; i < typed.size();) {
        size_t n = 1;
        while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80) ++n;
        insertText(typed.substr(i, n));
        i += n;
    }
}

void TextField::touchesEnded(const Touches&) { requestFocus(); }

} // namespace ui
