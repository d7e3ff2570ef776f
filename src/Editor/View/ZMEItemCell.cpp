/*
 * Base of the list rows. It clears every outlet's text on reuse and sets or places labels through
 * weak references, skipping any outlet that is not connected. place splits the content width into
 * two halves and stacks lines at a fixed height.
 */
#include "Editor/View/ZMEItemCell.h"

ZMEItemCell::ZMEItemCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
    accessoryType = ui::CellAccessory::DisclosureIndicator;
}

void ZMEItemCell::prepareForReuse() {
    for (auto* outlet : labelOutlets())
        if (auto label = outlet->lock()) label->text.clear();
}

void ZMEItemCell::write(const std::weak_ptr<ui::Label>& weak, const std::string& text) {
    if (auto label = weak.lock()) label->text = text;
}

void ZMEItemCell::place(const std::weak_ptr<ui::Label>& weak, int line, int column, double fontSize, sk::Color ink) {
    auto label = weak.lock();
    if (!label) return;
    // Each column gets half of the content width left after both insets.
    const double half = (contentView()->bounds().width() - 2 * kHorizontalInset) / 2;
    label->setFrame({kHorizontalInset + column * half, kCellPadding + line * kLineHeight, half - 4, kLineHeight});
    label->fontSize = fontSize;
    label->textColor = ink;
}
