#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fnd {

// The application bundle: committed resources plus the files the asset tools generate at
// build time. Lookups search the roots in order. ZM_BUNDLE_PATH (colon-separated folders)
// overrides the built-in roots.
class Bundle {
public:
    static Bundle& main();

    const std::vector<std::string>& roots() const { return roots_; }
    void setRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }

    // "ZMGameScene", "json", "Scenes" -> <root>/Scenes/ZMGameScene.json, the first that exists.
    // An empty extension takes name as the whole file name.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& extension,
                                               const std::string& subdirectory = "") const;
    // Every file of a subdirectory with the extension, by name without extension, sorted.
    std::vector<std::string> resourceNames(const std::string& extension, const std::string& subdirectory) const;

private:
    Bundle();
    std::vector<std::string> roots_;
};

} // namespace fnd
