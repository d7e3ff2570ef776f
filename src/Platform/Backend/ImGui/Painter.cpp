/*
 * Keeps the process-wide list of registered painters and implements Canvas's drawing onto an ImGui
 * draw list. A Registration adds an entry under a fresh id and removes it by that id when
 * destroyed, each time rebuilding the flat painters vector that registeredPainters hands out, so
 * pointers taken from that vector hold only until the next registration change. Canvas turns
 * window points into output pixels with origin_ and pixelsPerPoint_, fades every colour by alpha_,
 * and records images and main-queue tasks into vectors that its friend Overlay supplies; with
 * interactive_ false no ImGui item is created and no task is kept.
 */
#include "Platform/Backend/ImGui/Painter.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "Platform/Backend/ImGui/FontBook.h"
#include "Platform/Backend/ImGui/Registry.h"
#include "Platform/Core/TextFit.h"
#include "Platform/Foundation/Dispatch.h"

namespace backend::imgui {

namespace {

// The id lets a Registration find its own entry after other removals have shifted positions.
struct Entry {
    size_t id;
    std::unique_ptr<Painter> painter;
};

struct Registry {
    std::vector<Entry> entries;
    std::vector<const Painter*> painters;  // the entries' painters, in order
    size_t nextId = 1;

    void refresh() {
        painters.clear();
        for (const Entry& e : entries) painters.push_back(e.painter.get());
    }
};

Registry& registry() {
    // Allocated once and never freed, so static registrations may use it from their constructors
    // and destructors in any order.
    static Registry* r = new Registry;  // static registrations outlive every other static
    return *r;
}

constexpr double kShadowDrop = 7;
constexpr double kButtonDepth = 5, kPressShift = 3;
const sk::Color kFocusRing = sk::Color::rgb255(255, 190, 20);
constexpr const char* kButtonFont = "Aachen-Regular";
const sk::Color kDefaultButton = sk::Color::rgb255(86, 186, 70);
const sk::Color kCancelButton = sk::Color::rgb255(122, 136, 158);
const sk::Color kDestructiveButton = sk::Color::rgb255(226, 74, 60);


} // namespace

const std::vector<const Painter*>& registeredPainters() { return registry().painters; }

// Ids start at 1 and only grow, so no two registrations share one.
Registration::Registration(Painter painter) : id_(registry().nextId++) {
    registry().entries.push_back({id_, std::make_unique<Painter>(std::move(painter))});
    registry().refresh();
}

Registration::~Registration() {
    auto& entries = registry().entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [this](const Entry& e) { return e.id == id_; }),
                  entries.end());
    registry().refresh();
}

void scheduleOnMainQueue(std::function<void()> task) { fnd::DispatchQueue::main().async(std::move(task)); }

sk::Rect Canvas::rectOf(const ui::View& v) const {
    sk::Rect b = v.bounds();
    // All four corners are converted to window coordinates, so the box also covers a view that its
    // ancestors' transforms have moved or turned.
    sk::Point c[4] = {v.convertPointToView({b.minX(), b.minY()}, nullptr), v.convertPointToView({b.maxX(), b.minY()}, nullptr),
                      v.convertPointToView({b.minX(), b.maxY()}, nullptr), v.convertPointToView({b.maxX(), b.maxY()}, nullptr)};
    double x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

ImVec2 Canvas::pixels(sk::Point p) const {
    return ImVec2(float(origin_.x + p.x * pixelsPerPoint_), float(origin_.y + p.y * pixelsPerPoint_));
}

ImFont* Canvas::font(const std::string& alias) const { return FontBook::shared().font(alias); }

ImU32 Canvas::color(sk::Color c) const {
    // Each channel is clamped to [0, 1] and rounded to 0–255, e.g. 0.5 gives 128; the alpha
    // channel is also multiplied by the canvas's alpha.
    auto channel = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(double(c.a) * alpha_));
}

void Canvas::fill(sk::Rect r, sk::Color c, double radius) {
    list_->AddRectFilled(pixels(r.origin), pixels({r.maxX(), r.maxY()}), color(c), pixels(radius));
}

void Canvas::dim(sk::Color c) {
    // Climbs to the root view so the dimming covers the whole window, not just the view being
    // painted.
    const ui::View* top = view_;
    while (top->superview()) top = top->superview();
    fill(rectOf(*top), c);
}

void Canvas::board(sk::Rect r) {
    boardFace(r);
    boardEdge(r);
}

void Canvas::boardFace(sk::Rect r) {
    // The shadow is a black copy at 35% alpha, moved down kShadowDrop (7) points and drawn first,
    // so only its lower strip shows below the face.
    fill({r.minX(), r.minY() + kShadowDrop, r.width(), r.height()}, sk::Color::black().withAlpha(0.35f), kBoardRadius);
    fill(r, kBoardFace, kBoardRadius);
}

void Canvas::boardEdge(sk::Rect r) {
    list_->AddRect(pixels(r.origin), pixels({r.maxX(), r.maxY()}), color(kBoardEdge), pixels(kBoardRadius), 0,
                   pixels(kBoardEdgeWidth));
}

