// What the game's window costs, beside the floor (SpriteFloor.cpp) run in the same rounds:
// window CPU while playing (the driver's `window autoplay`, which never loses or pauses), while
// played by a player clicking through runs, lost runs and the videos that continue them
// (`window clickplay`), while the pause popup stands still, and while each sheet or panel of the
// application stands (rating prompt, store page, mail sheet, leaderboards, a rewarded video);
// window CPU idle on the home menu (the game itself); exec to the first
// drawn frame (also less the black first half of the game's first scene fade, which the floor
// does not have), and resident memory. In the game itself, clicked as a player clicks: the
// time from a click on the home menu's gift box to the first frame that shows its popup, and
// the longest time the picture stands still while the knife shop comes in (its flash), with
// the memory the game holds then, and while a run comes in after a click on play. Each round runs every program once, in an order that
// turns from round to round; the figures are medians over the rounds, printed with their ratio
// to their base (the floor's, or play's for the standing popup). Needs a display (xvfb-run).
//
//   bench_window [--rounds N] [--sample S] [--settle S] [--play-settle S]
//                [--build DIR] [--compare DIR] [--only CASES] [--soak SECONDS [--soak-case play|clicks|paused]]
//
// --build DIR     the build whose zmknife and zmknife-drive are measured (default: this one's)
// --compare DIR   another build measured in the same rounds ("before")
// --only CASES    measures these cases only, named with commas (home, play, clicks, paused, gift,
//                 shop, switch; the floors are always measured)
// --soak SECONDS  instead: runs one case SECONDS in the window (autoplay by default, clicks, or a
//                 game left paused) and prints resident memory and CPU each minute; the clicks
//                 case's line also counts the videos watched so far
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    int rounds = 3;
    double sample = 10;      // seconds of CPU sampled
    double settle = 3;       // seconds after exec before sampling (floors, the home menu)
    double playSettle = 10;  // seconds after the run starts before sampling play
    fs::path build;
    std::optional<fs::path> compare;
    double soak = 0;
    std::string soakCase = "play";
    std::string only;  // the cases measured, with commas; empty: all
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void sleepFor(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

double load() {
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    return one;
}

// User and system CPU of a process, all its threads (s).
double cpuOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::atof(field.c_str());
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status in MiB ("VmRSS", "RssAnon").
double statusMiB(pid_t pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1) / 1024.0;
    return 0;
}

struct Child {
    pid_t pid = -1;
    int input = -1;  // its standard input, when piped
    Clock::time_point started;
};

// A child with its standard input piped when asked; its output to `output` when given, else
// discarded.
Child spawn(const std::vector<std::string>& argv, bool pipeInput, const fs::path& output = {}) {
    int fds[2] = {-1, -1};
    if (pipeInput && pipe(fds) != 0) return {};
    Child child;
    child.started = Clock::now();
    child.pid = fork();
    if (child.pid == 0) {
        if (pipeInput) {
            dup2(fds[0], 0);
            close(fds[0]);
            close(fds[1]);
        }
        const int out = output.empty() ? open("/dev/null", O_WRONLY) : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = open("/dev/null", O_WRONLY);
        dup2(out, 1);
        dup2(null, 2);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    if (pipeInput) {
        close(fds[0]);
        child.input = fds[1];
    }
    return child;
}

void send(const Child& child, const std::string& lines) {
    if (write(child.input, lines.data(), lines.size()) < 0) std::perror("bench_window: write");
}

void stop(Child& child) {
    if (child.pid <= 0) return;
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    if (child.input >= 0) close(child.input);
    child = {};
}

bool exited(const Child& child) {
    int status = 0;
    return waitpid(child.pid, &status, WNOHANG) == child.pid;
}

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// The top-level window of process `pid`, if mapped.
Window windowOf(Display* display, pid_t pid) {
    static const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success && data && items == 1 && format == 32 &&
            pid_t(*reinterpret_cast<unsigned long*>(data)) == pid)
            found = children[i];
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

// Whether the window shows anything but black down its middle column.
bool drawn(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
    XImage* column = XGetImage(display, window, attributes.width / 2, 0, 1, unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!column) return false;
    bool any = false;
    for (int y = 0; y < attributes.height && !any; ++y) any = (XGetPixel(column, 0, y) & 0xffffff) != 0;
    XDestroyImage(column);
    return any;
}

// Seconds from exec to the child's first frame that shows something; nothing on time-out.
std::optional<double> firstFrame(Display* display, const Child& child, double timeout = 30) {
    Window window = 0;
    XSync(display, False);
    while (seconds(Clock::now() - child.started) < timeout && !exited(child)) {
        // Looked up again until it shows: SDL may make the window anew (for OpenGL).
        window = windowOf(display, child.pid);
        if (window && drawn(display, window)) return seconds(Clock::now() - child.started);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

// The display server of DISPLAY (":N"): a process whose arguments name that display.
pid_t displayServer() {
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] != ':') return 0;
    const std::string name = std::string(display).substr(0, std::string(display).find('.'));
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline");
        std::vector<std::string> args;
        for (std::string arg; std::getline(in, arg, '\0');) args.push_back(arg);
        if (args.empty() || fs::path(args[0]).filename().string().rfind("X", 0) != 0) continue;
        if (std::find(args.begin(), args.end(), name) != args.end()) return pid_t(std::atoi(pid.c_str()));
    }
    return 0;
}

