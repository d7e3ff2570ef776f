#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TableView.h"

// A row of the obstacle or rotation list: label outlets that the editor's layout connects, two
// to a line, cleared before the row is reused.
class ZMEItemCell : public ui::TableViewCell {
public:
    explicit ZMEItemCell(const std::string& reuseIdentifier);

    // The outlets, in reading order.
    virtual std::vector<std::weak_ptr<ui::Label>*> labelOutlets() = 0;
    // A reused row starts without the texts of the row it showed before.
    void prepareForReuse() override;

    // Sets an outlet's text; nothing when it is not connected.
    static void write(const std::weak_ptr<ui::Label>& label, const std::string& text);

    static constexpr double kLineHeight = 22, kCellPadding = 10;
    // The ink of a row's main lines.
    static constexpr sk::Color kRowInk = sk::Color::rgb255(60, 40, 24);

protected:
    // Places an outlet on a line (from 0) in the left (0) or right (1) half of the row.
    void place(const std::weak_ptr<ui::Label>& label, int line, int column, double fontSize, sk::Color ink);
};
