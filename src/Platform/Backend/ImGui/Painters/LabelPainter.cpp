// Labels: the background colour and the text, its lines centred vertically in the label.
#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/UIKit/Label.h"

namespace backend::imgui {
namespace {

void paint(ui::Label& label, Canvas& canvas) {
    const sk::Rect r = canvas.viewRect();
    if (label.backgroundColor.a > 0) canvas.fill(r, label.backgroundColor);
    canvas.text(label.text, r, {label.fontName, label.fontSize, label.textColor, label.textAlignment, true});
}

const Registration registration(viewPainter<ui::Label>(paint));

} // namespace
} // namespace backend::imgui
