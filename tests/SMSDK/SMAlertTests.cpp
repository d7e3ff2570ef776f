// The SDK's alerts: index handlers, the top-most controller walk, placement on the screen.
#include <gtest/gtest.h>

#include "Platform/UIKit/UiTestHarness.h"
#include "SMSDK/SMAlertHelper.h"
#include "SMSDK/SMUIAlertController.h"
#include "Support/EventCapture.h"

namespace {

// Logged each time the helper finds no view controller to present from.
const char* kNoViews =
    "SMAlertHelper Error: You don't have any views set. You may be calling in viewdidload. Try viewdidappear.";

TEST(SMUIAlertController, ButtonsReportTheirIndexAndKeepTheirStyles) {
    std::vector<std::pair<std::string, size_t>> taps;
    auto alert = SMUIAlertController::makeAlert("We Need Your Support", std::nullopt, ui::AlertControllerStyle::Alert,
                                                {"Ok", "Later"}, [&](ui::AlertAction& a, size_t i) { taps.emplace_back(a.title, i); });
    ASSERT_EQ(alert->actions().size(), 2u);
    // Buttons given only by title get the default style.
    EXPECT_EQ(alert->actions()[1]->style, ui::AlertActionStyle::Default);
    // Calling the handler directly stands for a tap on the second button.
    alert->actions()[1]->handler(*alert->actions()[1]);
    EXPECT_EQ(taps, (std::vector<std::pair<std::string, size_t>>{{"Later", 1}}));

    auto styled = SMUIAlertController::makeAlertWithStyles(
        "Rate", "Enjoying it?", ui::AlertControllerStyle::Alert,
        {{"Rate", ui::AlertActionStyle::Default}, {"No, Thanks", ui::AlertActionStyle::Cancel}}, nullptr);
    EXPECT_EQ(styled->actions()[1]->style, ui::AlertActionStyle::Cancel);
    styled->actions()[1]->handler(*styled->actions()[1]);  // no handler: nothing
}

TEST(SMAlertHelper, ANewAlertGoesOnTopOfThePresentedOne) {
    zmtest::UiHarness ui;
    auto root = ui.launch();
    // With nothing presented yet, the top-most controller is the root.
    EXPECT_EQ(SMAlertHelper::topMostController(), root);
    auto first = SMAlertHelper::alert("First", "Message");
    EXPECT_EQ(SMAlertHelper::topMostController(), first);
    auto second = SMAlertHelper::alertWithButtons("Second", "", {"A", "B"}, nullptr);
    // The second alert is presented from the first one, not from the root.
    EXPECT_EQ(second->presentingViewController(), first);
    EXPECT_EQ(topmostViewController(), second);
    EXPECT_EQ(ui.app->topAlert(), second);
    ASSERT_EQ(first->actions().size(), 1u);
    // alert() adds a single OK button.
    EXPECT_EQ(first->actions()[0]->title, "OK");
}

TEST(SMAlertHelper, WithoutAKeyWindowNothingIsPresented) {
    zmtest::EventCapture capture;
    // With no key window there is no controller to present from.
    ui::Window::resignKeyWindow();
    EXPECT_EQ(SMAlertHelper::topMostController(), nullptr);
    // The sheet is still built and returned; it is just not presented.
    auto sheet = SMAlertHelper::actionSheetWithButtons("Share", "", nullptr, {"Save"}, nullptr);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
    // The message appears twice: once for the explicit topMostController call and once inside
    // actionSheetWithButtons.
    EXPECT_EQ(capture.texts("console"), (std::vector<std::string>{kNoViews, kNoViews}));
    EXPECT_EQ(topmostViewController(), nullptr);
}

TEST(SMAlertHelper, AlertsAreCentredAndSheetsEndEightPointsAboveTheBottom) {
    zmtest::UiHarness ui;
    auto root = ui.launch();
    auto source = ui::View::create({10, 20, 30, 40});
    auto sheet = SMAlertHelper::actionSheetWithActions(
        "Share", "", source, {ui::AlertAction::make("Save", ui::AlertActionStyle::Default),
                              ui::AlertAction::make("Cancel", ui::AlertActionStyle::Cancel)});
    // On the harness screen, which the centres 225 and 400 show to be 450 by 800 points, the
    // sheet's bottom is at 800 - 8 = 792.
    EXPECT_DOUBLE_EQ(sheet->view()->frame().maxY(), 800 - 8);
    EXPECT_DOUBLE_EQ(sheet->view()->center().x, 225);
    EXPECT_EQ(sheet->popoverPresentationController.sourceView.lock(), source);
    // The source rectangle is the source view's bounds, origin (0, 0) with its 30 by 40 size, not
    // its frame at (10, 20).
    EXPECT_EQ(sheet->popoverPresentationController.sourceRect, sk::Rect(0, 0, 30, 40));
    // Tapping Cancel dismisses the sheet before the next alert.
    sheet->tapAction(1);

    auto alert = SMAlertHelper::alertTitle("Saved");
    EXPECT_EQ(alert->view()->center(), sk::Point(225, 400));
    // With no message given, the alert's message is an empty text.
    EXPECT_EQ(alert->message, "");
}

} // namespace
