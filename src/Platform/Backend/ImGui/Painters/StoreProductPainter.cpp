// The store's product page: a board over the dimmed game with a tile for the application, its
// store identifier, the page's loading state, and two buttons: the store's web page (only for
// an identifier the store knows) and Done. Taps reach the page's view; every key goes to the
// page while it is in front.
#include <string>

#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/Services/StoreProductViewController.h"

namespace backend::imgui {
namespace {

using svc::StoreProductViewController;
using Button = StoreProductViewController::Button;
using State = StoreProductViewController::State;

const sk::Color kTile = sk::Color::rgb255(70, 130, 220);
const sk::Color kErrorInk = sk::Color::rgb255(190, 50, 40);

std::string statusText(const StoreProductViewController& page) {
    switch (page.state()) {
        case State::Loading: return "Loading the store page...";
        case State::Loaded: return "Available on the store";
        case State::Failed: return page.loadError();
        case State::Empty: break;
    }
    return "";
}

void paint(StoreProductViewController& page, Canvas& canvas) {
    const sk::Rect screen = canvas.viewRect();
    canvas.dim();
    const auto& l = page.layout();
    auto on = [&](sk::Rect r) { return sk::Rect(r.origin + screen.origin, r.size); };
    canvas.board(on(l.card));

    const sk::Rect icon = on(l.icon);
    canvas.fill(icon, kTile, icon.width() * 0.22);
    canvas.text("App", icon, {"Aachen-Regular", 26, sk::Color::white(), ui::TextAlignment::Center, true,
                              sk::Color::black().withAlpha(0.3f)});
    canvas.textLine("Store page", on(l.title), kTitleText);
    const std::string id = page.itemIdentifier().empty() ? "no application" : "App id " + page.itemIdentifier();
    canvas.textLine(id, on(l.subtitle), {"HelveticaNeue-Bold", 17, kMessageInk});
    canvas.textLine(statusText(page), on(l.status),
                    {"HelveticaNeue", 15, page.state() == State::Failed ? kErrorInk : kMessageInk});

    const bool hasPage = !page.webPageURL().empty();
    canvas.button("Open the store's web page", on(l.openButton), ButtonStyle::Default,
                  {.enabled = hasPage, .focused = page.focusedButton() == Button::OpenWebPage, .titleSize = 18});
    canvas.button("Done", on(l.doneButton), ButtonStyle::Cancel,
                  {.focused = page.focusedButton() == Button::Done, .titleSize = 18});
}

bool key(StoreProductViewController& page, const sk::KeyEvent& key) {
    if (key.down && !key.repeat)
        onMainQueue(page, [name = key.name](StoreProductViewController& p) { p.handleKey(name); });
    return true;
}

const Registration registration(controllerPainter<StoreProductViewController>(paint, key));

} // namespace
} // namespace backend::imgui
