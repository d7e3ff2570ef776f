#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/ViewController.h"

namespace svc {

class StoreProductViewController;

class StoreProductViewControllerDelegate {
public:
    virtual ~StoreProductViewControllerDelegate() = default;
    // The player is done with the page; the presenter dismisses it.
    virtual void productViewControllerDidFinish(StoreProductViewController& controller) = 0;
};

// The store's page of an application, as a sheet drawn like the alerts over the dimmed game: it
// names the application's store identifier, offers the store's web page (opened with the URL
// opener) and Done. The store's web host is Info.json "ZMStoreHost".
//
// Keys: Tab and the arrows move the focus between the two buttons, Enter and Space press the
// focused one, Escape is Done.
class StoreProductViewController : public ui::ViewController {
public:
    using LoadCompletion = std::function<void(bool loaded, const std::optional<std::string>& error)>;
    enum class State { Empty, Loading, Loaded, Failed };
    enum class Button { OpenWebPage, Done };

    static constexpr double kLoadSeconds = 0.3;

    StoreProductViewController();

    std::weak_ptr<StoreProductViewControllerDelegate> delegate;

    // A store identifier: decimal digits, at most kMaxIdentifierDigits of them (those of the
    // largest 64-bit number; no real identifier is longer).
    static constexpr size_t kMaxIdentifierDigits = 20;
    static bool isStoreIdentifier(const std::string& text);

    // Loads the page of the application with this store identifier; the completion runs on the
    // main queue. Anything but a store identifier fails to load.
    void loadProduct(const std::string& itemIdentifier, LoadCompletion completion);
    const std::string& itemIdentifier() const { return itemIdentifier_; }
    State state() const { return state_; }
    const std::string& loadError() const { return error_; }

    // https://<store host>/app/id<identifier>; empty for anything but a store identifier.
    std::string webPageURL() const;
    static std::string webPageURL(const std::string& itemIdentifier);

    void press(Button button);
    Button focusedButton() const { return focus_; }
    std::optional<Button> pressedButton() const { return pressed_; }
    bool handleKey(const std::string& key);

    void loadView() override;
    void viewDidLayoutSubviews() override;

    // The sheet's parts in the view's own points.
    struct Layout {
        sk::Rect card, icon, title, subtitle, status, openButton, doneButton;
    };
    const Layout& layout() const { return layout_; }

    std::string className() const override { return "SKStoreProductViewController"; }

    // Used by the view's touch handling.
    void setPressedButton(std::optional<Button> button) { pressed_ = button; }
    std::optional<Button> buttonAt(sk::Point p) const;

protected:
    sk::Color dimmingColor() const override { return sk::Color::black().withAlpha(0.45f); }

private:
    void computeLayout(sk::Rect bounds);
    std::string itemIdentifier_;
    State state_ = State::Empty;
    std::string error_;
    Button focus_ = Button::OpenWebPage;
    std::optional<Button> pressed_;
    Layout layout_;
    uint64_t loads_ = 0;
};

} // namespace svc