// CPU shares of one core over `span` seconds, from now: the process's, and the display
// server's meanwhile (what showing the process's frames costs it).
std::pair<double, double> cpuShare(pid_t pid, double span) {
    static const pid_t server = displayServer();
    const double cpu = cpuOf(pid), serverCpu = server ? cpuOf(server) : 0;
    const auto start = Clock::now();
    sleepFor(span);
    const double elapsed = seconds(Clock::now() - start);
    return {(cpuOf(pid) - cpu) / elapsed, server ? (cpuOf(server) - serverCpu) / elapsed : 0};
}

// The game's first scene opens with a 0.6 s fade whose first half is black by design: its
// first frame that shows anything comes that much after its first frame.
constexpr double kFirstFadeBlackMs = 300;

struct Figures {
    std::optional<double> cpu, serverCpu;  // settled, % of a core: the program's, the display server's meanwhile
    std::optional<double> firstFrameMs, residentMiB;
    std::optional<double> firstFrameNetMs;  // firstFrameMs less what the program shows black by design
    std::optional<double> popupMs, freezeMs;  // see timePopup
};

fs::path scratchDir() {
    char pattern[] = "/tmp/zm-window-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? fs::path(made) : fs::temp_directory_path();
}

// The CPU of a settled child and of the display server over `span` seconds, then its memory.
void sampleSettled(const Child& child, double span, Figures& f) {
    if (exited(child)) return;
    const auto [cpu, server] = cpuShare(child.pid, span);
    f.cpu = cpu * 100;
    f.serverCpu = server * 100;
    f.residentMiB = statusMiB(child.pid, "VmRSS");
}

// A program that opens its window at once: its first frame, its CPU once settled, its memory.
Figures launch(Display* display, const std::vector<std::string>& argv, const Options& o) {
    Figures f;
    Child child = spawn(argv, false);
    if (auto first = firstFrame(display, child)) f.firstFrameMs = *first * 1000;
    const double left = o.settle - seconds(Clock::now() - child.started);
    if (left > 0) sleepFor(left);
    sampleSettled(child, o.sample, f);
    stop(child);
    return f;
}

// The game of `build`, and its driver, on the data folder `data`.
std::vector<std::string> gameCommand(const fs::path& build, const fs::path& data) {
    return {(build / "zmknife").string(), "--data-dir", data.string(), "--seed", "5"};
}

std::vector<std::string> driveCommand(const fs::path& build, const fs::path& data) {
    return {(build / "tools/drive/zmknife-drive").string(), "--data-dir", data.string(), "--seed", "5"};
}

// The sheets and panels measured standing over the game, each beside the floor: what the
// driver shows in its window, and the figure's name.
struct StandingSheet {
    const char* kind;
    const char* script;  // after "window open"
    const char* figure;
};
const StandingSheet kStandingSheets[] = {
    {"rating", "rating show\n", "window CPU, rating prompt standing (%)"},
    {"store", "store-page 1234567890\n", "window CPU, store page standing (%)"},
    {"mail", "mail-compose support@example.com | Feedback | Hello\n", "window CPU, mail sheet standing (%)"},
    {"leaderboards", "gc-open leaderboards\n", "window CPU, leaderboards standing (%)"},
    {"video", "run classic 1\nwindow advance 1\nshow-popup continue reward\nwindow advance 2\ntap-node continueVideoBtn\n",
     "window CPU, video panel standing (%)"},
};

