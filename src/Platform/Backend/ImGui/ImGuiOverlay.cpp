/*
 * Draws the key window's UIKit views through Dear ImGui. viewsOnScreen walks the view tree back to
 * front, pairing each visible view with the registered painter that claims it. draw then runs an
 * ImGui frame in one of two contexts, for the window or for screenshots, both sharing FontBook's
 * atlas. Each painter draws onto a Canvas over one borderless window covering the output, and the
 * draw data goes to a mesh sink or through an SDL renderer. Tasks painters queue during the frame
 * are posted to the main queue only after the frame and the previous context are restored.
 */
#include "Platform/Backend/ImGui/ImGuiOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/Backend/ImGui/FontBook.h"
#include "Platform/Backend/ImGui/ImGuiRenderer.h"
#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/Backend/ImGui/Registry.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/ScrollView.h"
#include "Platform/UIKit/SpriteView.h"

namespace backend::imgui {

namespace {

// Passes 1 and 2 may be redone; pass 3 renders anyway, with the default font for any font still
// missing.
constexpr int kFontPasses = 3;  // a frame is drawn again at most twice for fonts it first asked for

// A visible view in drawing order, with the painter that claims it (if any).
struct Placed {
    std::shared_ptr<ui::View> view;
    const Painter* painter;
    double alpha;
};

// Each ordered pair is logged once per process; the painter found first keeps the view.
void reportConflict(const Painter* a, const Painter* b, const ui::View& v) {
    static std::set<std::pair<const Painter*, const Painter*>> reported;
    if (!reported.insert({a, b}).second) return;
    fnd::consoleLog("Two painters claim a " + v.className() + ": " + a->name + " draws it, not " + b->name);
}

// The order of registeredPainters decides which claimant draws.
const Painter* painterFor(ui::View& v) {
    const Painter* found = nullptr;
    for (const Painter* p : registeredPainters()) {
        if (!p->claims(v)) continue;
        if (!found) found = p;
        else reportConflict(found, p, v);
    }
    return found;
}

// The views' own colour: the dimming under presented controllers; the 2D view and scroll views
// show what they hold instead.
bool showsBackground(const ui::View& v) {
    return v.backgroundColor.a > 0 && !dynamic_cast<const ui::SpriteView*>(&v) && !dynamic_cast<const ui::ScrollView*>(&v);
}

// Alpha multiplies down the tree: 0.5 under 0.5 gives 0.25. A hidden or fully transparent view
// prunes its subtree, and a view that draws nothing still has its subviews visited unless its
// painter draws them itself.
void collect(ui::View& v, double alpha, std::vector<Placed>& out) {
    if (v.hidden || v.alpha <= 0) return;
    alpha *= v.alpha;
    const Painter* painter = painterFor(v);
    if (painter || showsBackground(v)) out.push_back({v.shared_from_this(), painter, alpha});
    if (painter && painter->drawsSubviews) return;
    for (const auto& sub : v.subviews()) collect(*sub, alpha, out);
}

// The key window's visible views that draw, back to front.
std::vector<Placed> viewsOnScreen() {
    std::vector<Placed> placed;
    ui::Application* app = ui::Application::shared();
    auto window = app ? app->window() : nullptr;
    if (window && window->isKeyWindow()) collect(*window, 1.0, placed);
    return placed;
}

struct Contexts {
    ImGuiContext* window = nullptr;
    ImGuiContext* screenshot = nullptr;
    std::chrono::steady_clock::time_point lastFrame;

