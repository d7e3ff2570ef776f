// The matchmaker screen: a card with the search's status, one line per place of the match and
// a Cancel button. Taps reach it through its view's touches; Escape and Enter cancel.
#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/GameKit/MatchmakerViewController.h"

namespace backend::imgui {
namespace {

using Matchmaker = gk::MatchmakerViewController;

const sk::Color kSlotFace = sk::Color::rgb255(250, 236, 208);
const sk::Color kWaiting = sk::Color::rgb255(150, 126, 100);

void paint(Matchmaker& screen, Canvas& canvas) {
    const auto names = screen.slotNames();
    const Matchmaker::Layout l = Matchmaker::layoutFor(canvas.viewRect().size, names.size());
    const sk::Point o = canvas.viewRect().origin;
    auto at = [o](sk::Rect r) { return sk::Rect(r.origin + o, r.size); };
    canvas.board(at(l.card));
    canvas.text("Game Center", at(l.title), kTitleText, 0);
    TextStyle status = kMessageText;
    status.centreVertically = true;
    canvas.text(screen.statusText(), at(l.status), status, 0);
    for (size_t i = 0; i < names.size() && i < l.slots.size(); ++i) {
        sk::Rect r = at(l.slots[i]);
        r = {r.minX(), r.minY() + 3, r.width(), r.height() - 6};
        canvas.fill(r, kSlotFace, 10);
        TextStyle name{"HelveticaNeue", 17, names[i].empty() ? kWaiting : kMessageInk, ui::TextAlignment::Center, true};
        canvas.textLine(names[i].empty() ? "Waiting for a player..." : names[i], r, name);
    }
    canvas.button("Cancel", at(l.cancel), ButtonStyle::Cancel, {screen.status() != Matchmaker::Status::Found, true, &screen});
}

bool key(Matchmaker& screen, const sk::KeyEvent& key) {
    if (key.down && !key.repeat) onMainQueue(screen, [name = key.name](Matchmaker& s) { s.handleKey(name); });
    return true;
}

const Registration registration(controllerPainter<Matchmaker>(paint, key));

} // namespace
} // namespace backend::imgui
