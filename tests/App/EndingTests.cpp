// How the game ends when it is not closed from its window: a closed terminal, a lost display, a
// window destroyed by another program, a quit while downloads hang. Each ends with the save a
// close makes (the window's place is its last step) and without waiting for the network; a save
// that fails says so last. The game runs as a child process.
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>

#include "App/GameProcess.h"
#include "Support/TempDir.h"

namespace {

using zmtest::ChildProcess;

constexpr const char* kPlacement = "ZMWindowPlacement";  // written when the game ends

// A server that takes connections and never answers: every transfer to it hangs.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 64) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Whether a connection came in within the time (it is left waiting, unanswered).
    bool connected(int ms) const {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, ms) == 1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

// The environment's options of a sanitizer (ASAN_OPTIONS, LSAN_OPTIONS) and one more.
void addSanitizerOption(zmtest::ChildProcess::Environment& environment, const char* variable, const std::string& option) {
    const char* options = std::getenv(variable);
    environment.push_back({variable, std::string(options ? options : "") + (options && *options ? ":" : "") + option});
}

std::string xvfb() {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/"})
        if (access((std::string(dir) + "Xvfb").c_str(), X_OK) == 0) return std::string(dir) + "Xvfb";
    return "";
}

// An X server of its own (Xvfb); name() is empty when none could be started.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const std::string program = xvfb();
        if (program.empty()) return;
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{program, "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
        // The number comes on a line of its own, maybe after complaints about displays in use.
        std::string number;
        const auto numberLine = [&number](const std::string& output) {
            std::istringstream lines(output);
            for (std::string line; std::getline(lines, line) && lines.good();)  // whole lines only
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                    number = line;
                    return true;
                }
            return false;
        };
        if (server_->waitForOutput(numberLine, 20)) name_ = ":" + number;
    }
    const std::string& name() const { return name_; }
    std::string output() const { return server_ ? server_->output() : "no Xvfb"; }
    void kill() { server_->signal(SIGKILL); }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

// Another X client: destroys the top-level windows that a process put on the display (by their
// _NET_WM_PID), as a program that means harm or a careless tool would. Xlib is looked up at run
// time, so its headers stay out of these tests. Returns how many it destroyed.
int destroyWindowsOf(const std::string& display, pid_t pid) {
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
    if (!x11) return 0;
    auto fn = [x11](const char* name) { return dlsym(x11, name); };
    using Window = unsigned long;
    auto open = reinterpret_cast<void* (*)(const char*)>(fn("XOpenDisplay"));
    auto root = reinterpret_cast<Window (*)(void*)>(fn("XDefaultRootWindow"));
    auto atom = reinterpret_cast<unsigned long (*)(void*, const char*, int)>(fn("XInternAtom"));
    auto tree = reinterpret_cast<int (*)(void*, Window, Window*, Window*, Window**, unsigned*)>(fn("XQueryTree"));
    auto property = reinterpret_cast<int (*)(void*, Window, unsigned long, long, long, int, unsigned long,
                                             unsigned long*, int*, unsigned long*, unsigned long*, unsigned char**)>(
        fn("XGetWindowProperty"));
    auto destroy = reinterpret_cast<int (*)(void*, Window)>(fn("XDestroyWindow"));
    auto sync = reinterpret_cast<int (*)(void*, int)>(fn("XSync"));
    auto release = reinterpret_cast<int (*)(void*)>(fn("XFree"));
    auto close = reinterpret_cast<int (*)(void*)>(fn("XCloseDisplay"));
    int destroyed = 0;
    if (void* d = open && root && atom && tree && property && destroy && sync && release && close
                      ? open(display.c_str()) : nullptr) {
        const unsigned long pidAtom = atom(d, "_NET_WM_PID", 1);
        Window rootReturn = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (pidAtom && tree(d, root(d), &rootReturn, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i) {
                unsigned long type = 0, items = 0, after = 0;
                int format = 0;
                unsigned char* data = nullptr;
                constexpr unsigned long kCardinal = 6;  // XA_CARDINAL
                if (property(d, children[i], pidAtom, 0, 1, 0, kCardinal, &type, &format, &items, &after, &data) == 0 &&
                    data && format == 32 && items == 1 && pid_t(*reinterpret_cast<long*>(data)) == pid) {
                    destroy(d, children[i]);
                    ++destroyed;
                }
                if (data) release(data);
            }
            if (children) release(children);
        }
        sync(d, 0);
        close(d);
    }
    dlclose(x11);
    return destroyed;
}

} // namespace

TEST(EndingTest, AClosedTerminalEndsTheGameWithItsExitSave) {
    zmtest::TempDir dir;
    const std::string data = dir.file("data");
    auto game = zmtest::startGame(data);
    ASSERT_TRUE(zmtest::waitUntilRunning(data)) << game->output();
    game->signal(SIGHUP);
    ASSERT_TRUE(game->waitForExit(10)) << "still running after the hang-up";
    EXPECT_EQ(game->exitStatus(), 0) << "ended by signal " << game->signalNumber() << "\n" << game->output();
    EXPECT_NE(zmtest::storeText(data).find(kPlacement), std::string::npos) << zmtest::storeText(data);
}

