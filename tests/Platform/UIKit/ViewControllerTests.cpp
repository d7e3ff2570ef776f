// Presented controllers: the chain, appearance calls, the top-most walk; views by tag; alerts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "Support/EventCapture.h"

namespace {

using Log = std::vector<std::string>;

// Appends "name.event" to a shared log for load and each appearance call, so a test can compare
// the exact order across several controllers. The log is held by reference and must outlive the
// recorder.
class Recorder : public ui::ViewController {
public:
    Recorder(std::string n, Log& log, ui::ModalPresentationStyle style = ui::ModalPresentationStyle::FullScreen)
        : name_(std::move(n)), log_(log) {
        modalPresentationStyle = style;
    }
    void viewDidLoad() override { log_.push_back(name_ + ".load"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }

private:
    std::string name_;
    Log& log_;
};

TEST(ViewController, PresentingBuildsAChainAndTheTopMostWalkFollowsIt) {
    zmtest::UiHarness ui;
    Log log;
    auto root = std::make_shared<Recorder>("root", log);
    ui.launch(root);
    EXPECT_EQ(log, (Log{"root.load", "root.willAppear", "root.didAppear"}));
    EXPECT_EQ(ui::topMostViewController(), root);

    log.clear();
    auto cover = std::make_shared<Recorder>("cover", log);
    root->presentViewController(cover, true);
    // Full-screen presentation: the new view loads first, the root's willDisappear comes before
    // the cover's willAppear, and the root's didDisappear comes last, after the cover's didAppear.
    EXPECT_EQ(log, (Log{"cover.load", "root.willDisappear", "cover.willAppear", "cover.didAppear", "root.didDisappear"}));

    log.clear();
    auto over = std::make_shared<Recorder>("over", log, ui::ModalPresentationStyle::OverFullScreen);
    cover->presentViewController(over, true);
    EXPECT_EQ(log, (Log{"over.load", "over.willAppear", "over.didAppear"}));  // the cover stays
    EXPECT_EQ(ui::topMostViewController(), over);
    EXPECT_EQ(over->presentingViewController(), cover);
    EXPECT_EQ(cover->presentedViewController(), over);
    EXPECT_EQ(over->view()->window(), ui.app->window().get());

    // Dismissing from the root takes the whole chain away; the root appears again.
    log.clear();
    bool completed = false;
    // The completion has run by the time dismissViewController returns, since completed is checked
    // right after.
    root->dismissViewController(true, [&] { completed = true; });
    EXPECT_TRUE(completed);
    // The will-calls come first, top-most controller first and the root's willAppear last, then
    // the did-calls in the same order.
    EXPECT_EQ(log, (Log{"over.willDisappear", "cover.willDisappear", "root.willAppear", "over.didDisappear",
                        "cover.didDisappear", "root.didAppear"}));
    EXPECT_EQ(ui::topMostViewController(), root);
    EXPECT_EQ(over->view()->window(), nullptr);
    EXPECT_EQ(ui.app->window()->subviews().size(), 1u);  // only the root's view is left
}

TEST(ViewController, RefusedPresentationsChangeNothing) {
    zmtest::UiHarness ui;
    zmtest::EventCapture capture;
    Log log;
    auto root = std::make_shared<Recorder>("root", log);
    auto stray = std::make_shared<Recorder>("stray", log);
    auto first = std::make_shared<Recorder>("first", log);
    stray->presentViewController(first, false);  // not in a window
    EXPECT_EQ(first->presentingViewController(), nullptr);

    ui.launch(root);
    root->presentViewController(first, false);
    auto second = std::make_shared<Recorder>("second", log);
    root->presentViewController(second, false);  // already presenting
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    // Each of the two refused presentations writes one console line.
    EXPECT_EQ(capture.texts("console").size(), 2u);

    // A controller that presents nothing dismisses itself.
    first->dismissViewController(false);
    // Dismissing first from itself leaves the root presenting nothing again.
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST(ViewController, ViewsAreFoundByTagAndLabelsLetTouchesThrough) {
    zmtest::UiHarness ui;
    auto root = ui.launch();
    auto overlay = ui::Label::create(root->view()->bounds());
    overlay->tag = 31625;
    root->view()->addSubview(overlay);
    EXPECT_EQ(ui.app->window()->viewWithTag(31625), overlay);
    // The label covers the root's whole bounds, yet the hit test returns the sprite view under it.
    EXPECT_EQ(ui.app->window()->hitTest({100, 100}), ui.app->spriteView());
    overlay->removeFromSuperview();
    EXPECT_EQ(ui.app->window()->viewWithTag(31625), nullptr);
}

TEST(ViewController, ViewCoordinatesFollowCentreBoundsAndTransform) {
    auto parent = ui::View::create({0, 0, 400, 400});
    auto child = ui::View::create({100, 50, 200, 100});  // centre (200, 100)
    parent->addSubview(child);
    EXPECT_EQ(child->convertPointToView({0, 0}, nullptr), sk::Point(100, 50));
    child->setTransform({-1, 0, 0, 1, 0, 0});  // mirrored about its centre
    // Mirroring about the centre x of 200 maps the left edge at 100 to 300, with y unchanged, so
    // local (0, 0) lands at (300, 50).
    EXPECT_EQ(child->convertPointToView({0, 0}, nullptr), sk::Point(300, 50));
    EXPECT_EQ(child->convertPointFromView({300, 50}, nullptr), sk::Point(0, 0));
    child->setBounds({30, 0, 200, 100});  // a scrolled bounds origin
    // A bounds origin of (30, 0) shifts local coordinates, so the window point that was local (0,
    // 0) now reads (30, 0); the frame stays the same because centre and size do not change.
    EXPECT_EQ(child->convertPointFromView({300, 50}, nullptr), sk::Point(30, 0));
    EXPECT_EQ(child->frame(), sk::Rect(100, 50, 200, 100));
}

TEST(AlertController, TappingDismissesFirstThenRunsTheHandler) {
    zmtest::UiHarness ui;
    auto root = ui.launch();
    auto alert = ui::AlertController::make("Rate", std::nullopt, ui::AlertControllerStyle::Alert);
    // Starts non-null, so the null read below proves the handler ran and saw no presented
    // controller.
    ui::ViewControllerPtr presentedWhenCalled = root;
    std::string tapped;
    alert->addAction(ui::AlertAction::make("Ok", ui::AlertActionStyle::Default, [&](ui::AlertAction& a) {
        tapped = a.title;
        presentedWhenCalled = root->presentedViewController();
    }));
    alert->addAction(ui::AlertAction::make("Later", ui::AlertActionStyle::Cancel));
    root->presentViewController(alert, true);

    // Index 2 is past the two actions, so the tap is refused.
    EXPECT_FALSE(alert->tapAction(2));
    // The default index is the Default-style action at 0; the cancel index is the Cancel-style
    // action at 1.
    EXPECT_EQ(alert->defaultActionIndex(), 0u);
    EXPECT_EQ(alert->cancelActionIndex(), 1u);
    EXPECT_TRUE(alert->tapAction(0));
    EXPECT_EQ(tapped, "Ok");
    // The handler saw no presented controller, so the alert was dismissed before the handler ran.
    EXPECT_EQ(presentedWhenCalled, nullptr);
    EXPECT_EQ(ui.app->topAlert(), nullptr);
}

TEST(AlertController, CardsAreLaidOutForTheirStyle) {
    zmtest::UiHarness ui;
    auto root = ui.launch();
    auto two = ui::AlertController::make("We Need Your Support", "A message long enough to wrap onto a second line.",
                                         ui::AlertControllerStyle::Alert);
    two->addAction(ui::AlertAction::make("Ok", ui::AlertActionStyle::Default));
    two->addAction(ui::AlertAction::make("Later", ui::AlertActionStyle::Default));
    root->presentViewController(two, false);
    const auto& l2 = two->cardLayout();
    ASSERT_EQ(l2.buttons.size(), 2u);
    // Two actions share one row, the first to the left of the second.
    EXPECT_EQ(l2.buttons[0].minY(), l2.buttons[1].minY());  // side by side
    EXPECT_LT(l2.buttons[0].maxX(), l2.buttons[1].minX());
    // A message over 1.5 times its font size tall has wrapped onto at least two lines.
    EXPECT_GT(l2.messageRect.height(), ui::AlertController::kMessageSize * 1.5);  // wrapped
    EXPECT_GT(l2.buttons[0].minY(), l2.messageRect.maxY());
    // The alert is centred on the 450 by 800 screen.
    EXPECT_EQ(two->view()->center(), sk::Point(225, 400));
    // Tapping dismisses this alert so the root can present the action sheet next.
    two->tapAction(0);

    auto sheet = ui::AlertController::make(std::nullopt, std::nullopt, ui::AlertControllerStyle::ActionSheet);
    sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Cancel));
    sheet->addAction(ui::AlertAction::make("Delete", ui::AlertActionStyle::Destructive));
    sheet->addAction(ui::AlertAction::make("Share", ui::AlertActionStyle::Default));
    root->presentViewController(sheet, false);
    const auto& ls = sheet->cardLayout();
    EXPECT_LT(ls.buttons[1].minY(), ls.buttons[2].minY());
    // The Cancel action was added first but is laid out below the others; the remaining two keep
    // their added order.
    EXPECT_GT(ls.buttons[0].minY(), ls.buttons[2].minY());  // cancel last
    // The action sheet's card ends 10 points above the bottom of the 800-point screen.
    EXPECT_DOUBLE_EQ(sheet->view()->frame().maxY(), 800 - 10);
}

} // namespace
