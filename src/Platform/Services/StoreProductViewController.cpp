/*
 * Simulates a store product sheet. loadProduct reports after a delay whether the identifier is a
 * valid store number. computeLayout places a centred card with an open-page button and a Done
 * button. SheetView turns touches into presses, and handleKey turns keys into presses or focus
 * moves. Opening the page goes through URLOpener. Done goes to the delegate when there is one;
 * otherwise the sheet dismisses itself.
 */
#include "Platform/Services/StoreProductViewController.h"

#include <algorithm>
#include <utility>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Services/Device.h"
#include "Platform/Services/URLOpener.h"

namespace svc {

namespace {

// The sheet's view: takes every touch; a button is pressed when a touch starts and ends on it.
class SheetView : public ui::View {
public:
    SheetView(sk::Rect frame, StoreProductViewController& owner) : ui::View(frame), owner_(&owner) {}

    void touchesBegan(const ui::Touches& touches) override { owner_->setPressedButton(buttonUnder(touches)); }
    void touchesMoved(const ui::Touches& touches) override {
        // down_ holds the button under the first touch; sliding off it clears the highlight for
        // the rest of the gesture.
        if (down_ && buttonUnder(touches) != down_) owner_->setPressedButton(std::nullopt);
    }
    void touchesEnded(const ui::Touches& touches) override {
        auto pressed = owner_->pressedButton();
        owner_->setPressedButton(std::nullopt);
        down_.reset();
        // The button still highlighted must be the one under the lifted touch: press, slide off
        // and come back does nothing, since the highlight was cleared.
        if (pressed && buttonUnder(touches) == pressed) owner_->press(*pressed);
    }
    void touchesCancelled(const ui::Touches&) override {
        owner_->setPressedButton(std::nullopt);
        down_.reset();
    }
    std::string className() const override { return "SKStoreProductView"; }

private:
    std::optional<StoreProductViewController::Button> buttonUnder(const ui::Touches& touches) {
        if (touches.empty()) return std::nullopt;
        auto button = owner_->buttonAt(touches.front().locationInView(*this));
        // Also records the first touch's button the first time it is called in a gesture;
        // touchesEnded and touchesCancelled clear it.
        if (!down_) down_ = button;
        return button;
    }
    StoreProductViewController* owner_;
    std::optional<StoreProductViewController::Button> down_;
};

} // namespace

StoreProductViewController::StoreProductViewController() {
    modalPresentationStyle = ui::ModalPresentationStyle::OverFullScreen;
}

void StoreProductViewController::loadView() {
    setView(std::make_shared<SheetView>(Device::current().screenBounds(), *this));
    computeLayout(view()->bounds());
}

void StoreProductViewController::viewDidLayoutSubviews() { computeLayout(view()->bounds()); }

void StoreProductViewController::computeLayout(sk::Rect b) {
    // The card is 20 points in from each side when the screen is narrower than 400. For bounds
    // 390×844, width is 350 and the card spans x 20…370, y 257…587.
    const double width = std::min(360.0, b.width() - 40), height = 330;
    Layout& l = layout_;
    l.card = {b.midX() - width / 2, b.midY() - height / 2, width, height};
    const double x = l.card.minX(), y = l.card.minY();
    l.icon = {l.card.midX() - 45, y + 26, 90, 90};
    l.title = {x + 16, y + 128, width - 32, 34};
    l.subtitle = {x + 16, y + 162, width - 32, 24};
    l.status = {x + 16, y + 186, width - 32, 24};
    l.openButton = {x + 24, y + 222, width - 48, 40};
    // Done ends 314 points down, inside the 330-point card.
    l.doneButton = {x + 24, y + 274, width - 48, 40};
}

bool StoreProductViewController::isStoreIdentifier(const std::string& text) {
    // Between 1 and kMaxIdentifierDigits ASCII digits: "123" qualifies, while "", "12a" and "+12"
    // do not.
    return !text.empty() && text.size() <= kMaxIdentifierDigits &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string StoreProductViewController::webPageURL(const std::string& id) {
    if (!isStoreIdentifier(id)) return "";
    std::string host = fnd::Bundle::main().objectForInfoDictionaryKey("ZMStoreHost").stringOr("apps.example.com");
    return "https://" + host + "/app/id" + id;
}

std::string StoreProductViewController::webPageURL() const { return webPageURL(itemIdentifier_); }

void StoreProductViewController::loadProduct(const std::string& itemIdentifier, LoadCompletion completion) {
    itemIdentifier_ = itemIdentifier;
    // With no valid identifier, focus starts on Done, since the open button would be inert.
    focus_ = isStoreIdentifier(itemIdentifier) ? Button::OpenWebPage : Button::Done;
    state_ = State::Loading;
    error_.clear();
    // Only the latest load may report: an earlier callback sees a newer loads_ and returns without
    // calling its completion.
    const uint64_t load = ++loads_;
    // Captured weakly so a released controller gets no result and its completion is never called.
    // weak_from_this is empty unless the controller is owned by a shared_ptr.
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    fnd::DispatchQueue::main().asyncAfter(kLoadSeconds, [weak, load, completion = std::move(completion)] {
        auto self = std::static_pointer_cast<StoreProductViewController>(weak.lock());
        if (!self || self->loads_ != load) return;
        // The result depends only on the identifier's form: "abc" fails with the not-in-the-store
        // error, and "123" loads.
        const bool found = isStoreIdentifier(self->itemIdentifier_);
        self->state_ = found ? State::Loaded : State::Failed;
        if (!found) self->error_ = "The application \"" + self->itemIdentifier_ + "\" is not in the store.";
        if (completion) completion(found, found ? std::nullopt : std::optional<std::string>(self->error_));
    });
}

std::optional<StoreProductViewController::Button> StoreProductViewController::buttonAt(sk::Point p) const {
    // The open button is hit only when there is a page to open; otherwise a touch on it hits
    // nothing.
    if (layout_.openButton.contains(p) && !webPageURL().empty()) return Button::OpenWebPage;
    if (layout_.doneButton.contains(p)) return Button::Done;
    return std::nullopt;
}

void StoreProductViewController::press(Button button) {
    // Focus follows the last pressed button, so Return repeats it.
    focus_ = button;
    if (button == Button::OpenWebPage) {
        const std::string url = webPageURL();
        if (url.empty()) return;
        fnd::EventLog::emit("storePage", {{"action", "openWebPage"}, {"url", url}});
        svc::URLOpener::openURL(url);
        return;
    }
    fnd::EventLog::emit("storePage", {{"action", "done"}, {"itemIdentifier", itemIdentifier_}});
    // With a delegate, dismissing is left to the delegate; the sheet closes itself only when no
    // delegate is alive.
    if (auto d = delegate.lock()) d->productViewControllerDidFinish(*this);
    else dismissViewController(true);
}

bool StoreProductViewController::handleKey(const std::string& key) {
    if (key == "Escape" || key == "B") {
        press(Button::Done);
    } else if (key == "Return" || key == "Space" || key == "A") {
        press(focus_);
    } else if (key == "Tab" || key == "Up" || key == "Down" || key == "Left" || key == "Right") {
        // Every navigation key toggles between the two buttons, but only when a page URL exists.
        // Without one, focus always lands on Done.
        focus_ = focus_ == Button::Done && !webPageURL().empty() ? Button::OpenWebPage : Button::Done;
    }
    // Every key is reported as taken while the sheet is up.
    return true;
}

} // namespace svc
