#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Services/MailComposer.h"
#include "Platform/UIKit/SheetController.h"

namespace ui {

class MailComposeViewController;

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

// Told when the player sends or cancels a mail; it dismisses the composer.
class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    virtual void mailComposeControllerDidFinish(MailComposeViewController& controller, MailComposeResult result,
                                                const std::optional<std::string>& error) = 0;
};

// The mail composer's sheet: recipients, subject, a plain-text (or HTML) body the player may
// still edit, and attachments. Send writes the mail into the outbox (svc::MailComposer) and
// finishes with Sent, or Failed when it cannot be written or no account is configured; Cancel
// finishes with Cancelled. The delegate is told and dismisses the sheet; without a delegate
// the sheet dismisses itself.
class MailComposeViewController : public SheetController {
public:
    MailComposeViewController();

    static bool canSendMail() { return svc::MailComposer::canSendMail(); }

    std::weak_ptr<MailComposeViewControllerDelegate> mailComposeDelegate;

    void setToRecipients(std::vector<std::string> recipients) { message_.toRecipients = std::move(recipients); }
    void setSubject(std::string subject) { message_.subject = std::move(subject); }
    void setMessageBody(std::string body, bool isHTML);
    void addAttachmentData(std::vector<uint8_t> data, std::string mimeType, std::string fileName);

    const svc::MailMessage& message() const { return message_; }
    // The body as the sheet edits it.
    std::string& editableBody() { return message_.body; }

    std::optional<MailComposeResult> result() const { return result_; }
    // The .eml written by Send.
    const std::optional<std::string>& sentPath() const { return sentPath_; }

    std::string kind() const override { return "mail"; }
    std::string confirmTitle() const override { return "Send"; }
    fnd::Dictionary describe() const override;
    std::string className() const override { return "MFMailComposeViewController"; }

protected:
    std::string performConfirm() override;
    void didFinish() override;
    double layoutContent(Layout& layout, double width, double top, sk::Size screen) override;

private:
    svc::MailMessage message_;
    std::optional<MailComposeResult> result_;
    std::optional<std::string> error_;
    std::optional<std::string> sentPath_;
};

} // namespace ui
