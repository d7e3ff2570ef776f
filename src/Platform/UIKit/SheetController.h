#pragma once
#include <memory>
#include <string>
#include <vector>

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

    // The card's parts in the view's own coordinates (points). Compose sheets have a bar with
    // Cancel, the title and the confirming button; the activity sheet has its title on top and
    // both buttons stacked at the bottom.
    struct Field {
        std::string label, value;
        sk::Rect rect;
    };
    struct Layout {
        sk::Size size;
        sk::Rect titleRect, cancelButton, confirmButton;
        double barHeight = 0;             // 0: no bar
        std::vector<Field> fields;        // label: value rows (mail: To, Subject)
        sk::Rect textBox;                 // the text the player may edit (empty: none)
        sk::Rect imageBox;                // the image shown, fitted (empty: none)
        std::vector<Field> attachments;   // attachment chips: file name, size
        sk::Rect linkRect;                // the link line (empty: none)
    };
    const Layout& sheetLayout() const { return layout_; }

    // Fonts and sizes of the card.
    static constexpr const char* kTitleFont = "Aachen-Regular";
    static constexpr const char* kButtonFont = "Aachen-Regular";
    static constexpr const char* kTextFont = "HelveticaNeue";
    static constexpr const char* kLabelFont = "HelveticaNeue-Bold";
    static constexpr double kTitleSize = 23, kButtonSize = 19, kTextSize = 17;

    void viewWillAppear(bool animated) override;
    std::string className() const override { return "ZMSheetController"; }

protected:
    // The sheet's own parts from `top` down inside a card of the given width; returns the
    // bottom. The screen's size bounds what may grow.
    virtual double layoutContent(Layout& layout, double width, double top, sk::Size screen) = 0;
    void placeView(sk::Rect space) override;
    // Bottom sheets sit at the screen's foot, the others in its middle.
    virtual bool isBottomSheet() const { return false; }

    // Do the work of the button and give the outcome.
    virtual std::string performConfirm() = 0;
    virtual void didFinish() {}
    // Dismisses the sheet when it is still presented.
    void dismissSelf();
    sk::Color dimmingColor() const override { return sk::Color::black().withAlpha(0.45f); }

private:
    std::string outcome_;
    Layout layout_;
};

using SheetControllerPtr = std::shared_ptr<SheetController>;

} // namespace ui