// The driver's script for a standing sheet, the sheet standing for an hour at most; empty for
// other kinds.
std::string standingSheetScript(const std::string& kind) {
    for (const StandingSheet& sheet : kStandingSheets)
        if (kind == sheet.kind) return std::string("window open\n") + sheet.script + "window advance 3600\n";
    return "";
}

// What the driver does in its window for each case, for an hour at most.
std::string driveScript(const std::string& kind) {
    if (const std::string sheet = standingSheetScript(kind); !sheet.empty()) return sheet;
    if (kind == "clicks") return "window open\nwindow clickplay 3600\n";
    if (kind == "paused") return "window open\nrun classic 1\nwindow advance 1\ntap-node pauseBtn\nwindow advance 3600\n";
    return "window open\nrun classic 1\nwindow autoplay 3600\n";
}

// The driver of `build` starting `kind` in its window, on the data folder `data` (what it
// prints to `output` when given).
Child startDriver(const fs::path& build, const std::string& kind, const fs::path& data, const fs::path& output = {}) {
    Child child = spawn(driveCommand(build, data), true, output);
    send(child, driveScript(kind));
    // The script ends there: a driver without one of its commands ends too, and gives no figures.
    close(child.input);
    child.input = -1;
    return child;
}

// The driver doing `kind` in its window: CPU over `span` seconds once settled, then memory.
Figures drive(const fs::path& build, const std::string& kind, double settle, double span) {
    Figures f;
    const fs::path data = scratchDir();
    Child child = startDriver(build, kind, data);
    sleepFor(settle);
    sampleSettled(child, span, f);
    stop(child);
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return f;
}

// Clicks are sampled over a longer span, so that each sample holds lost runs and popups.
constexpr double kClicksSampleAtLeast = 30;

Figures home(Display* display, const fs::path& build, const Options& o) {
    const fs::path data = scratchDir();
    Figures f = launch(display, gameCommand(build, data), o);
    if (f.firstFrameMs) f.firstFrameNetMs = *f.firstFrameMs - kFirstFadeBlackMs;
    std::error_code ignored;
    fs::remove_all(data, ignored);
    return f;
}

// ---- Popups clicked in the game

// XTest, loaded when first needed (its header is not needed to build): clicks as a player's.
struct FakeInput {
    int (*button)(Display*, unsigned, int, unsigned long) = nullptr;
    int (*motion)(Display*, int, int, int, unsigned long) = nullptr;

    static const FakeInput& get() {
        static const FakeInput input = [] {
            FakeInput in;
            if (void* lib = dlopen("libXtst.so.6", RTLD_NOW)) {
                in.button = reinterpret_cast<decltype(in.button)>(dlsym(lib, "XTestFakeButtonEvent"));
                in.motion = reinterpret_cast<decltype(in.motion)>(dlsym(lib, "XTestFakeMotionEvent"));
            }
            return in;
        }();
        return input;
    }
    bool usable() const { return button && motion; }
};

// Where a point of the home menu (a 768 x 1024 scene filling the phone's 450 x 800 points)
// lies in a window of w x h pixels, letterboxed as the game draws it.
std::pair<int, int> homePoint(double sceneX, double sceneY, int w, int h) {
    constexpr double kViewW = 450, kViewH = 800;
    const double fit = std::min(w / kViewW, h / kViewH), scale = std::max(kViewW / 768, kViewH / 1024);
    const double left = (w - kViewW * fit) / 2, top = (h - kViewH * fit) / 2;
    return {int(std::lround(left + (kViewW / 2 + sceneX * scale) * fit)), int(std::lround(top + (kViewH / 2 - sceneY * scale) * fit))};
}

// A few bands of rows across the window, read as one picture (what a popup's backdrop or a
// flash changes everywhere); empty when the window cannot be read.
std::vector<uint32_t> readBands(Display* display, Window window, int w, int h) {
    std::vector<uint32_t> pixels;
    for (double at : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        XImage* band = XGetImage(display, window, 0, int(at * h), unsigned(w), 2, AllPlanes, ZPixmap);
        if (!band) return {};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < w; ++x) pixels.push_back(uint32_t(XGetPixel(band, x, y) & 0xffffff));
        XDestroyImage(band);
    }
    return pixels;
}

// Whether enough of the pixels that stood still before the click (not `moving`) changed.
bool changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& now, const std::vector<bool>& moving) {
    if (now.size() != before.size()) return false;
    size_t still = 0, differ = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        if (moving[i]) continue;
        ++still;
        if (now[i] != before[i]) ++differ;
    }
    return differ * 50 > still;  // 2 %: a backdrop or a flash, not an animation missed while watching
}

