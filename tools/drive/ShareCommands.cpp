// The platform's sheets and status overlay: what the game presented, tapping its buttons, and
// presenting them directly to look at them. The application starts with the first of these
// commands, as with the alert commands.
//
//   share                     prints the last compose or activity sheet: kind, service, text,
//                             links, images, whether it is shown and how it ended
//   mail                      prints the last mail compose sheet: recipients, subject, body,
//                             attachments, outcome and the .eml written
//   sheet-tap post|send|save|cancel   taps a button of the sheet on top
//   mail-account on|off       whether a mail account is configured (the setting of the store)
//   mail-compose TO | SUBJECT | BODY [| FILE]   presents a mail sheet; "\n" in BODY is a line
//                             break; FILE is attached (application/json for .json files)
//   share-compose facebook|twitter | TEXT [| LINK [| image]]   presents a social compose sheet,
//                             with a screenshot of the view as its image when asked
//   share-image               presents the activity sheet with a screenshot of the view
//   status-show TEXT / status-error TEXT / status-dismiss   the status overlay
#include <filesystem>
#include <string>
#include <vector>

#include "CommandTable.h"
#include "Host.h"
#include "Output.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Services/Analytics.h"
#include "Platform/Services/MailComposer.h"
#include "Platform/UIKit/ActivityViewController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ComposeViewController.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/StatusOverlay.h"
#include "Platform/UIKit/Window.h"
#include "SMSDK/SMViewController.h"

namespace drive {
namespace {

// The driver writes analytics.jsonl into its data folder, as the game does.
const bool kAnalyticsFile = (svc::Analytics::setWritesFile(true), true);

// The application over the driver's view (the same one the alert commands start).
ui::Application& startApplication(Host& host) {
    if (ui::Application* shared = ui::Application::shared(); shared && &shared->skView() == &host.view()) return *shared;
    auto* app = new ui::Application(host.view());  // lives as long as the process
    app->window()->setRootViewController(std::make_shared<SMViewController>());
    app->launch();
    return *app;
}

std::vector<std::string> parts(const std::string& text) {
    std::vector<std::string> out;
    size_t from = 0;
    auto trimmed = [](const std::string& s) {
        size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    for (size_t at; (at = text.find('|', from)) != std::string::npos; from = at + 1)
        out.push_back(trimmed(text.substr(from, at - from)));
    out.push_back(trimmed(text.substr(from)));
    return out;
}

std::string lineBreaks(std::string s) {
    for (size_t at; (at = s.find("\\n")) != std::string::npos;) s.replace(at, 2, 1, '\n');
    return s;
}

void present(Host& host, const ui::ViewControllerPtr& sheet) {
    startApplication(host);
    auto top = ui::topMostViewController();
    if (!top) throw CommandError("the application has no window");
    if (ui::SheetController::topSheet()) throw CommandError("a sheet is shown already");
    top->presentViewController(sheet, true);
    host.view().step();
}

void printSheet(const char* event, const ui::SheetControllerPtr& sheet) {
    if (!sheet) {
        printEvent(event, {{"present", false}});
        return;
    }
    fnd::Dictionary fields = sheet->describe();
    fields["present"] = true;
    printEvent(event, fields);
}

Registration share("share", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    startApplication(host);
    printSheet("share", ui::SheetController::lastShareSheet());
});

Registration mail("mail", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    startApplication(host);
    printSheet("mail", ui::SheetController::lastPresented("mail"));
});

Registration sheetTap("sheet-tap", "post|send|save|cancel", [](Host& host, const Command& c) {
    c.expectCount(1);
    const std::string& button = c.text(0);
    if (button != "post" && button != "send" && button != "save" && button != "cancel")
        throw CommandError("'sheet-tap' takes post, send, save or cancel");
    startApplication(host);
    auto sheet = ui::SheetController::topSheet();
    if (!sheet) throw CommandError("no sheet is shown");
    const bool cancel = button == "cancel";
    if (!cancel && !sheet->canConfirm()) throw CommandError("'" + sheet->confirmTitle() + "' cannot be tapped now");
    printEvent("sheet-tap", {{"kind", sheet->kind()}, {"button", cancel ? sheet->cancelTitle() : sheet->confirmTitle()}});
    if (cancel) sheet->cancel();
    else sheet->confirm();
    host.view().step();
});

Registration mailAccount("mail-account", "on|off", [](Host&, const Command& c) {
    c.expectCount(1);
    if (c.text(0) != "on" && c.text(0) != "off") throw CommandError("'mail-account' takes on or off");
    svc::MailComposer::setMailAccountConfigured(c.text(0) == "on");
});

Registration mailCompose("mail-compose", "TO | SUBJECT | BODY [| FILE]", [](Host& host, const Command& c) {
    auto p = parts(c.rest);
    if (p.size() < 3 || p.size() > 4) throw CommandError("'mail-compose' takes TO | SUBJECT | BODY [| FILE]");
    auto sheet = std::make_shared<ui::MailComposeViewController>();
    sheet->setToRecipients({p[0]});
    sheet->setSubject(p[1]);
    sheet->setMessageBody(lineBreaks(p[2]), false);
    if (p.size() == 4) {
        auto bytes = fnd::Files::readBytes(p[3]);
        if (!bytes) throw CommandError("cannot read '" + p[3] + "'");
        std::filesystem::path file(p[3]);
        std::string type = file.extension() == ".json" ? "application/json" : "application/octet-stream";
        sheet->addAttachmentData(std::move(*bytes), type, file.filename().string());
    }
    present(host, sheet);
});

Registration shareCompose("share-compose", "facebook|twitter | TEXT [| LINK [| image]]", [](Host& host, const Command& c) {
    auto p = parts(c.rest);
    if (p.size() < 2 || p.size() > 4 || (p[0] != "facebook" && p[0] != "twitter") || (p.size() == 4 && p[3] != "image"))
        throw CommandError("'share-compose' takes facebook|twitter | TEXT [| LINK [| image]]");
    auto sheet = ui::ComposeViewController::make(p[0] == "facebook" ? ui::ComposeServiceType::Facebook
                                                                     : ui::ComposeServiceType::Twitter);
    sheet->setInitialText(p[1]);
    if (p.size() >= 3 && !p[2].empty() && !sheet->addURL(p[2]))
        printEvent("share-compose", {{"link", p[2]}, {"attached", false}});
    if (p.size() == 4) sheet->addImage(host.view().screenshot(1.0));
    present(host, sheet);
});

Registration shareImage("share-image", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    auto sheet = std::make_shared<ui::ActivityViewController>(host.view().screenshot(1.0));
    sheet->excludedActivityTypes = {ui::kActivityTypeAirDrop, ui::kActivityTypePostToFacebook};
    present(host, sheet);
});

Registration statusShow("status-show", "TEXT", [](Host& host, const Command& c) {
    if (c.rest.empty()) throw CommandError("'status-show' takes a text");
    startApplication(host);
    ui::StatusOverlay::showStatus(c.rest);
    host.view().step();
});

Registration statusError("status-error", "TEXT", [](Host& host, const Command& c) {
    if (c.rest.empty()) throw CommandError("'status-error' takes a text");
    startApplication(host);
    ui::StatusOverlay::showError(c.rest);
    host.view().step();
});

Registration statusDismiss("status-dismiss", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    ui::StatusOverlay::dismiss();
    host.view().step();
});

} // namespace
} // namespace drive
