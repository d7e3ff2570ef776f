#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TableView.h"
#include "Editor/ZMENumberRules.h"
#include "Platform/UIKit/TextField.h"

// A static row of the editor's screens, as the editor's layout lays it out: a caption and a
// control beside it (field), a caption over a wheel (picker), two buttons side by side
// (buttons), or a centred action text that the row's tap runs (action). A field row shows,
// under its caption, what the field takes while the field is marked invalid (red).
class ZMEFormCell : public ui::TableViewCell {
public:
    enum class Kind { field, picker, buttons, action };

    ZMEFormCell(Kind kind, std::string caption);

    // The field row that holds a field; none outside one.
    static ZMEFormCell* of(const ui::View& field);
    // Shown under the caption of a field emptied while it must hold a number.
    static constexpr const char* needsNumberText = "needs a number";

    // Marks a field invalid (red, with `why` under its caption) or clears the mark.
    static void markField(ui::TextField& field, bool invalid, const std::string& why = "");
    // Puts a value's text into a field, its mark cleared. A field filled empty (a value not set)
    // may be left empty; one filled with a number needs one again.
    static void fillField(ui::TextField& field, std::string text);

    Kind kind() const { return kind_; }
    std::shared_ptr<ui::Label> caption() const { return caption_; }
    // What the row's field takes, shown while the field is invalid.
    std::shared_ptr<ui::Label> hint() const { return hint_; }
    // Whether the row's field was filled empty, and so may be left empty.
    bool mayStayEmpty() const { return mayStayEmpty_; }
    // The row's controls, in order (the field or picker; the two buttons).
    std::vector<std::shared_ptr<ui::View>> controls;
    void addControl(std::shared_ptr<ui::View> control);

    void layoutSubviews() override;
    std::string className() const override { return "ZMEFormCell"; }

    static constexpr double kFieldHeight = 58, kPickerHeight = 136, kButtonsHeight = 66, kActionHeight = 54;

private:
    Kind kind_;
    std::shared_ptr<ui::Label> caption_;
    std::shared_ptr<ui::Label> hint_;
    bool mayStayEmpty_ = false;  // the field was filled empty
};

// Marks a field whose text the rule does not accept, with what the rule takes; an empty field
// is marked as needing a number unless it was filled empty.
void ZMEMarkField(ui::TextField& field, const ZMENumberRule& rule);

// The static rows of the obstacle and rotation screens.
class ZMEObstaclesEditCell : public ZMEFormCell {
public:
    using ZMEFormCell::ZMEFormCell;
    std::string className() const override { return "ZMEObstaclesEditCell"; }
};

class ZMERotateEditCell : public ZMEFormCell {
public:
    using ZMEFormCell::ZMEFormCell;
    std::string className() const override { return "ZMERotateEditCell"; }
};
