/*
 * Finds resource files under an ordered list of root directories and serves cached JSON lookups
 * from them. The roots come from a colon-separated environment variable; failing that, from an
 * installed layout found through the running executable's path; failing that, from build-time
 * directories. The first root that holds a file wins. The Info dictionary and each strings table
 * are loaded once under a mutex, and setRoots clears both caches.
 */
#include "Platform/Foundation/Bundle.h"

#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Json.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace fnd {

namespace {

// An installed program's bundle: <prefix>/share/zmknife next to <prefix>/bin/zmknife.
std::optional<fs::path> installedRoot() {
    std::error_code ec;
    // /proc/self/exe is Linux's link to the running executable; when it cannot be read, no
    // installed root is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    fs::path root = exe.parent_path().parent_path() / "share" / "zmknife";
    if (!fs::is_regular_file(root / "resources" / "Info.json", ec)) return std::nullopt;
    return root;
}

// `base` and `part` joined as fs::path's operator/ joins them on this system, without building
// paths; false for an absolute `part`, which operator/ puts in `base`'s place.
bool appendPart(std::string& base, const std::string& part) {
    if (!part.empty() && part.front() == '/') return false;
    // A separator is added only when base lacks one: 'a' + 'b' and 'a/' + 'b' both give 'a/b', and
    // '' + 'b' gives 'b'.
    if (!base.empty() && base.back() != '/') base += '/';
    base += part;
    return true;
}

// fs::is_regular_file without an error: the file the path names, links followed.
bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle() {
    // A set, non-empty ZM_BUNDLE_PATH replaces both fallbacks entirely. Empty segments, as in
    // 'a::b', are skipped, so a value of ':' alone leaves no roots.
    if (const char* env = std::getenv("ZM_BUNDLE_PATH"); env && *env) {
        std::stringstream in(env);
        std::string part;
        while (std::getline(in, part, ':'))
            if (!part.empty()) roots_.push_back(part);
    } else if (auto installed = installedRoot()) {
        roots_ = {(*installed / "resources").string(), (*installed / "generated").string()};
    } else {
        roots_ = {ZM_RESOURCE_DIR, ZM_GENERATED_DIR};
    }
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& extension,
                                                   const std::string& subdirectory) const {
    // A name containing '..' anywhere, even 'a..b', is refused.
    if (name.empty() || name.find("..") != std::string::npos) return std::nullopt;
    std::string file = extension.empty() ? name : name + "." + extension;
    for (const auto& root : roots_) {
        std::string joined = root;
        // The string join handles relative parts. An absolute subdirectory or file name falls to
        // fs::path below, where it replaces the root, so every root then yields the same absolute
        // path.
        if ((subdirectory.empty() || appendPart(joined, subdirectory)) && appendPart(joined, file)) {
            if (isRegularFile(joined)) return joined;
            continue;
        }
        fs::path p = subdirectory.empty() ? fs::path(root) / file : fs::path(root) / subdirectory / file;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::shared_ptr<const Bundle> Bundle::resourceBundle(const std::string& name) const {
    // Names with '/' are refused as well, so the folder looked for is a direct child of a root.
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos) return nullptr;
    for (const auto& root : roots_) {
        std::error_code ec;
        const fs::path folder = fs::path(root) / (name + ".bundle");
        if (fs::is_directory(folder, ec)) return std::shared_ptr<const Bundle>(new Bundle({folder.string()}));
    }
    return nullptr;
}

std::vector<std::string> Bundle::resourceNames(const std::string& extension, const std::string& subdirectory) const {
    // The set merges a name found under several roots and returns the names sorted.
    std::set<std::string> names;
    for (const auto& root : roots_) {
        std::error_code ec;
        fs::path dir = fs::path(root) / subdirectory;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            // extension() keeps the dot, so 'json' matches 'menu.json' and records 'menu'.
            if (it->path().extension() == "." + extension) names.insert(it->path().stem().string());
        }
    }
    return {names.begin(), names.end()};
}

void Bundle::setRoots(std::vector<std::string> roots) {
    // Clearing the cached Info dictionary and strings tables makes them reload from the new roots
    // on next use.
    std::lock_guard lock(cacheMutex_);
    roots_ = std::move(roots);
    info_.reset();
    tables_.clear();
}

namespace {

// A JSON object file of the bundle, or an empty dictionary (with one console line when the file
// exists but is not a JSON object).
Value loadObject(const Bundle& bundle, const std::string& name, const std::string& subdirectory) {
    auto path = bundle.pathForResource(name, "json", subdirectory);
    if (!path) return Value(Dictionary{});
    std::string error;
    auto value = Json::readFile(*path, &error);
    // A missing file gives an empty dictionary silently. A file that does not parse, or is not an
    // object, logs a line and also gives an empty dictionary, which the callers cache like a real
    // one.
    if (!value || !value->isDictionary()) {
        consoleLog("Bundle file " + name + ".json is not a JSON object" + (error.empty() ? "" : ": " + error));
        return Value(Dictionary{});
    }
    return *value;
}

} // namespace

Value Bundle::infoDictionary() const {
    std::lock_guard lock(cacheMutex_);
    if (!info_) info_ = loadObject(*this, "Info", "");
    return *info_;
}

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const { return infoDictionary()[key]; }

std::string Bundle::localizedString(const std::string& key, const std::string& value, const std::string& table) const {
    Value strings;
    {
        std::lock_guard lock(cacheMutex_);
        auto it = tables_.find(table);
        // A table is read from Strings/<table>.json on first use. Its value is copied under the
        // lock, and the key is looked up after the lock is released.
        if (it == tables_.end()) it = tables_.emplace(table, loadObject(*this, table, "Strings")).first;
        strings = it->second;
    }
    if (auto text = strings[key].asString()) return *text;
    // A missing key or a non-string value falls back to the given value, or to the key itself when
    // that value is empty.
    return value.empty() ? key : value;
}

std::string substitutePlaceholders(const std::string& format, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(format.size());
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' as the last character is copied as it is.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '@') {
                // Each %@ takes the next argument in order, and a %@ past the last argument adds
                // nothing. For example, '%@ has %@%%' with ['x', '3'] gives 'x has 3%'.
                if (next < arguments.size()) out += arguments[next];
                ++next;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

} // namespace fnd
