#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/Value.h"
#include "Platform/UIKit/ViewController.h"

namespace ui {

// A modal sheet over the dimmed game: a card with a bar (Cancel at the left, the title, the
// confirming button at the right) and the sheet's content. The compose sheets (mail, the two
// social services) and the activity sheet are sheets. Escape cancels; confirming and
// cancelling each finish the sheet once.
class SheetController : public ViewController {
public:
    SheetController();

    // "mail", "compose" or "activity".
    virtual std::string kind() const = 0;
    virtual std::string confirmTitle() const = 0;
    std::string cancelTitle() const { return "Cancel"; }
    // Whether the confirming button does something now.
    virtual bool canConfirm() const { return !finished(); }

    // The buttons. False (nothing done) once the sheet has finished.
    bool confirm();
    bool cancel();

    bool finished() const { return !outcome_.empty(); }
    // "" while open; then "sent", "cancelled", "saved" or "failed".
    const std::string& outcome() const { return outcome_; }
    bool isPresented() const { return static_cast<bool>(presentingViewController()); }

    // What the sheet holds and how it ended, for the driver and tests.
    virtual fnd::Dictionary describe() const;

    // The sheet of a kind presented last in this process (kept until the next one).
    static std::shared_ptr<SheetController> lastPresented(const std::string& kind);
    // The last compose or activity sheet (not mail).
    static std::shared_ptr<SheetController> lastShareSheet();
    // The sheet on top of the presented controllers, if the top-most controller is one.
    static std::shared_ptr<SheetController> topSheet();
    static void forgetLastPresented();

    void viewWillAppear(bool animated) override;
    std::string className() const override { return "ZMSheetController"; }

protected:
    // Do the work of the button and give the outcome.
    virtual std::string performConfirm() = 0;
    virtual void didFinish() {}
    // Dismisses the sheet when it is still presented.
    void dismissSelf();
    sk::Color dimmingColor() const override { return sk::Color::black().withAlpha(0.45f); }

private:
    std::string outcome_;
};

using SheetControllerPtr = std::shared_ptr<SheetController>;

} // namespace ui
