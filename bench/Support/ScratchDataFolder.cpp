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

struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zmknife-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

void useScratchDataFolder() {
    static ScratchFolder folder;
    static bool done = [] {
        if (folder.path.empty()) return false;
        fnd::Files::setDataDirectory(folder.path);
        fnd::UserDefaults::standard().resetToFile(folder.path + "/Preferences.json");
        ZMUserData::resetShared();
        ZMUserSetting::resetShared();
        return true;
    }();
    (void)done;
}

} // namespace bench
