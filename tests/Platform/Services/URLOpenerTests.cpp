/*
 * Checks the URL opener: which addresses it accepts, that every open is recorded, raised as an
 * event and answered on the main queue only after openURL returns, and that in desktop mode a web
 * address is handed to an external program. The fixture clears the main queue and the recorded
 * opens before each test. Teardown first lets queued work finish and only then clears the desktop
 * settings and records, so nothing left over from one test lands in the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Services/URLOpener.h"
#include "ServiceTestSupport.h"
#include "Support/EventCapture.h"
#include "Support/TempDir.h"

using svc::URLOpener;

namespace {

class URLOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fnd::DispatchQueue::main().reset();
        URLOpener::resetRecording();
    }
    void TearDown() override {
        zmtest::settleQueues();
        URLOpener::setUsesDesktopOpener(false);
        URLOpener::setDesktopOpenerProgram("");
        URLOpener::resetRecording();
        fnd::DispatchQueue::main().reset();
    }
};

// A stand-in for the desktop's opener: writes its arguments, one a line, and exits with `status`.
std::string writeOpener(const zmtest::TempDir& dir, int status) {
    // The script writes each argument on its own line into an "args" file beside it, overwriting
    // that file on every run, then exits with status; chmod makes it runnable.
    std::string path = dir.file("opener");
    fnd::Files::writeTextAtomically(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                              dir.file("args") + "\"\nexit " + std::to_string(status) + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

} // namespace

// Only http or https with a host and no space can open, and the scheme is matched without regard
// to case. App schemes, file, javascript and empty text are refused.
TEST_F(URLOpenerTest, OnlyWebAddressesCanOpen) {
    struct Case {
        const char* url;
        bool open;
    };
    const Case cases[] = {
        {"https://www.example.com/zmknife/facebook", true},
        {"HTTP://example.com", true},
        {"fb://profile/123", false},
        {"instagram://user?username=zm", false},
        {"gamecenter:", false},
        {"itms-apps://apps.example.com/app/id1234567890", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https:///nohost", false},
        {"https://exa mple.com", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(URLOpener::canOpenURL(c.url), c.open) << c.url;
}

// Three calls, one of them without a completion. Each is recorded in call order with whether it
// opened, and each raises one "open-url" event, but completions run only when the main queue is
// drained.
TEST_F(URLOpenerTest, RecordsAndAnswersOnTheMainQueueLater) {
    zmtest::EventCapture events;
    std::optional<bool> web, app;
    URLOpener::openURL("https://www.example.com/page", [&](bool opened) { web = opened; });
    URLOpener::openURL("fb://profile/1", [&](bool opened) { app = opened; });
    URLOpener::openURL("gamecenter:");  // without a completion
    EXPECT_FALSE(web) << "never answered before openURL returns";

    fnd::DispatchQueue::main().drain(fnd::DispatchQueue::main().now());
    EXPECT_EQ(web, true);
    EXPECT_EQ(app, false);
    auto records = URLOpener::openedURLs();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].url, "https://www.example.com/page");
    EXPECT_TRUE(records[0].opened);
    EXPECT_FALSE(records[1].opened);
    EXPECT_FALSE(records[2].opened);
    int reported = 0;
    for (const auto& e : events.events())
        if (e.kind == "open-url") ++reported;
    EXPECT_EQ(reported, 3);
}

// The URL mixes separators, substitutions, quotes and a glob. The args file must hold exactly the
// URL and one newline, which happens only if the URL arrived as a single argument with no
// expansion or word splitting.
TEST_F(URLOpenerTest, DesktopOpenerGetsTheUrlAsOneArgumentWithoutAShell) {
    zmtest::TempDir dir;
    URLOpener::setDesktopOpenerProgram(writeOpener(dir, 0));
    URLOpener::setUsesDesktopOpener(true);
    // Characters a shell would act on; the opener must see them unchanged, as one argument.
    const std::string url = "https://example.com/a;touch$IFS" + std::string("x?q='1'&r=$(id)#$(id)*");
    ASSERT_TRUE(URLOpener::canOpenURL(url));
    std::optional<bool> opened;
    URLOpener::openURL(url, [&](bool o) { opened = o; });
    // Settling lets the launch's work finish, then runs the answer it posted to the main queue.
    zmtest::settleQueues();
    EXPECT_EQ(opened, true);
    EXPECT_EQ(fnd::Files::readText(dir.file("args")).value_or(""), url + "\n");
}

// An opener exiting with status 3, an app scheme and a program that does not exist all answer
// false.
TEST_F(URLOpenerTest, DesktopOpenerFailuresAndAppSchemesReportNotOpened) {
    zmtest::TempDir dir;
    URLOpener::setDesktopOpenerProgram(writeOpener(dir, 3));
    URLOpener::setUsesDesktopOpener(true);
    std::optional<bool> failed, app, missing;
    URLOpener::openURL("https://example.com/", [&](bool o) { failed = o; });
    URLOpener::openURL("instagram://user?username=zm", [&](bool o) { app = o; });
    zmtest::settleQueues();
    EXPECT_EQ(failed, false);
    EXPECT_EQ(app, false);
    // Passes when no args file exists or when the file holds no app URL.
    EXPECT_FALSE(fnd::Files::exists(dir.file("args")) &&
                 fnd::Files::readText(dir.file("args"))->find("instagram") != std::string::npos)
        << "an app scheme never reaches the opener";

    URLOpener::setDesktopOpenerProgram(dir.file("no-such-opener"));
    URLOpener::openURL("https://example.com/", [&](bool o) { missing = o; });
    zmtest::settleQueues();
    EXPECT_EQ(missing, false);
}