TEST(EndingTest, QuittingWhileTransfersHangEndsTheProcessAtOnce) {
    SilentServer server;
    zmtest::TempDir dir;
    const std::string data = dir.file("data");
    auto environment = zmtest::gameEnvironment();
    environment.push_back({"ZM_REMOTE_CONFIG_URL", server.url("/config")});  // fetched at launch, 10 s time-out
    // The sanitizer build's leak check at exit is no part of the quit that is timed here.
    addSanitizerOption(environment, "ASAN_OPTIONS", "detect_leaks=0");
    auto game = zmtest::startGame(data, environment);
    ASSERT_TRUE(zmtest::waitUntilRunning(data)) << game->output();
    ASSERT_TRUE(server.connected(10000)) << "no fetch started";

    const auto quit = std::chrono::steady_clock::now();
    game->signal(SIGTERM);  // a close
    ASSERT_TRUE(game->waitForExit(15));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - quit).count();
    EXPECT_EQ(game->exitStatus(), 0) << game->output();
    EXPECT_LT(seconds, 2.0) << "the process waited for the hanging transfers";
    EXPECT_NE(zmtest::storeText(data).find(kPlacement), std::string::npos);
}

// The program its output was piped into ends while the game runs: the console lines are lost, and
// the game plays on and ends with the save a close makes (the first line ended it unsaved).
TEST(EndingTest, AGameWhoseOutputNobodyReadsAnyMoreEndsWithItsExitSave) {
    zmtest::TempDir dir;
    const std::string data = dir.file("data");
    auto game = zmtest::startGame(data);
    ASSERT_TRUE(zmtest::waitUntilRunning(data)) << game->output();
    game->closeOutput();
    game->signal(SIGTERM);  // a close, which says goodbye on the console
    ASSERT_TRUE(game->waitForExit(15));
    EXPECT_EQ(game->exitStatus(), 0) << "ended by signal " << game->signalNumber();
    EXPECT_NE(zmtest::storeText(data).find(kPlacement), std::string::npos) << zmtest::storeText(data);
}

// The disk fills while the game runs (here: no file of the game's may grow any more, as a
// wrapper's file size limit has it; the signal that limit sends does not end the game): closing
// it says in its last line that the last changes are lost, and the game ends with a failure.
TEST(EndingTest, AnExitSaveThatFailsSaysSoInTheLastLineAndEndsWithAFailure) {
    zmtest::TempDir dir;
    const std::string data = dir.file("data");
    auto environment = zmtest::gameEnvironment();
    addSanitizerOption(environment, "LSAN_OPTIONS", "print_suppressions=0");  // nothing after the game's lines
    auto game = zmtest::startGame(data, environment);
    ASSERT_TRUE(zmtest::waitUntilRunning(data)) << game->output();
    // The launch's two reads of the remote configuration report on a worker thread; on a slow
    // machine the second came after the line looked at here.
    const auto fetchesReported = [](const std::string& output) {
        size_t reports = 0;
        for (size_t at = output.find("Uh-oh."); at != std::string::npos; at = output.find("Uh-oh.", at + 1)) ++reports;
        return reports >= 2;
    };
    ASSERT_TRUE(game->waitForOutput(fetchesReported, 30)) << game->output();

    const rlimit full{0, RLIM_INFINITY};
    ASSERT_EQ(prlimit(game->pid(), RLIMIT_FSIZE, &full, nullptr), 0);
    game->signal(SIGTERM);  // a close
    ASSERT_TRUE(game->waitForExit(15));
    EXPECT_EQ(game->exitStatus(), 1) << "ended by signal " << game->signalNumber() << "\n" << game->output();
    std::string output = game->output();
    while (!output.empty() && output.back() == '\n') output.pop_back();
    const std::string last = output.substr(output.rfind('\n') + 1);
    EXPECT_EQ(last.rfind("Cannot save preferences to " + data + "/Preferences.json (", 0), 0u) << output;
    EXPECT_NE(last.find("): the game ends without its last changes"), std::string::npos) << output;
    EXPECT_EQ(zmtest::storeText(data).find(kPlacement), std::string::npos) << "nothing written";
}

// The game on an X server of its own, running, its window's place not kept yet.
class EndingOnADisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (xvfb().empty()) GTEST_SKIP() << "no Xvfb";
        ASSERT_FALSE(display.name().empty()) << display.output();
        game = zmtest::startGame(data, zmtest::gameEnvironment(display.name()));
        ASSERT_TRUE(zmtest::waitUntilRunning(data)) << game->output();
        EXPECT_EQ(zmtest::storeText(data).find(kPlacement), std::string::npos) << "kept before the end";
    }

    VirtualDisplay display;
    zmtest::TempDir dir;
    const std::string data = dir.file("data");
    std::unique_ptr<ChildProcess> game;
};

TEST_F(EndingOnADisplayTest, ALostDisplaySavesBeforeTheGameEnds) {
    display.kill();
    ASSERT_TRUE(game->waitForExit(10)) << "still running without its display";
    EXPECT_NE(zmtest::storeText(data).find(kPlacement), std::string::npos) << game->output();
    EXPECT_NE(game->output().find("connection to the display is gone"), std::string::npos) << game->output();
}

// Another program destroys the game's window: the requests the server then refuses end the game
// with the save a close makes, where Xlib's default ended it at once (status 1, nothing saved).
TEST_F(EndingOnADisplayTest, AWindowDestroyedByAnotherProgramEndsTheGameWithItsExitSave) {
    ASSERT_EQ(destroyWindowsOf(display.name(), game->pid()), 1) << game->output();
    ASSERT_TRUE(game->waitForExit(10)) << "still running without its window";
    EXPECT_EQ(game->exitStatus(), 0) << game->output();
    EXPECT_NE(zmtest::storeText(data).find(kPlacement), std::string::npos) << game->output();
    EXPECT_NE(game->output().find("The display refused a request"), std::string::npos) << game->output();
}
