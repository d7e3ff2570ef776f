#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

// A mail as the editor's export hands it to the mail composer.
struct ZMEMailDraft {
    struct Attachment {
        std::vector<uint8_t> data;
        std::string mimeType;
        std::string fileName;
    };
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;
    bool isHTML = false;
    std::vector<Attachment> attachments;
};

enum class ZMEMailResult { cancelled, saved, sent, failed };

// The mail composer the export uses: whether mail can be sent, and presenting a compose sheet
// from a controller. `finished` runs once with the outcome; the delegate (the presenter) then
// dismisses the sheet.
class ZMEMailComposer {
public:
    virtual ~ZMEMailComposer() = default;
    virtual bool canSendMail() = 0;
    virtual void present(ui::ViewController& presenter, ZMEMailDraft draft,
                         std::function<void(ZMEMailResult)> finished) = 0;

    // The composer of the program; none until one is installed (no mail can be sent then).
    static std::shared_ptr<ZMEMailComposer> shared();
    static void setShared(std::shared_ptr<ZMEMailComposer> composer);
};

// A presenter that adopts the composer's delegate protocol.
class ZMEMailComposeDelegate {
public:
    virtual ~ZMEMailComposeDelegate() = default;
    virtual void mailComposeControllerDidFinish(ZMEMailResult result) = 0;
};
