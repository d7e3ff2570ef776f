// Commands that show the driver's view in a real window (a display is needed: DISPLAY, or a
// virtual one under xvfb-run), drawn by the game's own window renderer, for soaks of the
// window's memory and frame times:
//   window open|close              opens the window (the device's screen, placed as the game's)
//                                  and draws the view in it; closing goes back to drawing nothing
//   window frame                   draws the current frame: one "frame" event with its time (ms),
//                                  what its images cost, whether it was held (drawn, not shown,
//                                  while a newly presented scene misses an image), "drew": false
//                                  when it was like the last and nothing was drawn, and the
//                                  pixels drawn ("drawnPixels")
//   window time COMMAND...         runs a driver command, then draws frames at 60 a second (the
//                                  game not stepped) until one is shown: one "timed" event with the
//                                  wall time, the process's and the main thread's CPU time (ms)
//                                  from before the command to the frame shown, and the frames held
//                                  (with the images they missed)
//   window advance SECONDS         steps the game SECONDS, each frame drawn, at 60 frames a second
//   window capture FILE            writes the window's pixels as last shown to a PNG (CPU drawer)
//   window settle [SECONDS]        steps the game and draws frames at 60 a second until one is
//                                  shown complete, no scene switch under way and no image being
//                                  decoded, SECONDS at most (default 10): one "settled" event
//                                  (settled, frames, seconds)
//   window frames N [unpaced]      steps the game and draws N frames, at 60 a second unless
//                                  unpaced: one "frames" event as autoplay's below
//   window clickplay SECONDS [unpaced]
//                                  plays SECONDS as a player clicking through without looking
//                                  (ClickPlayer: a click every 0.4 s, Return every 2 s: runs
//                                  played, lost, continued by videos watched to their end),
//                                  each frame drawn in the window, at 60 frames a second unless
//                                  unpaced: one "clickplay" event (clicks, returns, popups,
//                                  runsLost, videos), then a "frames" event as autoplay's below
//   window autoplay SECONDS [LEVELS] [unpaced]
//                                  `autoplay`, each frame drawn in the window, at 60 frames a
//                                  second unless unpaced; one "slowFrame" event for each frame
//                                  over 25 ms (what its step and its drawing took, its images'
//                                  uploads, waits and misses), then the "autoplay" event and a
//                                  "frames" event (count, slowest, over 25 ms, held, drawn: those
//                                  that drew anything, the others being like the last, and
//                                  missing: those that left an image out, with the first few
//                                  images' names; the longest freeze: the longest wall time in
//                                  which the window showed no new frame)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

#include "Autoplayer.h"
#include "ClickPlayer.h"
#include "CommandTable.h"
#include "Host.h"
#include "Keys.h"
#include "Output.h"
#include "Platform/Backend/Sdl/SdlPlatform.h"
#include "Platform/Backend/Sdl/SdlWindowRenderer.h"
#include "Platform/Core/Backend.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/SpriteKit/Texture.h"
#include "Scene/ZMGameScene.h"

namespace drive {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSlowFrame = 0.025;  // seconds
// One frame of the game's clock (1/60 s).
const Clock::duration kFrame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sk::View::kStep));

std::unique_ptr<backend::sdl::SdlPlatform>& window() {
    static std::unique_ptr<backend::sdl::SdlPlatform> platform;
    return platform;
}

backend::sdl::SdlPlatform& openWindow() {
    if (!window()) throw CommandError("no window is open (use 'window open')");
    return *window();
}

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + t.tv_nsec * 1e-9;
}

double ms(double seconds) { return seconds * 1000; }

// What the last frame's images cost, as event fields.
void addTextureFields(fnd::Dictionary& fields, const backend::sdl::SdlWindowRenderer::FrameStats& frame) {
    fields["uploads"] = frame.textures.uploads;
    fields["uploadBytes"] = int64_t(frame.textures.uploadBytes);
    fields["uploadMs"] = ms(frame.textures.uploadSeconds);
    fields["waitMs"] = ms(frame.textures.waitSeconds);
    fields["missing"] = frame.textures.missing;
    auto names = [](const std::vector<std::string>& list) {
        fnd::Array out;
        for (const auto& name : list) out.push_back(name);
        return out;
    };
    if (!frame.textures.missingNames.empty()) fields["missingImages"] = names(frame.textures.missingNames);
    if (!frame.textures.waitedNames.empty()) fields["waitedImages"] = names(frame.textures.waitedNames);
    if (frame.held) fields["held"] = true;
    if (!frame.drew) fields["drew"] = false;
    fields["drawnPixels"] = frame.drawnPixels;
}

