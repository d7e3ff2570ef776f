#include "Support/ScratchDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "GameItem/ZMUserData.h"
#include "GameItem/ZMUserSetting.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/UserDefaults.h"

namespace bench {

namespace {

std::string& scratchPath() {
    static std::string path;
    return path;
}

// At exit, before the store goes: its last write first, so nothing re-creates the folder.
void removeScratchFolder() {
    fnd::UserDefaults::standard().synchronize();
    std::error_code ignored;
    std::filesystem::remove_all(scratchPath(), ignored);
}

} // namespace

void useScratchDataFolder() {
    static bool done = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zmknife-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return false;
        scratchPath() = pattern;
        fnd::Files::setDataDirectory(pattern);
        fnd::UserDefaults::standard().resetToFile(pattern + "/Preferences.json");
        ZMUserData::resetShared();
        ZMUserSetting::resetShared();
        std::atexit(removeScratchFolder);  // registered after the store was made, so it runs first
        return true;
    }();
    (void)done;
}

} // namespace bench
