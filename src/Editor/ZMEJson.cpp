/*
 * Reads, writes, creates and mails the editor's level files in the documents folder. Every
 * operation first resolves its path through filePath, which checks the folder afresh and gives
 * none when it is not a directory. readLevel parses through the game's level-file parser and sorts
 * failures into a short reason and a console line. The two readJSONFile overloads either print
 * that line or hand back the reason. Writes use the platform JSON writer with isLevelFile as the
 * check for a link at the path; creation writes the same pretty text only when nothing is there
 * yet.
 */
#include "Editor/ZMEJson.h"

#include <filesystem>

#include "GameItem/ZMLevelFile.h"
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
    // The error_code overload turns a failing check into false instead of an exception. Anything
    // but a directory gives none.
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    return dir;
}

std::optional<std::string> ZMEJson::filePath(const std::string& name) {
    auto dir = documentsDirectory();
    if (!dir) return std::nullopt;
    return fnd::Files::join(*dir, fileName(name));
}

namespace {

// A level file read for the editor; `line` is the console line of what went wrong.
struct LevelRead {
    std::optional<fnd::Value> value;
    std::string why, line;
    int droppedObstacles = 0;
};

LevelRead readLevel(const std::string& name) {
    LevelRead read;
    auto path = ZMEJson::filePath(name);
    // Without a documents folder, `why` and `line` stay empty. The logging overload then prints
    // nothing, and the other returns an empty reason.
    if (!path) return read;
    auto parsed = ZMLevelFile::parseFile(*path);
    // The dropped count is copied before the error checks, so it is reported even when the parse
    // succeeded.
    read.droppedObstacles = parsed.droppedObstacles;
    // Failures are sorted in this order: the file could not be opened, the text is not valid JSON,
    // then the top level is neither an object nor an array. Arrays pass here, and callers that
    // need an object check for one.
    if (!parsed.readError.empty()) {
        read.why = parsed.readError;
        read.line = "The file “" + fileName(name) + "” couldn’t be opened: " + parsed.readError + ".";
    } else if (!parsed.value) {
        read.why = "it isn’t in the correct format: " + parsed.formatError;
        read.line = "The data couldn’t be read because " + read.why;
    } else if (!parsed.value->isDictionary() && !parsed.value->isArray()) {
        read.why = "the top level is not an object or an array";
        read.line = "The data couldn’t be read because it isn’t in the correct format: " + read.why + ".";
    } else {
        read.value = std::move(parsed.value);
    }
    return read;
}

// A link at a level file's name is written through only to another level file.
bool isLevelFile(const std::string& path) {
    // The link's target is parsed like any level file; only an object at its top level counts.
    auto parsed = ZMLevelFile::parseFile(path);
    return parsed.value && parsed.value->isDictionary();
}

} // namespace

std::optional<fnd::Value> ZMEJson::readJSONFile(const std::string& name) {
    auto read = readLevel(name);
    if (!read.line.empty()) fnd::consoleLog(read.line);
    // Dropped obstacles are logged even when the value is returned.
    if (read.droppedObstacles > 0) fnd::consoleLog(ZMLevelFile::droppedObstaclesLine(fileName(name)));
    return std::move(read.value);
}

std::optional<fnd::Value> ZMEJson::readJSONFile(const std::string& name, std::string& why) {
    auto read = readLevel(name);
    why = read.why;
    return std::move(read.value);
}

bool ZMEJson::writeJSONFile(const std::string& name, const fnd::Dictionary& json) {
    auto path = filePath(name);
    if (!path) return false;
    std::string why;
    // isLevelFile is handed to the writer as the test for a link at the path. Any failure comes
    // back with its reason for the console line.
    if (!fnd::Json::writeFile(*path, fnd::Value(json), &why, isLevelFile)) {
        fnd::consoleLog("The file “" + fileName(name) + "” couldn’t be saved: " + why + ".");
        return false;
    }
    return true;
}

fnd::Files::Creation ZMEJson::createJSONFile(const std::string& name, const fnd::Dictionary& json) {
    auto path = filePath(name);
    if (!path) return fnd::Files::Creation::Failed;
    // The same pretty text the writer produces, plus a closing newline.
    const std::string text = fnd::Json::write(fnd::Value(json), true) + "\n";
    std::string error;
    // The outcome is returned unchanged after logging, so saveLevel can map Taken and Failed to
    // its own results.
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
    // Without a path or mail, nothing is presented and nothing is logged.
    if (!ui::MailComposeViewController::canSendMail()) return;
    fnd::consoleLog("Can send email.");

    auto composer = std::make_shared<ui::MailComposeViewController>();
    // The cast gives no delegate when the presenter does not adopt the delegate's protocol.
    composer->mailComposeDelegate =
        std::dynamic_pointer_cast<ui::MailComposeViewControllerDelegate>(presenter.shared_from_this());
    // An absent or empty key falls back to the default recipient.
    std::string recipient = fnd::Bundle::main().objectForInfoDictionaryKey(recipientInfoKey).stringOr("");
    composer->setToRecipients({recipient.empty() ? std::string(defaultRecipient) : recipient});
    composer->setSubject(mailSubject);
    composer->setMessageBody(mailBody(name), false);
    // Only what the editor would read goes: a larger file is refused before it is read.
    std::string why;
    // The byte limit makes the read fail for an oversized file. The console line is written only
    // when something is at the path, so a missing file just goes without an attachment.
    if (auto bytes = fnd::Files::readBytes(*path, &why, ZMLevelFile::maxFileBytes)) {
        fnd::consoleLog("File data loaded.");
        composer->addAttachmentData(std::move(*bytes), attachmentMimeType, fileName(name));
    } else if (fnd::Files::nameTaken(*path)) {
        fnd::consoleLog("The file “" + fileName(name) + "” is not attached: " + why + ".");
    }
    // A screen inside a navigation stack presents through the stack, as the platform does.
    std::shared_ptr<ui::ViewController> context = ui::navigationControllerOf(presenter);
    (context ? *context : presenter).presentViewController(composer, true);
}
