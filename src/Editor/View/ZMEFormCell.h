#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TableView.h"

// A static row of the editor's screens, as the editor's layout lays it out: a caption and a
// control beside it (field), a caption over a wheel (picker), two buttons side by side
// (buttons), or a centred action text that the row's tap runs (action).
class ZMEFormCell : public ui::TableViewCell {
public:
    enum class Kind { field, picker, buttons, action };

    ZMEFormCell(Kind kind, std::string caption);

    Kind kind() const { return kind_; }
    std::shared_ptr<ui::Label> caption() const { return caption_; }
    // The row's controls, in order (the field or picker; the two buttons).
    std::vector<std::shared_ptr<ui::View>> controls;
    void addControl(std::shared_ptr<ui::View> control);

    void layoutSubviews() override;
    std::string className() const override { return "ZMEFormCell"; }

    static constexpr double kFieldHeight = 58, kPickerHeight = 136, kButtonsHeight = 66, kActionHeight = 54;

private:
    Kind kind_;
    std::shared_ptr<ui::Label> caption_;
};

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