// Draws the current frame; true when it was shown (not held).
bool drawFrame(Host& host) {
    auto& platform = openWindow();
    platform.pumpEvents();
    host.view().render();
    return !platform.windowRenderer()->lastFrame().held;
}

void captureWindow(const std::string& file) {
    auto& platform = openWindow();
    if (platform.windowRenderer()->drawer() != backend::sdl::WindowDrawer::Cpu)
        throw CommandError("'window capture' reads the window's pixels, which only the CPU drawer keeps");
    SDL_Surface* surface = SDL_GetWindowSurface(platform.window());
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!rgba) throw CommandError(std::string("cannot read the window: ") + SDL_GetError());
    fnd::Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        image.rgba.insert(image.rgba.end(), row, row + size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    if (!image.writePNG(file)) throw CommandError("cannot write '" + file + "'");
}

// What frames drawn in the window did, for a "frames" event.
struct FrameTally {
    int64_t frames = 0, slow = 0, held = 0, drawn = 0, missing = 0;
    double slowest = 0, drawing = 0;
    // The longest wall time in which the window showed no new frame (held frames or slow ones),
    // from the tally's start to its end.
    double longestFreeze = 0;
    Clock::time_point lastShown = Clock::now();
    std::vector<std::string> missingImages;

    // The window's last frame, which took `total` seconds with the game's step.
    void add(const backend::sdl::SdlWindowRenderer::FrameStats& stats, double total) {
        ++frames;
        drawing += stats.seconds;
        if (!stats.held) frameShown();
        if (stats.held) ++held;
        if (stats.drew) ++drawn;
        if (stats.textures.missing > 0) ++missing;
        for (const auto& name : stats.textures.missingNames)
            if (missingImages.size() < 8 && std::find(missingImages.begin(), missingImages.end(), name) == missingImages.end())
                missingImages.push_back(name);
        slowest = std::max(slowest, total);
        if (total > kSlowFrame) ++slow;
    }
    void frameShown() {
        const auto now = Clock::now();
        longestFreeze = std::max(longestFreeze, std::chrono::duration<double>(now - lastShown).count());
        lastShown = now;
    }
    // Ends the tally: frames held to its end freeze the picture too.
    void print(const backend::sdl::SdlWindowRenderer& renderer) const {
        const double frozenAtEnd = std::chrono::duration<double>(Clock::now() - lastShown).count();
        fnd::Dictionary fields{{"count", frames},
                               {"slowestMs", ms(slowest)},
                               {"longestFreezeMs", ms(std::max(longestFreeze, frozenAtEnd))},
                               {"meanDrawMs", frames ? ms(drawing / double(frames)) : 0.0},
                               {"over25ms", slow},
                               {"held", held},
                               {"drawn", drawn},
                               {"missing", missing},
                               {"rendererTextureBytes", int64_t(renderer.textureBytes())},
                               {"decodedBytes", int64_t(sk::TextureSource::residentBytes())}};
        if (!missingImages.empty()) fields["missingImages"] = fnd::Array(missingImages.begin(), missingImages.end());
        printEvent("frames", std::move(fields));
    }
};

// Waits until the next frame's time at 60 frames a second (`next`, moved on), or not at all
// when behind.
void pace(Clock::time_point& next) {
    const auto now = Clock::now();
    if (next < now) next = now;
    std::this_thread::sleep_until(next);
    next += kFrame;
}

// Steps the game one frame and draws it; what the window made of it.
const backend::sdl::SdlWindowRenderer::FrameStats& playFrame(Host& host) {
    auto& platform = openWindow();
    platform.pumpEvents();
    host.view().step();
    host.view().render();
    return platform.windowRenderer()->lastFrame();
}

// Steps the game and draws `count` frames, at 60 a second when paced; `beforeFrame`, when
// given, runs before each frame is stepped.
FrameTally playFrames(Host& host, int64_t count, bool paced, const std::function<void()>& beforeFrame = {}) {
    FrameTally tally;
    auto next = Clock::now() + kFrame;
    for (int64_t i = 0; i < count; ++i) {
        const auto start = Clock::now();
        if (beforeFrame) beforeFrame();
        const auto& stats = playFrame(host);
        tally.add(stats, std::chrono::duration<double>(Clock::now() - start).count());
        if (paced) pace(next);
    }
    return tally;
}

int64_t framesIn(double seconds) { return std::llround(seconds / sk::View::kStep); }

