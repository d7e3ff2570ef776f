#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Geometry.h"
#include "Platform/SpriteKit/View.h"

namespace drive {

struct Options {
    std::string dataDir;  // empty: a fresh temporary folder
    std::optional<uint32_t> seed;
    std::string device = "phone";
    std::string script;  // empty: standard input
};


// What the commands drive. This is the one place that decides how the program is started:
// the data folder, the random seed, and today a bare view on the software renderer into
// which `present` puts scene files.
class Host {
public:
    explicit Host(const Options& options);
    ~Host();

    const Options& options() const { return options_; }
    sk::View& view() { return *view_; }

    // Presents a scene file by name or path; throws CommandError when it cannot be loaded.
    void presentScene(const std::string& name);
    // A key press (names as the `key` command takes them); nothing receives keys until the
    // application installs a handler.
    std::function<void(const std::string& key)> keyHandler;

private:
    Options options_;
    std::string temporaryDataDir_;
    std::unique_ptr<sk::View> view_;
};

} // namespace drive
