/*
 * Implements the mail sheet. The setters fill an svc::MailMessage. Send checks for an account and
 * asks svc::MailComposer to write the message, recording Sent with the written path or Failed with
 * an error. On finish, a result that is still unset becomes Cancelled and the description is
 * logged. The delegate is then told if it is still alive; otherwise the sheet dismisses itself.
 * The layout stacks To and Subject rows, a body box and one chip per attachment.
 */
#include "Platform/UIKit/MailComposeViewController.h"

#include <algorithm>

#include "Platform/Foundation/EventLog.h"
#include "Platform/UIKit/SheetGeometry.h"

namespace ui {

MailComposeViewController::MailComposeViewController() { title = "New Message"; }

void MailComposeViewController::setMessageBody(std::string body, bool isHTML) {
    message_.body = std::move(body);
    message_.bodyIsHTML = isHTML;
}

void MailComposeViewController::addAttachmentData(std::vector<uint8_t> data, std::string mimeType,
                                                  std::string fileName) {
    message_.attachments.push_back({std::move(fileName), std::move(mimeType), std::move(data)});
}

std::string MailComposeViewController::performConfirm() {
    if (!svc::MailComposer::canSendMail()) {
        result_ = MailComposeResult::Failed;
        error_ = "No mail account is configured.";
        return "failed";
    }
    auto sent = svc::MailComposer::send(message_);
    // A missing path means failure: the composer's error is kept for the description and the
    // delegate, and is logged to the console.
    if (!sent.path) {
        result_ = MailComposeResult::Failed;
        error_ = sent.error;
        fnd::consoleLog(sent.error);
        return "failed";
    }
    result_ = MailComposeResult::Sent;
    sentPath_ = sent.path;
    return "sent";
}

void MailComposeViewController::didFinish() {
    // In this file only performConfirm sets the result, so finishing any other way reports
    // Cancelled.
    if (!result_) result_ = MailComposeResult::Cancelled;
    fnd::Dictionary fields = describe();
    fnd::EventLog::emit("mail-finished", fields);
    // Holds a reference so the delegate can release the sheet during its callback.
    auto self = shared_from_this();
    if (auto delegate = mailComposeDelegate.lock()) delegate->mailComposeControllerDidFinish(*this, *result_, error_);
    else dismissSelf();
}

fnd::Dictionary MailComposeViewController::describe() const {
    fnd::Dictionary d = SheetController::describe();
    fnd::Array to, attachments;
    for (const auto& r : message_.toRecipients) to.push_back(r);
    for (const auto& a : message_.attachments)
        attachments.push_back(fnd::Dictionary{{"fileName", a.fileName}, {"mimeType", a.mimeType}, {"bytes", int64_t(a.data.size())}});
    d["to"] = to;
    d["subject"] = message_.subject;
    d["body"] = message_.body;
    d["html"] = message_.bodyIsHTML;
    d["attachments"] = attachments;
    if (sentPath_) d["path"] = *sentPath_;
    if (error_) d["error"] = *error_;
    return d;
}

} // namespace ui

namespace ui {

double MailComposeViewController::layoutContent(Layout& l, double width, double top, sk::Size screen) {
    const double inner = width - 2 * sheet::kPadding;
    std::string to;
    for (const auto& r : message_.toRecipients) to += (to.empty() ? "" : ", ") + r;
    double y = top;
    for (auto [label, value] : {std::pair<std::string, std::string>{"To:", to}, {"Subject:", message_.subject}}) {
        l.fields.push_back({label, value, {sheet::kPadding, y, inner, sheet::kRowHeight}});
        y += sheet::kRowHeight;
    }
    y += sheet::kGap;
    // The body takes 42% of the screen height, held between 140 and 420; a 600-point screen gives
    // 252, and a 1200-point screen is capped at 420.
    const double bodyHeight = std::clamp(screen.height * 0.42, 140.0, 420.0);
    l.textBox = {sheet::kPadding, y, inner, bodyHeight};
    y += bodyHeight;
    for (const auto& a : message_.attachments) {
        y += sheet::kGap;
        l.attachments.push_back({a.fileName, sheet::byteCount(a.data.size()), {sheet::kPadding, y, inner, sheet::kChipHeight}});
        y += sheet::kChipHeight;
    }
    return y;
}

} // namespace ui
