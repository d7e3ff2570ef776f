#include "Editor/ZMEJson.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/NavigationController.h"

namespace {

std::string fileName(const std::string& name) { return name + ".json"; }

} // namespace

std::optional<std::string> ZMEJson::documentsDirectory() {
    std::string dir = fnd::Files::documentsDirectory();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    return dir;
}

std::optional<std::string> ZMEJson::filePath(const std::string& name) {
    auto dir = documentsDirectory();
    if (!dir) return std::nullopt;
    return fnd::Files::join(*dir, fileName(name));
}

std::optional<fnd::Value> ZMEJson::readJSONFile(const std::string& name) {
    auto path = filePath(name);
    if (!path) return std::nullopt;
    errno = 0;
    auto text = fnd::Files::readText(*path);
    if (!text) {
        fnd::consoleLog("The file “" + fileName(name) + "” couldn’t be opened: " +
                        std::strerror(errno ? errno : ENOENT) + ".");
        return std::nullopt;
    }
    std::string error;
    auto value = fnd::Json::parse(*text, &error);
    if (!value) {
        fnd::consoleLog("The data couldn’t be read because it isn’t in the correct format: " + error);
        return std::nullopt;
    }
    if (!value->isDictionary() && !value->isArray()) {
        fnd::consoleLog("The data couldn’t be read because it isn’t in the correct format: "
                        "the top level is not an object or an array.");
        return std::nullopt;
    }
    return value;
}

bool ZMEJson::writeJSONFile(const std::string& name, const fnd::Dictionary& json) {
    auto path = filePath(name);
    if (!path) return false;
    errno = 0;
    if (!fnd::Json::writeFile(*path, fnd::Value(json))) {
        fnd::consoleLog("The file “" + fileName(name) + "” couldn’t be saved: " +
                        std::strerror(errno ? errno : EIO) + ".");
        return false;
    }
    return true;
}

fnd::Files::Creation ZMEJson::createJSONFile(const std::string& name, const fnd::Dictionary& json) {
    auto path = filePath(name);
    if (!path) return fnd::Files::Creation::Failed;
    const std::string text = fnd::Json::write(fnd::Value(json), true) + "\n";
    std::string error;
    const auto made = fnd::Files::createBytesExclusively(*path, text.data(), text.size(), &error);
    if (made == fnd::Files::Creation::Taken)
        fnd::consoleLog("The file “" + fileName(name) + "” was made by another program meanwhile; it is left as it is.");
    else if (made == fnd::Files::Creation::Failed)
        fnd::consoleLog("The file “" + fileName(name) + "” couldn’t be saved: " + error + ".");
    return made;
}

void ZMEJson::mailLevelFile(ui::ViewController& presenter, const std::string& name) {
    auto path = filePath(name);
    if (!path) return;
    if (!ui::MailComposeViewController::canSendMail()) return;
    fnd::consoleLog("Can send email.");

    auto composer = std::make_shared<ui::MailComposeViewController>();
    composer->mailComposeDelegate =
        std::dynamic_pointer_cast<ui::MailComposeViewControllerDelegate>(presenter.shared_from_this());
    std::string recipient = fnd::Bundle::main().objectForInfoDictionaryKey(recipientInfoKey).stringOr("");
    composer->setToRecipients({recipient.empty() ? std::string(defaultRecipient) : recipient});
    composer->setSubject(mailSubject);
    composer->setMessageBody(mailBody(name), false);
    if (auto bytes = fnd::Files::readBytes(*path)) {
        fnd::consoleLog("File data loaded.");
        composer->addAttachmentData(std::move(*bytes), attachmentMimeType, fileName(name));
    }
    // A screen inside a navigation stack presents through the stack, as the platform does.
    std::shared_ptr<ui::ViewController> context = ui::navigationControllerOf(presenter);
    (context ? *context : presenter).presentViewController(composer, true);
}