// The gift box, the knife button and the play button of the home menu (scene points on the
// phone), with the flash that follows a click, during which the picture changes in every
// frame: a popup's overlay fades in and out, 0.3 s each; a scene switch's fades in, and the
// new scene shows at once (whose first frames may then stand still by design).
struct HomeButton {
    double x, y;
    double flashSeconds;
};
constexpr HomeButton kGiftBox{-200, 456, 0.6}, kKnifeButton{65, -415, 0.6}, kPlayButton{0, -150, 0.3};

// The game on the home menu, settled; then a click on `button`: the time from the click to the
// first frame that changes the picture (`popupMs`: the gift popup's backdrop fading in), and
// the longest time the picture stood still from the click to the first change after its flash
// (`freezeMs`), then the memory the game holds a second later.
Figures timePopup(Display* display, const fs::path& build, const Options& o, HomeButton button) {
    Figures f;
    const FakeInput& input = FakeInput::get();
    if (!input.usable()) return f;
    const fs::path data = scratchDir();
    Child child = spawn(gameCommand(build, data), false);
    const Window window = firstFrame(display, child) ? windowOf(display, child.pid) : 0;
    XWindowAttributes attributes{};
    if (window && XGetWindowAttributes(display, window, &attributes)) {
        sleepFor(std::max(0.0, o.settle - seconds(Clock::now() - child.started)));
        const int w = attributes.width, h = attributes.height;
        // What moves by itself on the home menu, watched for a second, is left out.
        std::vector<uint32_t> last = readBands(display, window, w, h);
        std::vector<bool> moving(last.size(), false);
        for (const auto until = Clock::now() + std::chrono::seconds(1); Clock::now() < until;) {
            const auto now = readBands(display, window, w, h);
            for (size_t i = 0; i < now.size() && i < last.size(); ++i) moving[i] = moving[i] || now[i] != last[i];
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto [x, y] = homePoint(button.x, button.y, w, h);
        int rootX = 0, rootY = 0;
        Window ignored = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &ignored);
        input.motion(display, -1, rootX, rootY, 0);
        input.button(display, 1, True, 0);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        input.button(display, 1, False, 0);
        XSync(display, False);
        const auto clicked = Clock::now();
        // Changes of the picture from the click on, until the flash is over.
        std::vector<double> changes{0};
        while (seconds(Clock::now() - clicked) < button.flashSeconds + 0.5) {
            const auto now = readBands(display, window, w, h);
            const double at = seconds(Clock::now() - clicked);
            if (changed(last, now, moving)) {
                changes.push_back(at);
                last = now;
                if (changes.back() > button.flashSeconds) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (changes.size() > 1) {
            f.popupMs = changes[1] * 1000;
            double longest = 0;
            for (size_t i = 1; i < changes.size(); ++i) longest = std::max(longest, changes[i] - changes[i - 1]);
            f.freezeMs = longest * 1000;
        }
        sleepFor(1);
        if (!exited(child)) f.residentMiB = statusMiB(child.pid, "VmRSS");
    }
    stop(child);
    std::error_code ignoredError;
    fs::remove_all(data, ignoredError);
    return f;
}

std::optional<double> median(std::vector<double> v) {
    if (v.empty()) return std::nullopt;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string show(std::optional<double> v, int decimals = 1) {
    if (!v) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, *v);
    return text;
}

std::string ratio(std::optional<double> v, std::optional<double> floor) {
    if (!v || !floor || *floor <= 0) return "-";
    return show(*v / *floor, 2) + "x";
}

// How many times `text` occurs in the file so far.
size_t occurrences(const fs::path& file, const std::string& text) {
    std::ifstream in(file);
    size_t count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
    return count;
}

int soak(const Options& o) {
    const fs::path data = scratchDir();
    const fs::path output = data.string() + ".out";  // beside the data folder: not in it
    Child child = startDriver(o.build, o.soakCase, data, output);
    std::printf("%s, %.0f s\n%-8s %10s %10s %10s %8s %8s\n", o.soakCase.c_str(), o.soak, "minute", "rss MiB", "anon MiB",
                "cpu %", "load", "videos");
    double lastCpu = cpuOf(child.pid);
    for (int minute = 1; minute * 60 <= o.soak && !exited(child); ++minute) {
        sleepFor(60 - seconds(Clock::now() - child.started) + (minute - 1) * 60);
        const double cpu = cpuOf(child.pid);
        std::printf("%-8d %10.1f %10.1f %10.1f %8.2f %8zu\n", minute, statusMiB(child.pid, "VmRSS"),
                    statusMiB(child.pid, "RssAnon"), (cpu - lastCpu) / 60 * 100, load(),
                    occurrences(output, "Reward based video ad is closed."));
        std::fflush(stdout);
        lastCpu = cpu;
    }
    stop(child);
    std::error_code ignored;
    fs::remove_all(data, ignored);
    fs::remove(output, ignored);
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: bench_window [--rounds N] [--sample S] [--settle S] [--play-settle S] [--build DIR]\n"
                         "                    [--compare DIR] [--only CASES] [--soak SECONDS [--soak-case play|clicks|paused]]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    const fs::path self = fs::canonical("/proc/self/exe");
    o.build = self.parent_path().parent_path().parent_path();  // <build>/bench/Window/bench_window
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--rounds") o.rounds = std::max(1, std::atoi(value.c_str()));
        else if (arg == "--sample") o.sample = std::atof(value.c_str());
        else if (arg == "--settle") o.settle = std::atof(value.c_str());
        else if (arg == "--play-settle") o.playSettle = std::atof(value.c_str());
        else if (arg == "--build") o.build = fs::absolute(value);
        else if (arg == "--compare") o.compare = fs::absolute(value);
        else if (arg == "--soak") o.soak = std::atof(value.c_str());
        else if (arg == "--soak-case" && (value == "play" || value == "clicks" || value == "paused")) o.soakCase = value;
        else if (arg == "--only") o.only = value;
        else return usage();
    }
    if (o.soak > 0) return soak(o);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_window: no display (run it under xvfb-run)\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    const std::string floor = (self.parent_path() / "window-floor").string();

    // Each measured program, by name; turned from round to round.
    struct Subject {
        std::string name;
        std::function<Figures()> run;
    };
    const double clicksSample = std::max(o.sample, kClicksSampleAtLeast);
    std::vector<Subject> subjects = {
        {"floor surface", [&] { return launch(display, {floor, "surface"}, o); }},
        {"floor renderer", [&] { return launch(display, {floor, "renderer"}, o); }},
    };
    auto addGame = [&](const fs::path& build, const std::string& suffix) {
        subjects.push_back({"home" + suffix, [&, build] { return home(display, build, o); }});
        subjects.push_back({"play" + suffix, [&, build] { return drive(build, "play", o.playSettle, o.sample); }});
        subjects.push_back({"clicks" + suffix, [&, build] { return drive(build, "clicks", o.playSettle, clicksSample); }});
        subjects.push_back({"paused" + suffix, [&, build] { return drive(build, "paused", o.settle, o.sample); }});
        subjects.push_back({"gift" + suffix, [&, build] { return timePopup(display, build, o, kGiftBox); }});
        subjects.push_back({"shop" + suffix, [&, build] { return timePopup(display, build, o, kKnifeButton); }});
        subjects.push_back({"switch" + suffix, [&, build] { return timePopup(display, build, o, kPlayButton); }});
    };
    // The sheets settle as the home menu does; the video panel comes up in a run, a few seconds in.
    auto addSheets = [&](const fs::path& build, const std::string& suffix) {
        for (const StandingSheet& sheet : kStandingSheets) {
            const std::string kind = sheet.kind;
            const double settle = kind == "video" ? o.playSettle : o.settle;
            subjects.push_back({kind + suffix, [&o, build, kind, settle] { return drive(build, kind, settle, o.sample); }});
        }
    };
    addGame(o.build, "");
    addSheets(o.build, "");
    if (o.compare) addGame(*o.compare, " before"), addSheets(*o.compare, " before");
    if (!o.only.empty()) {
        const std::string cases = "," + o.only + ",";
        std::erase_if(subjects, [&](const Subject& s) {
            const std::string name = s.name.substr(0, s.name.find(' '));
            return name != "floor" && cases.find("," + name + ",") == std::string::npos;
        });
    }
    std::map<std::string, std::vector<Figures>> results;
    std::printf("window figures, %d rounds (%.0f s samples, clicks %.0f s); per round:\n", o.rounds, o.sample, clicksSample);
    for (int round = 0; round < o.rounds; ++round) {
        const double loadBefore = load();
        std::string line;
        for (size_t k = 0; k < subjects.size(); ++k) {
            const Subject& s = subjects[(k + size_t(round)) % subjects.size()];
            const Figures f = s.run();
            results[s.name].push_back(f);
            line += "\n  " + s.name + ": cpu " + show(f.cpu) + "%, first " + show(f.firstFrameMs, 0) + " ms, rss " +
                    show(f.residentMiB) + " MiB;";
            if (f.popupMs) line += " popup " + show(f.popupMs, 0) + " ms, longest still " + show(f.freezeMs, 0) + " ms;";
        }
        std::printf("round %d (load %.1f-%.1f):%s\n", round + 1, loadBefore, load(), line.c_str());
        std::fflush(stdout);
    }
    XCloseDisplay(display);

    auto med = [&](const std::string& name, std::optional<double> Figures::*field) {
        std::vector<double> v;
        for (const Figures& f : results[name])
            if (f.*field) v.push_back(*(f.*field));
        return median(v);
    };
    // Each figure of a subject beside a base: the floor's steady frames (the same figure of the
    // floor surface, its renderer twin shown beside it), or another subject of the same build.
    struct Row {
        const char* figure;
        std::optional<double> Figures::*field;
        const char* subject;
        const char* base;  // "floor", a subject of the same build, or none
        int decimals;
    };
    std::vector<Row> rows = {
        {"window CPU while playing (% of a core)", &Figures::cpu, "play", "floor", 1},
        {"window CPU played by clicks (%)", &Figures::cpu, "clicks", "floor", 1},
        {"window CPU, pause popup standing (%)", &Figures::cpu, "paused", "floor", 1},
        {"  the same beside playing (%)", &Figures::cpu, "paused", "play", 1},
        {"window CPU idle on the home menu (%)", &Figures::cpu, "home", "floor", 1},
        {"display server CPU meanwhile, playing (%)", &Figures::serverCpu, "play", "floor", 1},
        {"display server CPU meanwhile, clicks (%)", &Figures::serverCpu, "clicks", "floor", 1},
        {"display server CPU meanwhile, home (%)", &Figures::serverCpu, "home", "floor", 1},
        {"exec to first drawn frame (ms)", &Figures::firstFrameMs, "home", "floor", 0},
        {"  less the first scene's black 0.3 s (ms)", &Figures::firstFrameNetMs, "home", "floor", 0},
        {"window resident memory, playing (MiB)", &Figures::residentMiB, "play", "floor", 1},
        {"window resident memory, clicks (MiB)", &Figures::residentMiB, "clicks", "floor", 1},
        {"gift popup: click to its first frame (ms)", &Figures::popupMs, "gift", nullptr, 0},
        {"knife shop: longest still picture (ms)", &Figures::freezeMs, "shop", nullptr, 0},
        {"  resident memory, knife shop open (MiB)", &Figures::residentMiB, "shop", "floor", 1},
        {"switch to a run: longest still picture (ms)", &Figures::freezeMs, "switch", nullptr, 0},
    };
    for (const StandingSheet& sheet : kStandingSheets) rows.push_back({sheet.figure, &Figures::cpu, sheet.kind, "floor", 1});
    std::printf("\n%-42s %9s %9s %9s %9s", "medians", "base", "floor(r)", "game", "ratio");
    if (o.compare) std::printf(" %9s %9s", "before", "ratio");
    std::printf("\n");
    for (const Row& r : rows) {
        const bool floorBase = r.base && std::string(r.base) == "floor";
        // The floor's net first frame is its first frame: it shows nothing black by design.
        auto Figures::*floorField = r.field == &Figures::firstFrameNetMs ? &Figures::firstFrameMs : r.field;
        const auto base = floorBase ? med("floor surface", floorField) : r.base ? med(r.base, r.field) : std::nullopt;
        const auto renderer = floorBase ? med("floor renderer", floorField) : std::nullopt;
        const auto after = med(r.subject, r.field);
        std::printf("%-42s %9s %9s %9s %9s", r.figure, show(base, r.decimals).c_str(), show(renderer, r.decimals).c_str(),
                    show(after, r.decimals).c_str(), ratio(after, base).c_str());
        if (o.compare) {
            const std::string suffix = " before";
            const auto beforeBase = floorBase ? base : r.base ? med(r.base + suffix, r.field) : std::nullopt;
            const auto before = med(r.subject + suffix, r.field);
            std::printf(" %9s %9s", show(before, r.decimals).c_str(), ratio(before, beforeBase).c_str());
        }
        std::printf("\n");
    }
    return 0;
}
