// Draws the application's own views over the game with Dear ImGui: coloured views (the dimming
// under presented controllers), labels (the waiting overlay) and alerts, in the window each
// frame and in screenshots. The window's input reaches ImGui through the event observer; alert
// buttons tapped there run on the main queue, outside drawing.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Backend/OverlayHook.h"
#include "Platform/Backend/Sdl/ImGuiInput.h"
#include "Platform/Backend/Sdl/ImGuiLook.h"
#include "Platform/Backend/Sdl/ImGuiRenderer.h"
#include "Platform/Backend/Sdl/SheetPainter.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/SpriteKit/FontRegistry.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/Overlay.h"
#include "Platform/UIKit/ScrollView.h"
#include "Platform/UIKit/SpriteView.h"
#include "Platform/UIKit/TextMetrics.h"

namespace {

using sk::backend::OverlayFrame;

// Fonts loaded from files have this FontSize, so wrapLines measures 24-point text with a scale of
// 24 / 48 = 0.5.
constexpr float kRasterPixels = 48;  // glyphs are rasterised at this size and scaled
// A line is size × 1.15 points tall, so three lines of 20-point text measure 69 points in
// measureText.
constexpr double kLineSpacing = 1.15;

// The fonts of the font table, in one atlas shared by every ImGui context.
class FontBook {
public:
    FontBook() : atlas_(new ImFontAtlas) {}

    // Builds on first use, so a context created before any font is requested still gets a built
    // atlas.
    ImFontAtlas& atlas() {
        if (!atlas_->IsBuilt()) build();
        return *atlas_;
    }
    // Rises by one on each rebuild. Window frames pass it with the atlas when they get their font
    // texture.
    int generation() const { return generation_; }

    // Returns the cached font for an alias, or loads it on first request and rebuilds the whole
    // atlas at once. A rebuild changes the atlas, so new aliases must be requested before
    // ImGui::NewFrame, as loadFonts does. An alias whose file is missing or fails to load gets
    // ImGui's default font, and that font is cached under the alias, so the load is tried only
    // once.
    ImFont* font(const std::string& alias) {
        auto it = fonts_.find(alias);
        if (it != fonts_.end()) return it->second;
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        // Latin with Vietnamese, dashes, quotes, the ellipsis and stars; glyphs the font lacks
        // come from the fallback font.
        static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x01A0, 0x01B0, 0x1EA0, 0x1EF9,
                                          0x2013, 0x2026, 0x2605, 0x2606, 0};
        config.GlyphRanges = kRanges;
        ImFont* font = nullptr;
        std::string path = sk::FontRegistry::shared().fontPath(alias);
        if (!path.empty()) font = atlas_->AddFontFromFileTTF(path.c_str(), kRasterPixels, &config);
        std::string fallback = sk::FontRegistry::shared().fallbackPath();
        // Merging needs a primary font to merge into. Skipping a fallback that is the same file
        // keeps its glyphs from being added twice.
        if (font && !fallback.empty() && fallback != path) {
            ImFontConfig merge = config;
            merge.MergeMode = true;
            atlas_->AddFontFromFileTTF(fallback.c_str(), kRasterPixels, &merge);
        }
        if (!font) font = atlas_->AddFontDefault();
        fonts_[alias] = font;
        // Each new alias costs a full rebuild, which is why fonts are gathered before the frame
        // rather than during drawing.
        build();
        return font;
    }

private:
    void build() {
        // Drops the old pixel data so that Build rasterises the fonts added since the last build.
        atlas_->ClearTexData();
        atlas_->Build();
        atlas_->SetTexID(sk::backend::kImGuiFontTextureId);  // building clears it
        ++generation_;
    }
    ImFontAtlas* atlas_;  // lives as long as the process, like the contexts that share it
    std::map<std::string, ImFont*> fonts_;
    int generation_ = 0;
};

// Created on first use and never destroyed, so every ImGui context can share its atlas until the
// process ends.
FontBook& fonts() {
    static FontBook* book = new FontBook;
    return *book;
}

// begin and end point into the string given to wrapLines, so a Line is only usable while that
// string lives unchanged.
struct Line {
    const char* begin;
    const char* end;
    float width;  // at the size the lines were made for
};

