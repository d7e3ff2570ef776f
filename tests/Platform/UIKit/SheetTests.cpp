// The compose sheets (mail, social services), the activity sheet and the status overlay.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Services/MailComposer.h"
#include "Platform/Services/URL.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/UIKit/ActivityViewController.h"
#include "Platform/UIKit/ComposeViewController.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/StatusOverlay.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "Support/ScopedDataDir.h"

namespace {

// Each test gets its own data directory (the outbox and saved pictures go there), a harness and
// its launched root. Members are built in declaration order, so the data directory exists before
// the harness.
class Sheets : public ::testing::Test {
protected:
    // The URL recording and the last-presented sheet are static state, so they are cleared before
    // launching and again in TearDown; one test's sheets or opened URLs never show up in the next.
    void SetUp() override {
        svc::URLOpener::resetRecording();
        ui::SheetController::forgetLastPresented();
        root = ui.launch();
    }
    // The overlay is reached only through static calls, so one left up here would still be showing
    // in the next test.
    void TearDown() override {
        ui::StatusOverlay::dismiss();
        ui::SheetController::forgetLastPresented();
        svc::URLOpener::resetRecording();
    }
    // Runs the main queue's tasks that are due by its current time; the tests call it before
    // reading the opened URLs, so a page opened by a queued task is counted.
    void drain() { fnd::DispatchQueue::main().drain(fnd::DispatchQueue::main().now()); }

