/*
 * Lays out the editor's static rows by kind and keeps a field's red mark and its hint in step. of
 * finds the field row around a field; markField sets the field's invalid flag and shows or hides
 * the row's hint; fillField clears the mark and records whether the field was filled empty.
 * ZMEMarkField uses that record to decide whether an emptied field turns red, then relies on
 * markField for the display. layoutSubviews places the caption, the hint and the controls from the
 * row's kind and whether the hint is showing.
 */
#include "Editor/View/ZMEFormCell.h"

#include <algorithm>

#include "Platform/UIKit/PickerView.h"

namespace {
const sk::Color kCaptionInk = sk::Color::rgb255(84, 56, 32);
const sk::Color kHintInk = sk::Color::rgb255(200, 40, 40);
constexpr double kControlHeight = 38, kButtonHeight = 44, kGap = 12, kPickerCaption = 30;
} // namespace

ZMEFormCell* ZMEFormCell::of(const ui::View& field) {
    for (ui::View* v = field.superview(); v; v = v->superview())
        if (auto* cell = dynamic_cast<ZMEFormCell*>(v)) return cell->kind_ == Kind::field ? cell : nullptr;
    return nullptr;
}

void ZMEFormCell::markField(ui::TextField& field, bool invalid, const std::string& why) {
    field.invalid = invalid;
    auto* cell = of(field);
    if (!cell) return;
    // The hint text is replaced only when marking; clearing the mark hides the hint but keeps its
    // last text.
    if (invalid) cell->hint_->text = why;
    // Equality here means the hint's visibility must flip. Marking a field whose hint is hidden
    // shows the hint and relays out the row; re-marking a field that is already red only changes
    // the text, with no new layout.
    if (cell->hint_->hidden == invalid) {
        cell->hint_->hidden = !invalid;
        cell->layoutSubviews();
    }
}

void ZMEFormCell::fillField(ui::TextField& field, std::string text) {
    field.text = std::move(text);
    markField(field, false);
    // Recorded on each fill, so a field filled with "" may be left empty, while one filled with
    // "3" and then emptied turns red with needsNumberText.
    if (auto* cell = of(field)) cell->mayStayEmpty_ = field.text.empty();
}

void ZMEMarkField(ui::TextField& field, const ZMENumberRule& rule) {
    if (field.text.empty()) {
        const ZMEFormCell* cell = ZMEFormCell::of(field);
        // A field outside any field row has no such record, so its empty text is always marked
        // invalid.
        ZMEFormCell::markField(field, !cell || !cell->mayStayEmpty(), ZMEFormCell::needsNumberText);
    } else {
        // Text the rule cannot read marks the field, with the rule's hint shown as the reason.
        ZMEFormCell::markField(field, !rule.read(field.text), rule.hint());
    }
}

ZMEFormCell::ZMEFormCell(Kind kind, std::string caption)
    : kind_(kind), caption_(ui::Label::create()), hint_(ui::Label::create()) {
    caption_->text = std::move(caption);
    caption_->textColor = kCaptionInk;
    caption_->fontSize = 17;
    selectionStyle = kind == Kind::action ? ui::CellSelectionStyle::Default : ui::CellSelectionStyle::None;
    preferredHeight = kind == Kind::field     ? kFieldHeight
                      : kind == Kind::picker  ? kPickerHeight
                      : kind == Kind::buttons ? kButtonsHeight
                                              : kActionHeight;
    if (kind == Kind::action) {
        caption_->textAlignment = ui::TextAlignment::Center;
        caption_->fontName = "HelveticaNeue-Bold";
    }
    // A buttons row shows no caption; only a field row gets the hint, which stays hidden until
    // markField shows it.
    if (kind != Kind::buttons) contentView()->addSubview(caption_);
    hint_->hidden = true;
    hint_->textColor = kHintInk;
    hint_->fontSize = 13;
    if (kind == Kind::field) contentView()->addSubview(hint_);
}

void ZMEFormCell::addControl(std::shared_ptr<ui::View> control) {
    contentView()->addSubview(control);
    controls.push_back(std::move(control));
    // Laying out again gives the new control its frame at once, without waiting for the next
    // layout pass.
    layoutSubviews();
}

void ZMEFormCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const sk::Rect b = bounds();
    // inner is clamped at zero so that a row narrower than both insets never produces negative
    // widths.
    const double x = kHorizontalInset, inner = std::max(0.0, b.width() - 2 * kHorizontalInset);
    switch (kind_) {
        case Kind::field: {
            // With inner 300, fieldWidth is min(170, 126) = 126 and captionWidth is 300 - 126 - 12
            // = 162.
            const double fieldWidth = std::min(170.0, inner * 0.42), captionWidth = inner - fieldWidth - kGap;
            if (hint_->hidden) {
                caption_->setFrame({x, 0, captionWidth, b.height()});
            } else {
                // With the hint showing, the caption takes the top half and the hint the bottom:
                // at height 58 the caption spans y 4 to 29 and the hint starts at 29 with height
                // 23.
                caption_->setFrame({x, 4, captionWidth, b.height() / 2 - 4});
                hint_->setFrame({x, b.height() / 2, captionWidth, b.height() / 2 - 6});
            }
            // Only the first control is placed, right-aligned and centred vertically at a height
            // of 38.
            if (!controls.empty())
                controls[0]->setFrame({x + inner - fieldWidth, (b.height() - kControlHeight) / 2, fieldWidth, kControlHeight});
            break;
        }
        case Kind::picker:
            caption_->setFrame({x, 4, inner, kPickerCaption});
            if (!controls.empty())
                controls[0]->setFrame({x, kPickerCaption + 6, inner, std::max(0.0, b.height() - kPickerCaption - 12)});
            break;
        case Kind::buttons: {
            // Two buttons share inner less the gap; with inner 300 each is 144 wide and the second
            // starts 156 to the right. Any control past the second is not placed.
            const double w = controls.size() > 1 ? (inner - kGap) / 2 : inner;
            for (size_t i = 0; i < controls.size() && i < 2; ++i)
                controls[i]->setFrame({x + double(i) * (w + kGap), (b.height() - kButtonHeight) / 2, w, kButtonHeight});
            break;
        }
        case Kind::action:
            caption_->setFrame({x, 0, inner, b.height()});
            break;
    }
}