// Lines of a text at a size, broken at word boundaries to wrapWidth (0: only at line breaks).
std::vector<Line> wrapLines(ImFont* font, float size, const std::string& text, float wrapWidth) {
    // Each paragraph between '\n' characters yields at least one line, even when it is empty. The
    // outer loop runs while p <= end, so "a\n" gives two lines: "a" and an empty one.
    std::vector<Line> lines;
    // CalcWordWrapPositionA takes a scale relative to the font's own size, while CalcTextSizeA
    // below takes the absolute size. Both describe the same text at `size`.
    const float scale = size / font->FontSize;
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p <= end) {
        const char* paraEnd = std::find(p, end, '\n');
        const char* s = p;
        do {
            const char* e = paraEnd;
            if (wrapWidth > 0) {
                e = font->CalcWordWrapPositionA(scale, s, paraEnd, wrapWidth);
                // When the wrap position does not move forward, for example when the first
                // character is already wider than wrapWidth, one whole UTF-8 character is taken:
                // the lead byte plus any 10xxxxxx continuation bytes. The loop therefore always
                // advances and never splits a character.
                if (e <= s && s < paraEnd) {  // a single wide character still takes a line
                    e = s + 1;
                    while (e < paraEnd && (static_cast<unsigned char>(*e) & 0xC0) == 0x80) ++e;
                }
            }
            // Trailing spaces, tabs and carriage returns are kept out of the line and its width,
            // so centred or right-aligned lines are not shifted by invisible space.
            const char* trimmed = e;
            while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\t' || trimmed[-1] == '\r')) --trimmed;
            float w = font->CalcTextSizeA(size, FLT_MAX, 0, s, trimmed).x;
            lines.push_back({s, trimmed, w});
            // The next line starts after the break point, with leading whitespace skipped.
            s = e;
            while (s < paraEnd && (*s == ' ' || *s == '\t' || *s == '\r')) ++s;
        } while (s < paraEnd);
        // On the last paragraph paraEnd equals end, so p becomes end + 1 and the outer loop stops.
        p = paraEnd + 1;
    }
    return lines;
}

using namespace sk::backend::look;

