#include "Platform/Foundation/Bundle.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace fnd {

Bundle& Bundle::main() {
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle() {
    if (const char* env = std::getenv("ZM_BUNDLE_PATH"); env && *env) {
        std::stringstream in(env);
        std::string part;
        while (std::getline(in, part, ':'))
            if (!part.empty()) roots_.push_back(part);
    } else {
        roots_ = {ZM_RESOURCE_DIR, ZM_GENERATED_DIR};
    }
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& extension,
                                                   const std::string& subdirectory) const {
    if (name.empty() || name.find("..") != std::string::npos) return std::nullopt;
    std::string file = extension.empty() ? name : name + "." + extension;
    for (const auto& root : roots_) {
        fs::path p = subdirectory.empty() ? fs::path(root) / file : fs::path(root) / subdirectory / file;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::vector<std::string> Bundle::resourceNames(const std::string& extension, const std::string& subdirectory) const {
    std::set<std::string> names;
    for (const auto& root : roots_) {
        std::error_code ec;
        fs::path dir = fs::path(root) / subdirectory;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() == "." + extension) names.insert(it->path().stem().string());
        }
    }
    return {names.begin(), names.end()};
}

} // namespace fnd
