#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/Label.h"

namespace ui {

// A one-line text field. Setting `text` in code reports nothing; every edit the user makes
// (a typed character, a deletion, a replacement) reports editing-changed once, after the text
// has changed. Text is UTF-8; edits happen at the end of the text.
class TextField : public Control {
public:
    using Control::Control;
    static std::shared_ptr<TextField> create(std::string identifier);

    std::string text;
    std::string placeholder;
    TextAlignment textAlignment = TextAlignment::Right;
    std::string fontName = Label::kDefaultFont;
    double fontSize = 17;
    // Only looks: shown when the screen found the text unusable.
    bool invalid = false;
    // Editing-changed: runs after each edit of the user.
    std::function<void(TextField&)> editingChanged;

    // Typing at the end of the text.
    void insertText(const std::string& typed);
    // Backspace: removes the last character, when there is one.
    void deleteBackward();
    // The user replaces the whole text (paste over a selection, or clearing the field).
    void replaceText(const std::string& replacement);
    // The user types `typed` into the field from empty: clears it (one edit when it held text),
    // then types each character (one edit each).
    void typeText(const std::string& typed);

    // Keyboard focus: the field takes typed text while focused (isEditing).
    bool isEditing() const { return focused; }
    void touchesEnded(const Touches& touches) override;
    std::string className() const override { return "UITextField"; }

private:
    void changed();
};

using TextFieldPtr = std::shared_ptr<TextField>;

// Bytes of the last UTF-8 character of a text (0 for an empty one).
size_t lastCharacterLength(const std::string& text);

} // namespace ui
