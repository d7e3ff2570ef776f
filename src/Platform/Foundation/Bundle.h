#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Value.h"

namespace fnd {

// The application bundle: committed resources plus the files the asset tools generate at
// build time. Lookups search the roots in order. ZM_BUNDLE_PATH (colon-separated folders)
// overrides the built-in roots.
class Bundle {
public:
    static Bundle& main();

    const std::vector<std::string>& roots() const { return roots_; }
    // Also forgets the cached Info.json and strings tables.
    void setRoots(std::vector<std::string> roots);

    // "ZMGameScene", "json", "Scenes" -> <root>/Scenes/ZMGameScene.json, the first that exists.
    // An empty extension takes name as the whole file name.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& extension,
                                               const std::string& subdirectory = "") const;
    // A bundle among the resources: the folder "<name>.bundle" of the first root that has one,
    // opened as a bundle of its own (that folder its one root); null when no root has it.
    std::shared_ptr<const Bundle> resourceBundle(const std::string& name) const;
    // Every file of a subdirectory with the extension, by name without extension, sorted.
    std::vector<std::string> resourceNames(const std::string& extension, const std::string& subdirectory) const;

    // Info.json of the first root that has one (display name, name, version, build, icon files,
    // the store and service identifiers); an empty dictionary when there is none.
    Value infoDictionary() const;
    // A top-level member of Info.json; null when absent.
    Value objectForInfoDictionaryKey(const std::string& key) const;

    // Strings/<table>.json: an object of key -> text. The table's text for the key; when the
    // table or the key is missing, value when it is not empty, else the key itself.
    std::string localizedString(const std::string& key, const std::string& value = "",
                                const std::string& table = "Localizable") const;

private:
    Bundle();
    explicit Bundle(std::vector<std::string> roots) : roots_(std::move(roots)) {}
    std::vector<std::string> roots_;
    mutable std::mutex cacheMutex_;
    mutable std::optional<Value> info_;
    mutable std::map<std::string, Value> tables_;
};

// Replaces each "%@" of format, in order, by the next argument, inserted literally (an argument
// is never read as a format). "%%" gives "%"; every other character is kept; a "%@" without an
// argument left gives "".
std::string substitutePlaceholders(const std::string& format, const std::vector<std::string>& arguments);

} // namespace fnd
