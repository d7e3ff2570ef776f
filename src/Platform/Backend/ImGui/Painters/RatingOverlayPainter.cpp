// The five-star rating overlay: the dimming layer, the rating view as a board holding the
// application's icon, its labels, the five stars and the later button (its image and title, a
// ring on the button the keyboard is on). Taps reach the overlay's buttons; every key goes to
// the overlay while it is on screen.
#include <memory>

#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/UIKit/ImageView.h"
#include "Platform/UIKit/RatingOverlayView.h"

namespace backend::imgui {
namespace {

const sk::Color kFocus = sk::Color::rgb255(255, 190, 20);
const sk::Color kIconFace = sk::Color::rgb255(232, 206, 170);

void texture(Canvas& canvas, const sk::TexturePtr& image, sk::Rect rect) {
    if (!image || image->isEmpty()) return;
    if (auto pixels = image->source()->pixels()) canvas.image(*pixels, rect);
}

void content(Canvas& canvas, const ui::View& view) {
    for (const auto& child : view.subviews()) {
        if (child->hidden) continue;
        const sk::Rect r = canvas.rectOf(*child);
        if (auto* icon = dynamic_cast<const ui::ImageView*>(child.get())) {
            if (icon->image && !icon->image->isEmpty()) texture(canvas, icon->image, r);
            else canvas.fill(r, kIconFace, r.width() * 0.22);
        } else if (auto* label = dynamic_cast<const ui::Label*>(child.get())) {
            canvas.text(label->text, r, {label->fontName, label->fontSize, label->textColor, label->textAlignment, true});
        } else if (auto* button = dynamic_cast<const ui::Button*>(child.get())) {
            if (button->focused) {
                const sk::Rect ring{r.minX() - 4, r.minY() - 4, r.width() + 8, r.height() + 8};
                canvas.fill(ring, kFocus.withAlpha(0.55f), std::min(ring.width(), ring.height()) / 2);
            }
            sk::Rect face = r;
            if (button->highlighted) face = {r.minX() + 2, r.minY() + 2, r.width() - 4, r.height() - 4};
            texture(canvas, button->currentImage(), face);
            if (!button->title.empty())
                canvas.text(button->title, {face.minX(), face.minY() - face.height() * 0.06, face.width(), face.height()},
                            {button->fontName, button->fontSize, button->titleColor, ui::TextAlignment::Center, true,
                             sk::Color::black().withAlpha(0.3f)});
        }
        content(canvas, *child);
    }
}

void paint(ui::RatingOverlayView& overlay, Canvas& canvas) {
    canvas.fill(canvas.viewRect(), overlay.backgroundColor);
    auto rating = overlay.ratingView();
    if (!rating) return;
    const sk::Rect board = canvas.rectOf(*rating);
    canvas.boardFace(board);
    content(canvas, *rating);
    canvas.boardEdge(board);
}

bool key(ui::RatingOverlayView& overlay, const sk::KeyEvent& key) {
    if (key.down && !key.repeat)
        onMainQueue(overlay, [name = key.name](ui::RatingOverlayView& o) {
            if (o.onKey) o.onKey(name);
        });
    return true;
}

Painter painter() {
    Painter p = viewPainter<ui::RatingOverlayView>(paint, key);
    p.drawsSubviews = true;
    return p;
}

const Registration registration(painter());

} // namespace
} // namespace backend::imgui
