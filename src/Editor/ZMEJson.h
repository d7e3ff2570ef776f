#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Value.h"

namespace ui {
class ViewController;
}

// The editor's level files: JSON files "<name>.json" in the documents folder, read, written
// (pretty, atomically) and mailed. Failures print the error's own description and nothing more;
// without a documents folder every operation does nothing.
class ZMEJson {
public:
    ZMEJson() = delete;

    // The documents folder, made when missing; none when it cannot be made or is not a folder.
    // Looked up afresh at every call.
    static std::optional<std::string> documentsDirectory();
    // "<documents>/<name>.json"; none without a documents folder.
    static std::optional<std::string> filePath(const std::string& name);

    // The parsed file when its top level is an object or an array. It is read as the game reads
    // a level file (ZMLevelFile::parseFile): a file larger than a level can be is refused before
    // it is read, and the obstacles past the game's bound are dropped (with one console line).
    static std::optional<fnd::Value> readJSONFile(const std::string& name);
    // The same without console lines: when it gives nothing, `why` tells why (empty without a
    // documents folder).
    static std::optional<fnd::Value> readJSONFile(const std::string& name, std::string& why);
    // Replaces the file with the pretty-printed object (temporary file, then rename); a link at
    // its name is written through only to a level file. False when nothing was written.
    static bool writeJSONFile(const std::string& name, const fnd::Dictionary& json);
    // The same for a file that must be new: written whole only while nothing is at its path, so
    // a file another program made there meanwhile is never replaced (Taken, with a console line).
    static fnd::Files::Creation createJSONFile(const std::string& name, const fnd::Dictionary& json);

    // The mail export: when mail can be sent, presents the mail composer from `presenter` to the
    // developers' mailbox with the saved file attached as application/json (no attachment when
    // there is none, or when it cannot be read or is larger than a level file is read: one
    // console line then says why). `presenter` is the composer's delegate when it adopts the
    // delegate's protocol.
    static void mailLevelFile(ui::ViewController& presenter, const std::string& name);

    static constexpr const char* mailSubject = "File json từ game Zeal Mark";
    static constexpr const char* attachmentMimeType = "application/json";
    // The Info.json key of the recipient, and the address used when it is absent.
    static constexpr const char* recipientInfoKey = "ZMEditorMailRecipient";
    static constexpr const char* defaultRecipient = "levels@example.com";
    static std::string mailBody(const std::string& name) { return "File json " + name + " từ zeal mark"; }
};
