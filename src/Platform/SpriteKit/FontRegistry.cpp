/*
 * Maps font aliases to font file paths from a JSON table in the bundle, read once when the shared
 * instance is first used and again on each reload. The table is replaced and read under a mutex,
 * so lookups from several threads see either the old table or the new one. A path counts only if
 * it names an existing regular file. An alias without one falls back to the fallback path, and
 * that is empty when the fallback is also missing.
 */
#include "Platform/SpriteKit/FontRegistry.h"

#include <filesystem>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Json.h"

namespace sk {

namespace {

bool usable(const std::string& path) {
    std::error_code ec;
    // The error_code form makes a failing filesystem query count as unusable instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::string stringAt(const fnd::Value& dict, const std::string& key) { return dict[key].stringOr(""); }

} // namespace

FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    return registry;
}

FontRegistry::FontRegistry() { reload(); }

void FontRegistry::reload() {
    fnd::Value table;
    if (auto path = fnd::Bundle::main().pathForResource("fonts", "json", "Fonts")) {
        std::string error;
        // A file that is not a JSON dictionary leaves the table empty.
        if (auto value = fnd::Json::readFile(*path, &error); value && value->isDictionary()) table = *value;
        else fnd::consoleLog("Font table could not be read: " + error);
    } else {
        fnd::consoleLog("Font table Fonts/fonts.json not found");
    }
    // The file is read outside the lock, which guards only the swap; a failed read replaces any
    // earlier table with an empty one.
    std::lock_guard lock(mutex_);
    table_ = table;
}

fnd::Value FontRegistry::section(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return table_[key];
}

bool FontRegistry::hasAlias(const std::string& alias) const {
    return !stringAt(section("fonts"), alias).empty();
}

std::string FontRegistry::fallbackPath() const {
    std::string path;
    {
        std::lock_guard lock(mutex_);
        path = stringAt(table_, "fallback");
    }
    // The lock is released before the filesystem check.
    return usable(path) ? path : std::string();
}

std::string FontRegistry::fontPath(const std::string& alias) const {
    std::string path = stringAt(section("fonts"), alias);
    return usable(path) ? path : fallbackPath();
}

} // namespace sk
