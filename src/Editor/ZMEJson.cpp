#include "Editor/ZMEJson.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Editor/ZMEMail.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/UIKit/ViewController.h"

namespace {

std::shared_ptr<ZMEMailComposer>& composerSlot() {
    static std::shared_ptr<ZMEMailComposer> composer;
    return composer;
}

std::string fileName(const std::string& name) { return name + ".json"; }

} // namespace

std::shared_ptr<ZMEMailComposer> ZMEMailComposer::shared() { return composerSlot(); }
void ZMEMailComposer::setShared(std::shared_ptr<ZMEMailComposer> composer) { composerSlot() = std::move(composer); }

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

void ZMEJson::mailLevelFile(ui::ViewController& presenter, const std::string& name) {
    auto path = filePath(name);
    if (!path) return;
    auto composer = ZMEMailComposer::shared();
    if (!composer || !composer->canSendMail()) return;
    fnd::consoleLog("Can send email.");

    ZMEMailDraft draft;
    std::string recipient = fnd::Bundle::main().objectForInfoDictionaryKey(recipientInfoKey).stringOr("");
    draft.recipients = {recipient.empty() ? std::string(defaultRecipient) : recipient};
    draft.subject = mailSubject;
    draft.body = mailBody(name);
    draft.isHTML = false;
    if (auto bytes = fnd::Files::readBytes(*path)) {
        fnd::consoleLog("File data loaded.");
        draft.attachments.push_back({std::move(*bytes), attachmentMimeType, fileName(name)});
    }
    std::weak_ptr<ui::ViewController> weakPresenter = presenter.weak_from_this();
    composer->present(presenter, std::move(draft), [weakPresenter](ZMEMailResult result) {
        auto shown = weakPresenter.lock();
        if (auto delegate = dynamic_cast<ZMEMailComposeDelegate*>(shown.get()))
            delegate->mailComposeControllerDidFinish(result);
    });
}
