#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace svc {

struct MailAttachment {
    std::string fileName;
    std::string mimeType;
    std::vector<uint8_t> data;
};

struct MailMessage {
    std::vector<std::string> toRecipients;
    std::string subject;
    std::string body;
    bool bodyIsHTML = false;
    std::vector<MailAttachment> attachments;
};

// The mail account of this desktop: a sent mail is an RFC 5322 message (MIME multipart, the
// body quoted-printable, attachments base64) written atomically as a .eml file into the data
// folder's Outbox/. Whether an account is configured is a player's setting in the store, on
// unless switched off.
class MailComposer {
public:
    static constexpr const char* kAccountConfiguredKey = "MailAccountConfigured";

    static bool canSendMail();
    // Stores the setting (tests and the driver switch it off).
    static void setMailAccountConfigured(bool configured);

    // <data folder>/Outbox
    static std::string outboxDirectory();

    struct Sent {
        std::optional<std::string> path;  // the .eml written
        std::string error;                // why nothing was written
    };
    // Writes the message into the outbox under a new name; an existing file is never replaced.
    static Sent send(const MailMessage& message);

    // The message's text. `from` is the sender's address, `date` seconds since 1970, `token`
    // makes the boundary and message id unique.
    static std::string format(const MailMessage& message, const std::string& from, double date,
                              const std::string& token);
    // The sender of this account: the login name at localhost.
    static std::string senderAddress();

    static std::string base64(const std::vector<uint8_t>& data, size_t lineLength = 76);
};

} // namespace svc