void Canvas::image(const fnd::Image& image, sk::Rect r) {
    // Nothing is drawn for an image without pixels, an empty rectangle, a canvas without an image
    // list, or pixel data shorter than width × height × 4 bytes, e.g. 400 bytes for 10 × 10.
    if (image.empty() || r.isEmpty() || !images_ ||
        image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        return;
    // The image's address becomes the command's texture id; it is recorded so the frame can find a
    // texture for it, and it must outlive the frame.
    images_->push_back(&image);
    list_->AddImage(const_cast<fnd::Image*>(&image), pixels(r.origin), pixels({r.maxX(), r.maxY()}), ImVec2(0, 0),
                    ImVec2(1, 1), color(sk::Color::white()));
}

sk::Size Canvas::measureText(const std::string& text, const TextStyle& style, double wrapWidth) const {
    return measureLines(style.font, style.size, text, wrapWidth);
}

void Canvas::text(const std::string& text, sk::Rect box, const TextStyle& style, double wrapWidth) {
    if (text.empty()) return;
    ImFont* f = font(style.font);
    // A negative wrapWidth wraps at the box's width; zero is passed through and breaks lines only
    // at line breaks.
    auto lines = wrapLines(f, float(style.size), text, float(wrapWidth < 0 ? box.width() : wrapWidth));
    const double lineHeight = style.size * kLineSpacing;
    double top = box.minY();
    // Vertical centring places the whole block of lines around the box's middle; each glyph line
    // then sits (lineHeight − size) / 2 down inside its line.
    if (style.centreVertically) top = box.midY() - lineHeight * double(lines.size()) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        double x = box.minX();
        if (style.alignment == ui::TextAlignment::Center) x = box.midX() - lines[i].width / 2;
        if (style.alignment == ui::TextAlignment::Right) x = box.maxX() - lines[i].width;
        sk::Point at(x, top + lineHeight * double(i) + (lineHeight - style.size) / 2);
        if (style.shadow.a > 0)
            list_->AddText(f, pixels(style.size), pixels(at + sk::Point(0, 1.5)), color(style.shadow), lines[i].begin,
                           lines[i].end);
        list_->AddText(f, pixels(style.size), pixels(at), color(style.color), lines[i].begin, lines[i].end);
    }
}

void Canvas::textLine(const std::string& text, sk::Rect box, const TextStyle& style) {
    // Candidate lines are measured unwrapped (wrap width 0), so the test is a plain width check
    // against the box.
    const std::string shown = sk::truncatedToFit(text, "...", [&](std::string_view line) {
        return measureText(std::string(line), style, 0).width <= box.width();
    });
    TextStyle line = style;
    line.centreVertically = true;
    this->text(shown, box, line, 0);
}

void Canvas::withFont(const std::string& alias, double size, const std::function<void()>& widgets) {
    ImFont* f = font(alias);
    ImGui::PushFont(f);
    // The font is rasterised at f->FontSize; the scale makes the widgets come out at `size` points
    // in output pixels, and it is reset so later widgets in the window are unscaled.
    ImGui::SetWindowFontScale(pixels(size) / f->FontSize);
    widgets();
    ImGui::SetWindowFontScale(1);
    ImGui::PopFont();
}

bool Canvas::button(const std::string& title, sk::Rect b, ButtonStyle style, const ButtonOptions& state) {
    bool pressed = false, tapped = false;
    // Screenshots create no ImGui item, so there `pressed` and `tapped` stay false.
    if (interactive_) {
        ImGui::SetCursorScreenPos(pixels(b.origin));
        // The ID scope is the id pointer when given, else the title; two buttons with the same
        // title and no id share an ImGui ID.
        if (state.id) ImGui::PushID(state.id);
        else ImGui::PushID(title.c_str());
        // The hit area is the button's height plus its depth, so a tap on the visible lower edge
        // counts.
        tapped = ImGui::InvisibleButton("button", ImVec2(pixels(b.width()), pixels(b.height() + kButtonDepth)));
        // Drawn as pressed only while held with the pointer still over it.
        pressed = ImGui::IsItemActive() && ImGui::IsItemHovered();
        ImGui::PopID();
    }
    const sk::Color face = style == ButtonStyle::Cancel        ? kCancelButton
                           : style == ButtonStyle::Destructive ? kDestructiveButton
                                                               : kDefaultButton;
    const double saved = alpha_;
    // A disabled button is drawn at 45% of the current alpha; the saved alpha is restored before
    // returning.
    if (!state.enabled) alpha_ *= 0.45;
    if (state.focused) {
        // The focus ring reaches 4 points past every side, including the depth, with a radius of
        // half its height to stay a pill.
        sk::Rect ring{b.minX() - 4, b.minY() - 4, b.width() + 8, b.height() + kButtonDepth + 8};
        fill(ring, kFocusRing, ring.height() / 2);
    }
    const double radius = b.height() / 2;
    // The darker base sits kButtonDepth (5) points below; a press moves the face down kPressShift
    // (3), leaving 2 points of base showing.
    fill({b.minX(), b.minY() + kButtonDepth, b.width(), b.height()}, darker(face, 0.35f), radius);
    if (pressed) b.origin.y += kPressShift;
    fill(b, pressed ? darker(face, 0.12f) : face, radius);
    // The highlight is inset 6 points on each side and 4 from the top, covering 42% of the face's
    // height.
    fill({b.minX() + 6, b.minY() + 4, b.width() - 12, b.height() * 0.42}, lighter(face, 0.35f).withAlpha(0.55f),
         radius * 0.8);
    TextStyle label{kButtonFont, state.titleSize, sk::Color::white(), ui::TextAlignment::Center, true, darker(face, 0.5f)};
    text(title, b, label, 0);
    alpha_ = saved;
    // A disabled button still takes the click in ImGui but never reports a tap.
    return tapped && state.enabled;
}

void Canvas::onMainQueue(std::function<void()> task) {
    // Tasks are dropped while not interactive or when no task list was supplied.
    if (interactive_ && tasks_) tasks_->push_back(std::move(task));
}

} // namespace backend::imgui