// A mouse button event of the window at a view point (as SDL reports it, window coordinates).
SDL_Event mouseButton(Host& host, sk::Point viewPoint, bool down) {
    int w = 0, h = 0;
    SDL_GetWindowSize(openWindow().window(), &w, &h);
    const sk::Size size = host.view().size();
    const SDL_Rect fit = backend::sdl::fitRect(size, w, h);
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = fit.x + int(std::lround(viewPoint.x * fit.w / size.width));
    event.button.y = fit.y + int(std::lround(viewPoint.y * fit.h / size.height));
    return event;
}

void clickplayInWindow(Host& host, double seconds, bool paced) {
    ClickPlayer player;
    player.onMouse = [&host](sk::Point viewPoint, bool down) {
        openWindow().windowRenderer()->overlayInput().push(mouseButton(host, viewPoint, down));
    };
    player.pressKey = [&host](const std::string& key) { pressKey(host, key); };
    const FrameTally tally = playFrames(host, framesIn(seconds), paced, [&] { player.beforeFrame(host.view()); });
    const auto& played = player.result();
    printEvent("clickplay", {{"clicks", played.clicks},
                             {"returns", played.returns},
                             {"popups", played.popups},
                             {"runsLost", played.runsLost},
                             {"videos", played.videos}});
    tally.print(*openWindow().windowRenderer());
}

void settleInWindow(Host& host, double seconds) {
    const auto start = Clock::now();
    auto next = start + kFrame;
    int64_t frames = 0;
    bool settled = false;
    while (!settled && std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        const auto& stats = playFrame(host);
        ++frames;
        settled = !stats.held && stats.textures.missing == 0 && !host.view().isTransitioning() &&
                  fnd::DispatchQueue::global().waitUntilIdle(0);
        if (!settled) pace(next);
    }
    printEvent("settled", {{"settled", settled},
                           {"frames", frames},
                           {"seconds", std::chrono::duration<double>(Clock::now() - start).count()}});
}

void autoplayInWindow(Host& host, const Command& c) {
    if (c.args.size() < 2 || c.args.size() > 4) throw CommandError("'window autoplay' takes SECONDS [LEVELS] [unpaced]");
    auto& platform = openWindow();
    const double seconds = c.number(1);
    if (seconds < 0 || seconds > 86400) throw CommandError("'window autoplay' takes 0 to 86400 seconds");
    bool paced = true;
    int levels = 0;
    for (size_t i = 2; i < c.args.size(); ++i) {
        if (c.text(i) == "unpaced") paced = false;
        else levels = int(c.number(i));
    }
    auto scene = ZMGameScene::current();
    if (!scene) throw CommandError("no run is being played (use 'run')");
    if (auto why = Autoplayer::whyNotPlayable(*scene); !why.empty()) throw CommandError(why);

    FrameTally tally;
    auto stepStart = Clock::now();
    auto next = stepStart + kFrame;
    Autoplayer player;
    auto result = player.play(host.view(), seconds, levels, [&] {
        const auto drawStart = Clock::now();
        platform.pumpEvents();
        host.view().render();
        const auto drawEnd = Clock::now();
        const double step = std::chrono::duration<double>(drawStart - stepStart).count();
        const double total = std::chrono::duration<double>(drawEnd - stepStart).count();
        tally.add(platform.windowRenderer()->lastFrame(), total);
        if (total > kSlowFrame) {
            const auto& stats = platform.windowRenderer()->lastFrame();
            fnd::Dictionary fields;
            fields["frame"] = int64_t(host.view().frameCount());
            fields["ms"] = ms(total);
            fields["stepMs"] = ms(step);
            fields["drawMs"] = ms(stats.seconds);
            addTextureFields(fields, stats);
            printEvent("slowFrame", std::move(fields));
        }
        if (paced) pace(next);
        stepStart = Clock::now();
    });
    fnd::Dictionary played;
    played["taps"] = result.taps;
    played["levelsCompleted"] = result.levelsCompleted;
    played["gameOver"] = result.gameOver;
    played["seconds"] = result.seconds;
    printEvent("autoplay", std::move(played));
    tally.print(*platform.windowRenderer());
}

