#pragma once
#include <functional>
#include <string>
#include <vector>

namespace svc {

// Opens addresses with the desktop's opener. Only valid http and https URLs with a host can be
// opened here; app schemes ("fb://", "instagram://", "gamecenter:", "itms-apps:") and every
// other scheme cannot. The opener is started directly with the URL as its one argument (no
// shell) on a worker; it counts as opened when it exits with status 0.
//
// Until the program turns the desktop opener on (the game at start-up), nothing is started:
// each open is recorded, and counts as opened exactly when the URL can be opened. Tests and the
// headless driver stay that way. Every open is reported as event "open-url" (url, opened).
class URLOpener {
public:
    using Completion = std::function<void(bool opened)>;

    static bool canOpenURL(const std::string& url);
    // The completion, when given, runs on the main queue once the outcome is known, never
    // before this returns.
    static void openURL(const std::string& url, Completion completion = {});

    static void setUsesDesktopOpener(bool on);
    static bool usesDesktopOpener();
    // The program started for an open ("xdg-open"; tests put a stand-in here), looked up in PATH
    // when it holds no "/".
    static void setDesktopOpenerProgram(std::string program);

    struct Record {
        std::string url;
        bool opened = false;
    };
    // Every open asked for since the last reset, oldest first (the outcome as known so far:
    // false while a desktop open still runs).
    static std::vector<Record> openedURLs();
    static void resetRecording();
};

} // namespace svc
