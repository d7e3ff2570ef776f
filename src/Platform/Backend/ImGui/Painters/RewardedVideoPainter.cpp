// The rewarded video's full-screen panel: a black screen with the video's picture in the
// middle (moving stripes while it plays), the countdown and its bar under it, and the close
// button at the top right once the reward is earned. Taps reach the panel's view; every key
// goes to the panel (Escape, Enter, Space, A or B close it once the reward is earned).
#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/Services/RewardedVideo.h"
#include "Platform/Services/RewardedVideoViewController.h"

namespace backend::imgui {
namespace {

using svc::RewardedVideo;
using svc::RewardedVideoViewController;

const sk::Color kScreenTop = sk::Color::rgb255(40, 70, 120);
const sk::Color kScreenBottom = sk::Color::rgb255(18, 30, 60);
const sk::Color kStripe = sk::Color::white().withAlpha(0.07f);
const sk::Color kBarBack = sk::Color::white().withAlpha(0.2f);
const sk::Color kBarFill = sk::Color::rgb255(255, 190, 20);

// A white disc holding a right-pointing triangle in the screen's dark blue; the triangle reaches
// 0.45 of the radius, and its flat side sits 0.6 of that left of centre.
void playGlyph(Canvas& canvas, sk::Point centre, double radius) {
    ImDrawList& list = canvas.drawList();
    list.AddCircleFilled(canvas.pixels(centre), canvas.pixels(radius), canvas.color(sk::Color::white().withAlpha(0.85f)), 48);
    const double r = radius * 0.45;
    list.AddTriangleFilled(canvas.pixels({centre.x - r * 0.6, centre.y - r}), canvas.pixels({centre.x - r * 0.6, centre.y + r}),
                           canvas.pixels({centre.x + r, centre.y}), canvas.color(kScreenBottom));
}

void closeGlyph(Canvas& canvas, sk::Rect r) {
    ImDrawList& list = canvas.drawList();
    const sk::Point c(r.midX(), r.midY());
    const double radius = r.width() / 2;
    list.AddCircleFilled(canvas.pixels(c), canvas.pixels(radius), canvas.color(sk::Color::black().withAlpha(0.6f)), 40);
    list.AddCircle(canvas.pixels(c), canvas.pixels(radius - 1), canvas.color(sk::Color::white()), 40, canvas.pixels(2.5));
    // Each arm of the cross reaches 0.38 of the radius from the centre along a diagonal, well
    // inside the ring drawn 1 point in from the edge.
    const double k = radius * 0.38;
    const ImU32 ink = canvas.color(sk::Color::white());
    list.AddLine(canvas.pixels({c.x - k, c.y - k}), canvas.pixels({c.x + k, c.y + k}), ink, canvas.pixels(3.5));
    list.AddLine(canvas.pixels({c.x + k, c.y - k}), canvas.pixels({c.x - k, c.y + k}), ink, canvas.pixels(3.5));
}

void paint(RewardedVideoViewController& panel, Canvas& canvas) {
    const sk::Rect screen = canvas.viewRect();
    canvas.fill(screen, sk::Color::black());
    const RewardedVideo& video = RewardedVideo::shared();

    // The picture: 16:9, as wide as the screen allows.
    const double width = std::min(screen.width() - 24, (screen.height() - 220) * 16 / 9);
    const double height = width * 9 / 16;
    const sk::Rect picture{screen.midX() - width / 2, screen.midY() - height / 2 - 30, width, height};
    ImDrawList& list = canvas.drawList();
    list.AddRectFilledMultiColor(canvas.pixels(picture.origin), canvas.pixels({picture.maxX(), picture.maxY()}),
                                 canvas.color(kScreenTop), canvas.color(kScreenTop), canvas.color(kScreenBottom),
                                 canvas.color(kScreenBottom));
    // The stripes slide 40 points a second and wrap every 60 points, the stripe spacing, so the
    // pattern moves without a jump; a canvas that isn't interactive draws them still.
    const double shift = canvas.interactive() ? std::fmod(ImGui::GetTime() * 40, 60) : 0;
    list.PushClipRect(canvas.pixels(picture.origin), canvas.pixels({picture.maxX(), picture.maxY()}), true);
    // Each stripe leans right by the picture's height, so starting one height left of the picture
    // covers its lower-left corner; the clip rect trims whatever falls outside.
    for (double x = picture.minX() - picture.height() + shift; x < picture.maxX(); x += 60)
        list.AddQuadFilled(canvas.pixels({x, picture.maxY()}), canvas.pixels({x + 24, picture.maxY()}),
                           canvas.pixels({x + 24 + picture.height(), picture.minY()}),
                           canvas.pixels({x + picture.height(), picture.minY()}), canvas.color(kStripe));
    list.PopClipRect();
    playGlyph(canvas, {picture.midX(), picture.midY()}, std::min(44.0, height / 4));
    canvas.text("Sponsored video", {picture.minX(), picture.minY() + 12, picture.width(), 30},
                {"HelveticaNeue", 17, sk::Color::white().withAlpha(0.8f)});

    // The countdown and its bar.
    const int left = panel.secondsLeft();
    const bool earned = video.rewardEarned();
    // A negative secondsLeft is shown as 0.
    const std::string status = earned ? "Reward earned!" : "Reward in " + std::to_string(std::max(left, 0)) + " s";
    canvas.text(status, {screen.minX(), picture.maxY() + 24, screen.width(), 40},
                {"Aachen-Regular", 28, earned ? kBarFill : sk::Color::white()});
    const double total = RewardedVideo::kVideoSeconds;
    // Example: with a total of 30 s and 12 s left the bar is (30 − 12) / 30 = 0.6 full; once the
    // reward is earned it is full whatever the countdown says.
    const double done = earned ? 1 : std::clamp((total - left) / total, 0.0, 1.0);
    const sk::Rect bar{picture.minX(), picture.maxY() + 78, picture.width(), 8};
    canvas.fill(bar, kBarBack, 4);
    // At zero nothing is filled, so no zero-width rounded shape is drawn over the track.
    if (done > 0) canvas.fill({bar.minX(), bar.minY(), bar.width() * done, bar.height()}, kBarFill, 4);

    if (panel.closeButtonVisible()) {
        const sk::Rect frame = panel.closeButtonFrame();
        // closeButtonFrame is relative to the panel's view, so it is moved by the screen's origin
        // before drawing.
        closeGlyph(canvas, {screen.minX() + frame.minX(), screen.minY() + frame.minY(), frame.width(), frame.height()});
    }
}

bool key(RewardedVideoViewController& panel, const sk::KeyEvent& key) {
    // Only the first press of a key is passed on, not its repeats or its release, and handleKey
    // runs on the main queue; returning true keeps every key from reaching the game.
    if (key.down && !key.repeat)
        onMainQueue(panel, [name = key.name](RewardedVideoViewController& p) { p.handleKey(name); });
    return true;
}

const Registration registration(controllerPainter<RewardedVideoViewController>(paint, key));

} // namespace
} // namespace backend::imgui