Registration windowCommand("window",
                           "open|close|frame|advance SECONDS|settle [SECONDS]|frames N [unpaced]|capture FILE|time COMMAND...|"
                           "autoplay SECONDS [LEVELS] [unpaced]|clickplay SECONDS [unpaced]",
                           [](Host& host, const Command& c) {
    if (c.args.empty()) throw CommandError("'window' takes open, close, frame, advance, settle, frames, capture, time, autoplay or clickplay");
    const std::string& what = c.text(0);
    if (what == "open") {
        c.expectCount(1);
        if (window()) return;
        auto device = sk::DevicePreset::named(host.options().device).value_or(sk::DevicePreset::phone());
        auto platform = backend::sdl::SdlPlatform::open(device, "zmknife-drive");
        if (!platform) throw CommandError("cannot open a window");
        host.view().setRenderer(platform->windowRenderer());
        window() = std::move(platform);
        fnd::UserDefaults::setFrameWritesInBackground(true);  // real time: frames never wait on the disk
        host.atShutdown([&host] {
            if (!window()) return;
            host.view().setRenderer(nullptr);
            window().reset();
        });
    } else if (what == "close") {
        c.expectCount(1);
        if (!window()) return;
        // Back to the renderer the driver starts with.
        host.view().setRenderer(sk::Backend::current().makeSoftwareRenderer());
        window().reset();
        fnd::UserDefaults::setFrameWritesInBackground(false);
    } else if (what == "frame") {
        c.expectCount(1);
        drawFrame(host);
        fnd::Dictionary fields;
        const auto& stats = openWindow().windowRenderer()->lastFrame();
        fields["ms"] = ms(stats.seconds);
        addTextureFields(fields, stats);
        printEvent("frame", std::move(fields));
    } else if (what == "time") {
        openWindow();
        auto inner = parseLine(c.rest.substr(std::min(c.rest.size(), what.size())), c.line);
        auto entry = CommandTable::find(inner.name);
        if (!entry) throw CommandError("'window time' needs a command to run");
        const auto wall = Clock::now();
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), mainCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        entry->handler(host, inner);
        // A held frame is drawn again at the next tick, as the frame loop would (the window holds
        // a quarter of a second at most; a second here).
        int64_t heldFrames = 0;
        fnd::Array heldFor;  // the images the held frames missed
        for (auto next = Clock::now() + kFrame; !drawFrame(host) && heldFrames < 60; next += kFrame) {
            ++heldFrames;
            for (const auto& name : openWindow().windowRenderer()->lastFrame().textures.missingNames)
                if (std::find(heldFor.begin(), heldFor.end(), fnd::Value(name)) == heldFor.end()) heldFor.push_back(name);
            std::this_thread::sleep_until(next);
        }
        fnd::Dictionary fields;
        fields["heldFrames"] = heldFrames;
        if (!heldFor.empty()) fields["heldFor"] = std::move(heldFor);
        fields["wallMs"] = ms(std::chrono::duration<double>(Clock::now() - wall).count());
        fields["cpuMs"] = ms(cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu);
        fields["mainCpuMs"] = ms(cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainCpu);
        fields["frameMs"] = ms(openWindow().windowRenderer()->lastFrame().seconds);
        addTextureFields(fields, openWindow().windowRenderer()->lastFrame());
        printEvent("timed", std::move(fields));
    } else if (what == "advance") {
        c.expectCount(2);
        const double seconds = c.number(1);
        if (!(seconds >= 0 && seconds <= 3600)) throw CommandError("'window advance' takes 0 to 3600 seconds");
        playFrames(host, framesIn(seconds), true);
    } else if (what == "settle") {
        if (c.args.size() > 2) throw CommandError("'window settle' takes [SECONDS]");
        const double seconds = c.args.size() == 2 ? c.number(1) : 10;
        if (!(seconds > 0 && seconds <= 600)) throw CommandError("'window settle' takes up to 600 seconds");
        settleInWindow(host, seconds);
    } else if (what == "frames") {
        if (c.args.size() < 2 || c.args.size() > 3 || (c.args.size() == 3 && c.text(2) != "unpaced"))
            throw CommandError("'window frames' takes N [unpaced]");
        const double count = c.number(1);
        if (!(count >= 0 && count <= 1e6) || count != std::floor(count)) throw CommandError("'window frames' takes 0 to 1000000 frames");
        playFrames(host, int64_t(count), c.args.size() == 2).print(*openWindow().windowRenderer());
    } else if (what == "clickplay") {
        if (c.args.size() < 2 || c.args.size() > 3 || (c.args.size() == 3 && c.text(2) != "unpaced"))
            throw CommandError("'window clickplay' takes SECONDS [unpaced]");
        const double seconds = c.number(1);
        if (seconds < 0 || seconds > 86400) throw CommandError("'window clickplay' takes 0 to 86400 seconds");
        clickplayInWindow(host, seconds, c.args.size() == 2);
    } else if (what == "capture") {
        c.expectCount(2);
        captureWindow(c.text(1));
    } else if (what == "autoplay") {
        autoplayInWindow(host, c);
    } else {
        throw CommandError("'window' takes open, close, frame, advance, settle, frames, capture, time, autoplay or clickplay, not '" +
                           what + "'");
    }
});

} // namespace
} // namespace drive