// A view's rectangle in window points (the bounding box of its corners).
sk::Rect rectInWindow(const ui::View& v) {
    // All four corners are converted, so a view under a rotated or flipped transform still gets
    // the axis-aligned box that encloses it.
    sk::Rect b = v.bounds();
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

// Non-null only when the view's viewController() is an AlertController.
ui::AlertController* alertOf(const ui::View& v) { return dynamic_cast<ui::AlertController*>(v.viewController()); }

// Whether the view or a descendant draws something.
bool draws(const ui::View& v) {
    // Follows the same cases drawTree paints: a hidden view or one with zero alpha hides its whole
    // subtree. Backgrounds of SpriteView and ScrollView do not count. paint skips the frame when
    // this returns false.
    if (v.hidden || v.alpha <= 0) return false;
    if (alertOf(v) || dynamic_cast<const ui::Label*>(&v) || sk::backend::SheetPainter::draws(v)) return true;
    if (v.backgroundColor.a > 0 && !dynamic_cast<const ui::SpriteView*>(&v) && !dynamic_cast<const ui::ScrollView*>(&v))
        return true;
    for (const auto& sub : v.subviews())
        if (draws(*sub)) return true;
    return false;
}

// Loads every font the tree draws with.
void loadFonts(const ui::View& v) {
    // Must run before ImGui::NewFrame, since each first request for a font rebuilds the atlas.
    if (alertOf(v)) {
        fonts().font(ui::AlertController::kTitleFont);
        fonts().font(ui::AlertController::kMessageFont);
        fonts().font(ui::AlertController::kButtonFont);
    }
    if (auto* label = dynamic_cast<const ui::Label*>(&v)) fonts().font(label->fontName);
    if (sk::backend::SheetPainter::draws(v))
        for (const std::string& name : sk::backend::SheetPainter::fonts()) fonts().font(name);
    for (const auto& sub : v.subviews()) loadFonts(*sub);
}

// The weak pointer makes a tap whose alert is gone before the queued block runs do nothing. index
// is a position in the alert's actions().
struct PendingTap {
    std::weak_ptr<ui::ViewController> alert;
    size_t index;
};

// Draws one frame of the overlay into the frame's renderer.
class Painter {
public:
    // interactive is false for screenshots. Then no invisible buttons are made and no taps are
    // recorded.
    Painter(const OverlayFrame& frame, ImDrawList* list, bool interactive)
        : frame_(frame), list_(list), interactive_(interactive) {}

    // Filled while drawing. Overlay::paint dispatches them after the ImGui frame has ended.
    std::vector<PendingTap> taps;

    // Alpha multiplies down the tree, so a 0.5 child under a 0.5 parent draws at 0.25. Only the
    // first matching case paints the view itself: sheet, then alert, then label, then background.
    // Subviews are drawn afterwards in order, so later siblings appear on top.
    void drawTree(const ui::View& v, double alpha) {
        if (v.hidden || v.alpha <= 0) return;
        alpha *= v.alpha;
        if (sk::backend::SheetPainter::draws(v)) {
            sk::backend::SheetCanvas canvas{frame_, list_, interactive_, [](const std::string& name) { return fonts().font(name); }};
            sk::backend::SheetPainter::paint(v, alpha, canvas);
        } else if (auto* alert = alertOf(v)) {
            drawAlert(*alert, v, alpha);
        } else if (auto* label = dynamic_cast<const ui::Label*>(&v)) {
            drawLabel(*label, alpha);
        } else if (v.backgroundColor.a > 0 && !dynamic_cast<const ui::SpriteView*>(&v) &&
                   !dynamic_cast<const ui::ScrollView*>(&v)) {
            sk::Rect r = rectInWindow(v);
            list_->AddRectFilled(px(r.origin), px({r.maxX(), r.maxY()}), rgba(v.backgroundColor, alpha));
        }
        for (const auto& sub : v.subviews()) drawTree(*sub, alpha);
    }

private:
    // Window points become output pixels. With a viewport x of 100 and 2 pixels per point, x = 10
    // maps to 120.
    ImVec2 px(sk::Point p) const {
        return ImVec2(float(frame_.viewport.x + p.x * frame_.pixelsPerPoint), float(frame_.viewport.y + p.y * frame_.pixelsPerPoint));
    }
    float len(double points) const { return float(points * frame_.pixelsPerPoint); }

    // Lines centred (or aligned) in a rectangle of window points, from the top.
    void drawText(const std::string& fontName, double size, const std::string& text, sk::Rect box, double wrap,
                  ui::TextAlignment align, sk::Color color, double alpha, bool centreVertically, sk::Color shadow = sk::Color::clear()) {
        if (text.empty()) return;
        ImFont* font = fonts().font(fontName);
        auto lines = wrapLines(font, float(size), text, float(wrap));
        double lineHeight = size * kLineSpacing;
        double top = box.minY();
        if (centreVertically) top = box.midY() - lineHeight * double(lines.size()) / 2;
        for (size_t i = 0; i < lines.size(); ++i) {
            double x = box.minX();
            // Line widths were measured at `size` in points, so they subtract directly from the
            // box's point coordinates.
            if (align == ui::TextAlignment::Center) x = box.midX() - lines[i].width / 2;
            if (align == ui::TextAlignment::Right) x = box.maxX() - lines[i].width;
            sk::Point at(x, top + lineHeight * double(i) + (lineHeight - size) / 2);
            // The shadow goes first, 1.5 points lower, so the text is drawn over it.
            if (shadow.a > 0)
                list_->AddText(font, len(size), px(at + sk::Point(0, 1.5)), rgba(shadow, alpha), lines[i].begin, lines[i].end);
            list_->AddText(font, len(size), px(at), rgba(color, alpha), lines[i].begin, lines[i].end);
        }
    }

    void drawLabel(const ui::Label& label, double alpha) {
        sk::Rect r = rectInWindow(label);
        if (label.backgroundColor.a > 0)
            list_->AddRectFilled(px(r.origin), px({r.maxX(), r.maxY()}), rgba(label.backgroundColor, alpha));
        // A label wraps at its own width and is centred vertically in its rectangle.
        drawText(label.fontName, label.fontSize, label.text, r, r.width(), label.textAlignment, label.textColor, alpha, true);
    }


    void drawAlert(ui::AlertController& alert, const ui::View& view, double alpha) {
        // The rectangles in cardLayout are relative to the card, so offset moves them into window
        // points.
        const auto& layout = alert.cardLayout();
        sk::Rect card = rectInWindow(view);
        const Pixels pixels{frame_};
        cardFace(list_, pixels, card, alpha);
        cardEdge(list_, pixels, card, alpha);
        auto offset = [&](sk::Rect r) { return sk::Rect(r.origin + card.origin, r.size); };
        drawText(ui::AlertController::kTitleFont, ui::AlertController::kTitleSize, alert.title, offset(layout.titleRect),
                 layout.wrapWidth, ui::TextAlignment::Center, kTitleInk, alpha, false);
        drawText(ui::AlertController::kMessageFont, ui::AlertController::kMessageSize, alert.message,
                 offset(layout.messageRect), layout.wrapWidth, ui::TextAlignment::Center, kMessageInk, alpha, false);

        const auto& actions = alert.actions();
        // Only as many buttons are drawn as there are both actions and layout rectangles.
        for (size_t i = 0; i < actions.size() && i < layout.buttons.size(); ++i) {
            const ui::AlertAction& action = *actions[i];
            sk::Rect b = offset(layout.buttons[i]);
            bool pressed = false;
            if (interactive_) {
                ImGui::SetCursorScreenPos(px(b.origin));
                // Every button has the same label, "button". Pushing the action's address gives
                // each one its own ImGui ID.
                ImGui::PushID(&action);
                // The hit area is kButtonDepth points taller than the layout rectangle.
                bool clicked = ImGui::InvisibleButton("button", ImVec2(len(b.width()), len(b.height() + kButtonDepth)));
                // Pressed only while the button is held and the pointer is still over it.
                pressed = ImGui::IsItemActive() && ImGui::IsItemHovered();
                ImGui::PopID();
                // Disabled actions are still drawn, at 45% alpha, but they never record a tap.
                if (clicked && action.enabled) taps.push_back({alert.weak_from_this(), i});
            }
            sk::Color face = action.style == ui::AlertActionStyle::Cancel        ? kCancelButton
                             : action.style == ui::AlertActionStyle::Destructive ? kDestructiveButton
                                                                                 : kDefaultButton;
            double a = action.enabled ? alpha : alpha * 0.45;
            // b takes the rectangle pill returns, and the title is centred in that rectangle.
            b = pill(list_, pixels, b, face, a, pressed);
            drawText(ui::AlertController::kButtonFont, ui::AlertController::kButtonSize, action.title, b, 0,
                     ui::TextAlignment::Center, sk::Color::white(), a, true, darker(face, 0.5f));
        }
    }

    const OverlayFrame& frame_;
    ImDrawList* list_;
    bool interactive_;
};

// One ImGui context for the window and one for screenshots, so that a screenshot neither takes
// the window's input nor disturbs its state.
struct Overlay {
    ImGuiContext* windowContext = nullptr;
    ImGuiContext* shotContext = nullptr;
    sk::backend::ImGuiInput input;
    uint64_t lastTicks = 0;

    // Each slot is created on first use, and both share the one font atlas. Creating a context
    // makes it current as a side effect. Ini and log files are turned off, so nothing is read from
    // or written to disk.
    ImGuiContext* context(bool screenshot) {
        ImGuiContext*& slot = screenshot ? shotContext : windowContext;
        if (!slot) {
            slot = ImGui::CreateContext(&fonts().atlas());
            ImGui::SetCurrentContext(slot);
            ImGuiIO& io = ImGui::GetIO();
            io.IniFilename = nullptr;
            io.LogFilename = nullptr;
            io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
            io.BackendRendererName = "zmknife-sdl-renderer";
            sk::backend::ImGuiInput::setUpKeyMap(io);
            ImGuiStyle& style = ImGui::GetStyle();
            style.WindowPadding = ImVec2(0, 0);
            style.WindowBorderSize = 0;
        }
        return slot;
    }

    // The order is fixed: pick the context, fill its IO, load fonts, run a full ImGui frame,
    // render with a font texture, restore the previous context, and only then queue taps. This
    // keeps any ImGui code that runs outside this overlay in its own context.
    void paint(const OverlayFrame& frame) {
        ui::Application* app = ui::Application::shared();
        auto window = app ? app->window() : nullptr;
        if (!window || !window->isKeyWindow() || !draws(*window) || frame.outputWidth <= 0 || frame.outputHeight <= 0) {
            // When nothing is drawn, pending window input is dropped so that stale presses do not
            // reach the next frame that draws. Screenshots never touch the window's input.
            if (!frame.screenshot) input.clear();
            return;
        }
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(context(frame.screenshot));
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(float(frame.outputWidth), float(frame.outputHeight));
        if (frame.screenshot) {
            // Screenshots use a fixed step, with the mouse off-screen and released, so nothing
            // shows as hovered or pressed.
            io.DeltaTime = 1.0f / 60;
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
            for (bool& down : io.MouseDown) down = false;
        } else {
            uint64_t ticks = SDL_GetTicks64();
            // The delta is the time since the last window frame. On the first frame, or when the
            // clock has not advanced, 1/60 s is used so the delta stays positive, as ImGui
            // requires.
            io.DeltaTime = lastTicks && ticks > lastTicks ? float(ticks - lastTicks) / 1000 : 1.0f / 60;
            lastTicks = ticks;
            // The ratio of output pixels to window size. A 2560-pixel-wide output in a 1280-wide
            // window gives 2, which input.apply uses to scale pointer positions.
            float sx = 1, sy = 1;
            if (SDL_Window* w = SDL_RenderGetWindow(frame.renderer)) {
                int ww = 0, wh = 0;
                SDL_GetWindowSize(w, &ww, &wh);
                if (ww > 0 && wh > 0) {
                    sx = float(frame.outputWidth) / float(ww);
                    sy = float(frame.outputHeight) / float(wh);
                }
            }
            input.apply(io, sx, sy);
        }
        loadFonts(*window);  // the atlas cannot change during the frame
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        // One transparent, undecorated window covers the whole display. It supplies the draw list
        // and hosts the invisible alert buttons.
        ImGui::Begin("##ui", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        Painter painter(frame, ImGui::GetWindowDrawList(), !frame.screenshot);
        painter.drawTree(*window, 1.0);
        ImGui::End();
        ImGui::Render();

        // A screenshot creates a fresh texture on its own renderer. A window frame asks for one
        // that goes with the atlas generation, and falls back to creating one if none is given.
        SDL_Texture* fontTexture = frame.screenshot ? sk::backend::createImGuiFontTexture(frame.renderer, fonts().atlas())
                                                    : sk::backend::windowImGuiFontTexture(frame.renderer, fonts().atlas(),
                                                                                          fonts().generation());
        if (!fontTexture) fontTexture = sk::backend::createImGuiFontTexture(frame.renderer, fonts().atlas());
        sk::backend::renderImGuiDrawData(frame.renderer, *ImGui::GetDrawData(), fontTexture);
        // A texture made for a screenshot, or for a renderer with no window, is destroyed once
        // drawn.
        if (frame.screenshot || !SDL_RenderGetWindow(frame.renderer)) SDL_DestroyTexture(fontTexture);
        ImGui::SetCurrentContext(previous);

        // Taps are queued only after the previous context is back, so tapAction never runs while
        // this overlay's context is current.
        for (const PendingTap& tap : painter.taps) {
            fnd::DispatchQueue::main().async([alert = tap.alert, index = tap.index] {
                if (auto c = std::dynamic_pointer_cast<ui::AlertController>(alert.lock())) c->tapAction(index);
            });
        }
    }

    // Window events: ImGui sees the input while something is drawn; Enter and Escape answer
    // the alert on top.
    bool observe(const SDL_Event& event) {
        // When the sheet painter claims an event, ImGui still sees it and true keeps it from the
        // game.
        if (sk::backend::SheetPainter::observe(event)) {
            input.push(event);
            return true;
        }
        ui::Application* app = ui::Application::shared();
        auto alert = app ? app->topAlert() : nullptr;
        // Key repeats are ignored, so holding Enter answers the alert only once.
        if (alert && event.type == SDL_KEYDOWN && !event.key.repeat) {
            SDL_Keycode key = event.key.keysym.sym;
            size_t index = std::string::npos;
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) index = alert->defaultActionIndex();
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) index = alert->cancelActionIndex();
            // index stays npos when the key is neither, or when the alert gives npos for that
            // action.
            if (index != std::string::npos) {
                std::weak_ptr<ui::ViewController> weak = alert;
                fnd::DispatchQueue::main().async([weak, index] {
                    if (auto c = std::dynamic_pointer_cast<ui::AlertController>(weak.lock())) c->tapAction(index);
                });
            }
            input.push(event);
            return true;  // an alert keeps keys from the game
        }
        // Every event reaches ImGui's input, even ones the game also gets.
        input.push(event);
        return false;
    }
};

Overlay& overlay() {
    static Overlay* o = new Overlay;  // used until the process ends
    return *o;
}

} // namespace

namespace ui {

// Registers the painter and the event observer once; later calls do nothing.
void installOverlay() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    sk::backend::setOverlayPainter([](const OverlayFrame& frame) { overlay().paint(frame); });
    sk::backend::setEventObserver([](const SDL_Event& event) { return overlay().observe(event); });
}

// Uses the same wrapping as drawing, so measured and drawn layouts agree. The width is the widest
// line, and the height is lines × size × 1.15: "ab\ncd" at 10 points is 23 points tall. Empty text
// or a size of zero or less gives a zero size. It may load a font and rebuild the atlas.
sk::Size measureText(const std::string& fontName, double pointSize, const std::string& text, double wrapWidth) {
    if (text.empty() || pointSize <= 0) return {};
    ImFont* font = fonts().font(fontName);
    auto lines = wrapLines(font, float(pointSize), text, float(wrapWidth));
    double width = 0;
    for (const Line& l : lines) width = std::max(width, double(l.width));
    return {width, pointSize * kLineSpacing * double(lines.size())};
}

} // namespace ui