    zmtest::ScopedDataDir data;
    zmtest::UiHarness ui;
    ui::ViewControllerPtr root;
};

// A presenter that dismisses the composer as the game's controllers do.
struct MailPresenter : ui::ViewController, ui::MailComposeViewControllerDelegate {
    // Every result the delegate received, in order; the send test requires exactly one entry to
    // prove the delegate is told once.
    std::vector<ui::MailComposeResult> results;
    // Dismissing from inside the callback, as the game's controllers do, is what makes isPresented
    // false afterwards.
    void mailComposeControllerDidFinish(ui::MailComposeViewController& c, ui::MailComposeResult r,
                                        const std::optional<std::string>&) override {
        results.push_back(r);
        c.dismissViewController(true);
    }
};

// Each call builds a fresh composer with one recipient, a subject, a plain-text body (false means
// not HTML) and a two-byte JSON attachment.
std::shared_ptr<ui::MailComposeViewController> levelMail() {
    auto mail = std::make_shared<ui::MailComposeViewController>();
    mail->setToRecipients({"levels@example.com"});
    mail->setSubject("File json từ game Zeal Mark");
    mail->setMessageBody("File json ZMELevel_12 từ zeal mark", false);
    mail->addAttachmentData({'{', '}'}, "application/json", "ZMELevel_12.json");
    return mail;
}

// A w by h RGBA image with every byte 255 except red, which alternates like a checkerboard: pixel
// (0, 0) has red 255, (1, 0) has 0, (1, 1) has 255. The buffer size w*h*4 is computed in size_t.
fnd::Image checker(int w, int h) {
    fnd::Image image{w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.rgba[(size_t(y) * w + x) * 4] = uint8_t((x + y) % 2 ? 0 : 255);
    return image;
}

} // namespace

TEST_F(Sheets, MailSendWritesTheOutboxAndTellsTheDelegateOnce) {
    auto presenter = std::make_shared<MailPresenter>();
    presenter->setView(ui::View::create({0, 0, 450, 800}));
    root->presentViewController(presenter, false);
    auto mail = levelMail();
    mail->mailComposeDelegate = presenter;
    presenter->presentViewController(mail, true);
    // topSheet is the mail sheet even though its presenter is not the root.
    EXPECT_EQ(ui::SheetController::topSheet(), mail);
    EXPECT_EQ(ui::SheetController::lastPresented("mail"), mail);
    // lastShareSheet holds only compose sheets, as the Post test shows.
    EXPECT_EQ(ui::SheetController::lastShareSheet(), nullptr) << "mail is not a share sheet";

    // The first confirm succeeds; a second confirm or a cancel on the finished sheet returns false
    // and does not reach the delegate again, which the single entry in results shows.
    ASSERT_TRUE(mail->confirm());
    EXPECT_FALSE(mail->confirm());
    EXPECT_FALSE(mail->cancel());
    EXPECT_EQ(presenter->results, std::vector<ui::MailComposeResult>{ui::MailComposeResult::Sent});
    EXPECT_FALSE(mail->isPresented());
    EXPECT_EQ(mail->outcome(), "sent");
    ASSERT_TRUE(mail->sentPath());
    // rfind(prefix, 0) == 0 is a starts-with check: the sent file lies in the Outbox folder of
    // this test's data directory, and its text must contain the attachment's name.
    EXPECT_EQ(mail->sentPath()->rfind(data.file("Outbox/"), 0), 0u);
    EXPECT_NE(fnd::Files::readText(*mail->sentPath()).value_or("").find("ZMELevel_12.json"), std::string::npos);
}

TEST_F(Sheets, MailCancelAndMissingAccountWriteNothing) {
    auto cancelled = levelMail();
    root->presentViewController(cancelled, true);
    ASSERT_TRUE(cancelled->cancel());
    EXPECT_EQ(cancelled->result(), ui::MailComposeResult::Cancelled);
    EXPECT_FALSE(cancelled->isPresented()) << "without a delegate the sheet closes itself";

    // With no mail account, confirm still returns true but finishes as Failed, and neither a sent
    // path nor an outbox file is produced.
    svc::MailComposer::setMailAccountConfigured(false);
    EXPECT_FALSE(ui::MailComposeViewController::canSendMail());
    auto noAccount = levelMail();
    root->presentViewController(noAccount, true);
    ASSERT_TRUE(noAccount->confirm());
    EXPECT_EQ(noAccount->result(), ui::MailComposeResult::Failed);
    EXPECT_FALSE(noAccount->sentPath());
    // The outbox may be absent or empty; either way counts as nothing written.
    EXPECT_FALSE(fnd::Files::exists(svc::MailComposer::outboxDirectory()) &&
                 !std::filesystem::is_empty(svc::MailComposer::outboxDirectory()));
}

TEST_F(Sheets, PostRunsTheCompletionOnceAndOpensTheSharePage) {
    auto sheet = ui::ComposeViewController::make(ui::ComposeServiceType::Twitter);
    sheet->setInitialText("#zmknife & friends");
    // addURL returns false for a string that is not a link and adds nothing; it returns true for a
    // web URL.
    EXPECT_FALSE(sheet->addURL("not a link"));
    EXPECT_TRUE(sheet->urls().empty());
    ASSERT_TRUE(sheet->addURL("https://www.example.com/zmknife?x=1"));
    std::vector<ui::ComposeResult> results;
    sheet->completionHandler = [&](ui::ComposeResult r) { results.push_back(r); };
    root->presentViewController(sheet, true);
    EXPECT_EQ(ui::SheetController::lastShareSheet(), sheet);

    ASSERT_TRUE(sheet->confirm());
    EXPECT_FALSE(sheet->cancel());
    EXPECT_EQ(results, std::vector<ui::ComposeResult>{ui::ComposeResult::Done});
    EXPECT_EQ(sheet->outcome(), "sent");
    EXPECT_FALSE(sheet->isPresented());
    drain();
    auto opened = svc::URLOpener::openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    auto page = svc::URL::parse(opened[0].url);
    ASSERT_TRUE(page && page->isWeb());
    EXPECT_EQ(page->host, "www.example.com");
    EXPECT_EQ(page->query, "url=" + svc::URL::percentEncode("https://www.example.com/zmknife?x=1") +
                               "&text=" + svc::URL::percentEncode("#zmknife & friends"));
}

TEST_F(Sheets, CancelledOrLinklessPostsOpenNoPage) {
    auto cancelled = ui::ComposeViewController::make(ui::ComposeServiceType::Facebook);
    cancelled->addURL("https://www.example.com/");
    std::vector<ui::ComposeResult> results;
    cancelled->completionHandler = [&](ui::ComposeResult r) { results.push_back(r); };
    root->presentViewController(cancelled, true);
    // The added URL is not opened on cancel; only Cancelled reaches the completion handler.
    cancelled->cancel();
    EXPECT_EQ(results, std::vector<ui::ComposeResult>{ui::ComposeResult::Cancelled});

    auto linkless = ui::ComposeViewController::make(ui::ComposeServiceType::Facebook);
    linkless->setInitialText("#zmknife");
    root->presentViewController(linkless, true);
    // This sheet has no completion handler and no URL; confirm still finishes it as sent, and no
    // page opens.
    linkless->confirm();
    EXPECT_EQ(linkless->outcome(), "sent");
    drain();
    EXPECT_TRUE(svc::URLOpener::openedURLs().empty());
}

TEST_F(Sheets, ActivitySheetSavesTheImageAsANewPng) {
    std::vector<std::pair<std::optional<std::string>, bool>> calls;
    // Each call builds a fresh sheet from a 7 by 5 checker with AirDrop and Facebook excluded,
    // presents it, and appends (activity type, completed) to calls for each completion.
    auto make = [&] {
        auto sheet = std::make_shared<ui::ActivityViewController>(checker(7, 5));
        sheet->excludedActivityTypes = {ui::kActivityTypeAirDrop, ui::kActivityTypePostToFacebook};
        sheet->completionWithItemsHandler = [&](std::optional<std::string> type, bool done) {
            calls.emplace_back(type, done);
        };
        root->presentViewController(sheet, true);
        return sheet;
    };
    auto first = make();
    // With those two excluded, saving the image is the only activity left.
    EXPECT_EQ(first->availableActivityTypes(), std::vector<std::string>{ui::kActivityTypeSaveImage});
    ASSERT_TRUE(first->confirm());
    auto second = make();
    ASSERT_TRUE(second->confirm());
    auto third = make();
    ASSERT_TRUE(third->cancel());

    ASSERT_EQ(calls.size(), 3u);
    // A confirm reports the save-image type with true; the cancelled third sheet reports no type
    // and false.
    EXPECT_EQ(calls[0], std::make_pair(std::optional<std::string>(ui::kActivityTypeSaveImage), true));
    EXPECT_EQ(calls[2], std::make_pair(std::optional<std::string>(), false));
    ASSERT_TRUE(first->savedPath() && second->savedPath());
    // Two saves of the same image get different paths, so a later save never overwrites an earlier
    // PNG.
    EXPECT_NE(*first->savedPath(), *second->savedPath());
    EXPECT_EQ(first->savedPath()->rfind(data.file("Pictures/"), 0), 0u);
    auto read = fnd::Image::readPNG(*first->savedPath());
    ASSERT_TRUE(read);
    // Reading the file back gives the same RGBA bytes as a newly built checker.
    EXPECT_EQ(read->rgba, checker(7, 5).rgba);
    EXPECT_FALSE(third->isPresented());
}

TEST_F(Sheets, StatusOverlayShowsOverEverythingAndErrorsGoByThemselves) {
    ui::StatusOverlay::showStatus("Connecting....");
    auto view = ui::StatusOverlay::view();
    ASSERT_TRUE(view);
    // The overlay's view goes straight onto the window as its last subview, so it is drawn above
    // every controller's view.
    EXPECT_EQ(view->superview(), ui.app->window().get());
    EXPECT_EQ(ui.app->window()->subviews().back(), view);
    // A hit at the window's centre (225, 400) still finds the root's view: the overlay takes no
    // touches.
    EXPECT_EQ(ui.app->window()->hitTest({225, 400}), root->view()) << "touches pass through the overlay";
    // After 10 seconds a plain status is still up; only errors go by themselves.
    ui.headless.advance(10);
    EXPECT_EQ(ui::StatusOverlay::current()->text, "Connecting....") << "a status stays";

    ui::StatusOverlay::showError("No internet connection");
    EXPECT_EQ(ui::StatusOverlay::current()->style, ui::StatusStyle::Error);
    // At 0.1 s short of kErrorSeconds the error is still up; 0.2 s more passes the limit, and both
    // the overlay and its view leave the window.
    ui.headless.advance(ui::StatusOverlay::kErrorSeconds - 0.1);
    ASSERT_TRUE(ui::StatusOverlay::current());
    ui.headless.advance(0.2);
    EXPECT_FALSE(ui::StatusOverlay::current());
    EXPECT_EQ(view->superview(), nullptr);

    // A status shown 1 s after an error replaces it and must still be up 2.5 s after the error.
    ui::StatusOverlay::showError("No internet connection");
    ui.headless.advance(1);
    ui::StatusOverlay::showStatus("Connecting....");
    ui.headless.advance(1.5);
    EXPECT_TRUE(ui::StatusOverlay::current()) << "an earlier error's timer does not end a later status";
    ui::StatusOverlay::dismiss();
    EXPECT_FALSE(ui::StatusOverlay::current());
}

TEST(SheetLayout, EverySheetFitsOnEveryDevicePreset) {
    zmtest::ScopedDataDir data;
    // Three screen sizes, each with its own harness; the sheets are rebuilt for each.
    for (sk::Size screen : {sk::Size{450, 800}, sk::Size{414, 896}, sk::Size{768, 1024}}) {
        zmtest::UiHarness ui(screen);
        auto root = ui.launch();
        auto mail = levelMail();
        // A second attachment of 5000 zero bytes, listed below as "4.9 KB": 5000 / 1024 is about
        // 4.88, shown to one decimal.
        mail->addAttachmentData(std::vector<uint8_t>(5000), "image/png", "second.png");
        auto compose = ui::ComposeViewController::make(ui::ComposeServiceType::Facebook);
        compose->addURL("https://www.example.com/zmknife");
        compose->addImage(checker(450, 800));
        auto activity = std::make_shared<ui::ActivityViewController>(checker(450, 800));
        // Each sheet is presented without animation, checked, then cancelled so that the root can
        // present the next one.
        for (ui::SheetControllerPtr sheet : std::vector<ui::SheetControllerPtr>{mail, compose, activity}) {
            root->presentViewController(sheet, false);
            const sk::Rect card = sheet->view()->frame();
            const auto& l = sheet->sheetLayout();
            // Layout rects are relative to the card, so they are checked against a rect at 0, 0 of
            // the layout's size.
            const sk::Rect inside{0, 0, l.size.width, l.size.height};
            // An empty rect counts as contained, since some parts, such as the image box or link,
            // can be empty; 1e-9 absorbs floating-point rounding at the edges.
            auto contains = [](sk::Rect outer, sk::Rect r) {
                return r.isEmpty() || (r.minX() >= outer.minX() - 1e-9 && r.minY() >= outer.minY() - 1e-9 &&
                                       r.maxX() <= outer.maxX() + 1e-9 && r.maxY() <= outer.maxY() + 1e-9);
            };
            const std::string where = sheet->kind() + " on " + std::to_string(int(screen.width));
            EXPECT_TRUE(contains({0, 0, screen.width, screen.height}, card)) << where;
            EXPECT_DOUBLE_EQ(card.width(), l.size.width) << where;
            std::vector<sk::Rect> parts{l.titleRect, l.cancelButton, l.confirmButton, l.textBox, l.imageBox, l.linkRect};
            for (const auto& f : l.fields) parts.push_back(f.rect);
            for (const auto& a : l.attachments) parts.push_back(a.rect);
            for (const sk::Rect& r : parts) EXPECT_TRUE(contains(inside, r)) << where;
            // The two buttons must not overlap, nor the text and image boxes, and the confirm
            // button must be at least 90 points wide.
            EXPECT_TRUE(l.cancelButton.intersect(l.confirmButton).isEmpty()) << where;
            EXPECT_TRUE(l.textBox.intersect(l.imageBox).isEmpty()) << where;
            EXPECT_GE(l.confirmButton.width(), 90) << where;
            sheet->cancel();
        }
        EXPECT_EQ(mail->sheetLayout().attachments.size(), 2u);
        EXPECT_EQ(mail->sheetLayout().attachments[1].value, "4.9 KB");
        // The compose sheet's image box keeps the 450:800 aspect of the added image.
        EXPECT_NEAR(compose->sheetLayout().imageBox.width() / compose->sheetLayout().imageBox.height(), 450.0 / 800, 1e-9);
    }
}