    // Each context is made on first use over the shared atlas, with no ini or log file; it is made
    // current here because GetIO and GetStyle act on the current context.
    ImGuiContext* get(bool forScreenshot) {
        ImGuiContext*& slot = forScreenshot ? screenshot : window;
        if (!slot) {
            slot = ImGui::CreateContext(&FontBook::shared().atlas());
            ImGui::SetCurrentContext(slot);
            ImGuiIO& io = ImGui::GetIO();
            io.IniFilename = nullptr;
            io.LogFilename = nullptr;
            io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
            io.BackendRendererName = "zmknife-sdl-renderer";
            ImGuiStyle& style = ImGui::GetStyle();
            style.WindowPadding = ImVec2(0, 0);
            style.WindowBorderSize = 0;
        }
        return slot;
    }
};

Contexts& contexts() {
    static Contexts* c = new Contexts;  // used until the process ends
    return *c;
}

// The pixels belong to the atlas; the generation lets the sink tell when they changed.
MeshSink::Font fontTexels(FontBook& fonts) {
    MeshSink::Font font;
    unsigned char* pixels = nullptr;
    fonts.atlas().GetTexDataAsRGBA32(&pixels, &font.width, &font.height);
    font.rgba = pixels;
    font.whiteU = fonts.atlas().TexUvWhitePixel.x;
    font.whiteV = fonts.atlas().TexUvWhitePixel.y;
    font.generation = fonts.generation();
    return font;
}

// The current context's draw data through the renderer, with the images painters drew. A
// window's renderer keeps its font texture; any other makes one for the frame.
void render(SDL_Renderer* r, const std::vector<const fnd::Image*>& images) {
    FontBook& fonts = FontBook::shared();
    SDL_Texture* fontTexture = windowImGuiFontTexture(r, fonts.atlas(), fonts.generation());
    if (!fontTexture) fontTexture = createImGuiFontTexture(r, fonts.atlas());
    std::unordered_map<const void*, SDL_Texture*> textures;
    // Each distinct image gets one texture for this frame, and all of them are destroyed after
    // drawing.
    for (const fnd::Image* image : images)
        if (!textures.count(image)) textures[image] = createImageTexture(r, *image);
    renderImGuiDrawData(r, *ImGui::GetDrawData(), fontTexture, textures);
    if (!SDL_RenderGetWindow(r)) SDL_DestroyTexture(fontTexture);
    for (const auto& [image, texture] : textures)
        if (texture) SDL_DestroyTexture(texture);
}

} // namespace

Overlay& Overlay::shared() {
    static Overlay* overlay = new Overlay;
    return *overlay;
}

// Saves the renderer's target, scale, viewport and clip, and restores them after drawing, so the
// caller finds them as they were; mesh frames touch no renderer.
bool Overlay::paint(const Frame& frame) {
    if (frame.mesh) return draw(frame);
    if (!frame.renderer) return false;
    SDL_Renderer* r = frame.renderer;
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_Rect clip, viewport;
    SDL_bool clipped = SDL_RenderIsClipEnabled(r);
    SDL_RenderGetClipRect(r, &clip);
    SDL_RenderGetViewport(r, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r, &sx, &sy);
    const bool drew = draw(frame);
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetScale(r, sx, sy);
    SDL_RenderSetViewport(r, &viewport);
    SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    return drew;
}

bool Overlay::showsViews() const { return !viewsOnScreen().empty(); }

// With a zero-size output or nothing to draw, input is discarded and no ImGui frame runs.
bool Overlay::draw(const Frame& frame) {
    std::vector<Placed> placed;
    if (frame.outputWidth > 0 && frame.outputHeight > 0) placed = viewsOnScreen();
    if (placed.empty()) {
        if (frame.input) frame.input->discard();
        return false;
    }
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(contexts().get(frame.screenshot()));
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(frame.outputWidth), float(frame.outputHeight));
    if (frame.input) {
        auto now = std::chrono::steady_clock::now();
        auto& last = contexts().lastFrame;
        double elapsed = std::chrono::duration<double>(now - last).count();
        // Uses 1/60 s on the first input frame, when lastFrame is still zero, or when no time has
        // passed; otherwise the real time since the last input frame.
        io.DeltaTime = last.time_since_epoch().count() && elapsed > 0 ? float(elapsed) : 1.0f / 60;
        last = now;
        frame.input->apply(io);
    } else {
        io.DeltaTime = 1.0f / 60;
        // Without input the mouse is off-screen with no button down, so nothing shows as hovered
        // or pressed.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        for (bool& down : io.MouseDown) down = false;
    }

    std::vector<std::function<void()>> tasks;
    std::vector<const fnd::Image*> images;
    FontBook& fonts = FontBook::shared();
    // Tasks and images are cleared each pass, as the frame is redrawn; EndFrame without Render
    // throws a pass away once its missing fonts are loaded.
    for (int pass = 1;; ++pass) {
        tasks.clear();
        images.clear();
        fonts.beginFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##ui", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        Canvas canvas;
        canvas.interactive_ = !frame.screenshot();
        canvas.list_ = ImGui::GetWindowDrawList();
        canvas.origin_ = {double(frame.viewport.x), double(frame.viewport.y)};
        canvas.pixelsPerPoint_ = frame.pixelsPerPoint;
        canvas.tasks_ = &tasks;
        canvas.images_ = &images;
        for (const Placed& p : placed) {
            canvas.view_ = p.view.get();
            canvas.alpha_ = p.alpha;
            if (p.painter) p.painter->paint(*p.view, canvas);
            else canvas.fill(canvas.viewRect(), p.view->backgroundColor);
        }
        ImGui::End();
        if (fonts.missedFonts() && pass < kFontPasses) {
            ImGui::EndFrame();
            fonts.endFrame();
            continue;
        }
        ImGui::Render();
        fonts.endFrame();
        break;
    }

    // The draw data of the last pass goes to the mesh sink with the atlas pixels, or is rendered.
    if (frame.mesh) frame.mesh->take(*ImGui::GetDrawData(), fontTexels(fonts));
    else render(frame.renderer, images);
    ImGui::SetCurrentContext(previous);

    // Posted only after the context is restored, so tasks never run inside this frame.
    for (auto& task : tasks) scheduleOnMainQueue(std::move(task));
    return true;
}

sk::Size Overlay::measureText(const std::string& fontName, double pointSize, const std::string& text, double wrapWidth) {
    return measureLines(fontName, pointSize, text, wrapWidth);
}

// Front-most views are asked first, and the first painter whose key returns true takes the event.
bool Overlay::handleKey(const sk::KeyEvent& event) {
    std::vector<Placed> placed = viewsOnScreen();
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (it->painter && it->painter->key && it->painter->key(*it->view, event)) return true;
    return false;
}

} // namespace backend::imgui
