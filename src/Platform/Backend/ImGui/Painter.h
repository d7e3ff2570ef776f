#pragma once
// Screens drawn with Dear ImGui over the game: how a kind of ui view or view controller is
// drawn and takes its input.
//
// Each frame of the window, and once for each screenshot (the Null back-end's too), the
// overlay walks the key window's views from the back to the front. A view that a painter
// claims is drawn by that painter; any other view shows its background colour (the dimming
// under presented controllers). Then the walk goes on into its subviews, unless the painter
// draws them itself. Coordinates are window points (origin top-left, y down), as ui::View's.
//
// A new kind of view or controller gets its painter from one file of its own in Painters/
// (the build picks every file there up; nothing else is edited):
//
//     // Painters/RatingOverlayPainter.cpp
//     #include "Platform/Backend/ImGui/Painter.h"
//     #include "Platform/UIKit/RatingOverlayView.h"
//
//     namespace backend::imgui {
//     namespace {
//
//     void paint(ui::RatingOverlayView& overlay, Canvas& canvas) {
//         sk::Rect board = canvas.viewRect();
//         canvas.dim();
//         canvas.board(board);
//         canvas.text("Rate us", {board.minX(), board.minY() + 20, board.width(), 40}, kTitleText);
//         sk::Rect later{board.minX() + 30, board.maxY() - 80, board.width() - 60, 50};
//         if (canvas.button("Later", later, ButtonStyle::Cancel))
//             canvas.onMainQueue(overlay, [](ui::RatingOverlayView& o) { o.later(); });
//     }
//
//     // Keys while the view is on screen, the front view's painter first; true keeps the key
//     // from the views behind and from the game.
//     bool key(ui::RatingOverlayView& overlay, const sk::KeyEvent& key) {
//         if (key.down && key.key == sk::Key::Escape)
//             onMainQueue(overlay, [](ui::RatingOverlayView& o) { o.later(); });
//         return key.down;
//     }
//
//     const Registration registration(viewPainter<ui::RatingOverlayView>(paint, key));
//
//     } // namespace
//     } // namespace backend::imgui
//
// Use controllerPainter<C> for a view controller (the painter draws the controller's view, as
// the alert's and the sheets' painters do) and viewPainter<V> for a view class (labels, the
// status overlay). Anything ImGui offers may be used inside paint (text fields, tables; see
// the sheets' text box): the canvas is a window covering the whole output, with ImGui's
// coordinates in output pixels (pixels() converts, withFont sizes ImGui's widgets). Whatever
// a tap changes runs through onMainQueue, after drawing; screenshots never tap. One painter
// claims a view: two that claim the same one are reported on the console. Keys come as
// sk::KeyEvent on every back-end; ImGui's own widgets get the window's keys and text as well.
#include <imgui.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "Platform/Core/Color.h"
#include "Platform/Core/Geometry.h"
#include "Platform/Core/Platform.h"
#include "Platform/Foundation/Image.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace backend::imgui {

// How a text is set: a font of the font table, its size in points, the colour, the alignment
// of the lines in their box, and an optional shadow 1.5 points below.
struct TextStyle {
    std::string font = ui::Label::kDefaultFont;
    double size = 18;
    sk::Color color = sk::Color::black();
    ui::TextAlignment alignment = ui::TextAlignment::Center;
    bool centreVertically = false;  // false: from the top of the box
    sk::Color shadow = sk::Color::clear();
};

// The alert's look: the board, its inks, and the buttons' faces.
inline const sk::Color kBoardFace = sk::Color::rgb255(255, 247, 230);
inline const sk::Color kBoardEdge = sk::Color::rgb255(92, 58, 30);
inline const sk::Color kTitleInk = sk::Color::rgb255(84, 46, 16);
inline const sk::Color kMessageInk = sk::Color::rgb255(96, 74, 56);
inline const sk::Color kDimming = sk::Color::black().withAlpha(0.45f);
inline const TextStyle kTitleText{"Aachen-Regular", 25, kTitleInk};
inline const TextStyle kMessageText{"HelveticaNeue", 18, kMessageInk};

inline sk::Color darker(sk::Color c, float f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }
inline sk::Color lighter(sk::Color c, float f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a}; }

enum class ButtonStyle { Default, Cancel, Destructive };

struct ButtonOptions {
    bool enabled = true;         // a disabled button is faded and takes no taps
    bool focused = false;        // a ring shows that the keyboard is on it
    const void* id = nullptr;    // tells apart buttons of one frame with the same title
    double titleSize = 21;       // points
};

// What a painter draws with, for one view in one frame. Lengths and places are window points;
// every colour is faded by the view's alpha.
class Canvas {
public:
    // The view being drawn and its rectangle (the bounding box of its corners).
    const ui::View& view() const { return *view_; }
    sk::Rect viewRect() const { return rectOf(*view_); }
    sk::Rect rectOf(const ui::View& view) const;
    // The view's alpha times its ancestors'.
    double alpha() const { return alpha_; }
    // False while drawing a screenshot: nothing is hovered, pressed or tapped.
    bool interactive() const { return interactive_; }

    // ImGui's side: the draw list, output pixels, and fonts by alias (rasterised large and
    // scaled; a font first asked for during a frame is loaded and the frame drawn again).
    ImDrawList& drawList() const { return *list_; }
    ImVec2 pixels(sk::Point windowPoint) const;
    float pixels(double points) const { return float(points * pixelsPerPoint_); }
    ImFont* font(const std::string& alias) const;
    ImU32 color(sk::Color color) const;  // faded by alpha()

    // Shapes and images.
    void fill(sk::Rect rect, sk::Color color, double cornerRadius = 0);
    void dim(sk::Color color = kDimming);  // the whole screen
    // The alert's card: drop shadow and face, then the edge. A board that holds more draws its
    // face, its contents, then its edge.
    void board(sk::Rect rect);
    void boardFace(sk::Rect rect);
    void boardEdge(sk::Rect rect);
    static constexpr double kBoardRadius = 22, kBoardEdgeWidth = 3;
    void image(const fnd::Image& image, sk::Rect rect);  // stretched over the rectangle

    // Lines of text in a box, wrapped at word boundaries to wrapWidth (0: only at line breaks;
    // negative: the box's width). measureText gives the size the lines take.
    void text(const std::string& text, sk::Rect box, const TextStyle& style, double wrapWidth = -1);
    sk::Size measureText(const std::string& text, const TextStyle& style, double wrapWidth) const;
    // One line centred vertically in the box, cut with "..." to its width.
    void textLine(const std::string& text, sk::Rect box, const TextStyle& style);

    // A pill button in the alert's style, pressed while held; true on the frame it is tapped
    // (never in screenshots, never when disabled).
    bool button(const std::string& title, sk::Rect rect, ButtonStyle style, const ButtonOptions& state = {});

    // Runs ImGui's own widgets (text fields, tables) with a font of the font table at a size in
    // points.
    void withFont(const std::string& alias, double size, const std::function<void()>& widgets);

    // Runs after the frame is drawn, on the main queue (not for screenshots).
    void onMainQueue(std::function<void()> task);
    // The same, with the object if it still exists then.
    template <class T, class F>
    void onMainQueue(T& object, F task);

private:
    friend class Overlay;
    Canvas() = default;
    std::vector<const fnd::Image*>* images_ = nullptr;  // the frame's, by texture id
    const ui::View* view_ = nullptr;
    double alpha_ = 1;
    bool interactive_ = false;
    ImDrawList* list_ = nullptr;
    sk::Point origin_;  // output pixels of the window's origin
    double pixelsPerPoint_ = 1;
    std::vector<std::function<void()>>* tasks_ = nullptr;
};

// Schedules a task on the main queue with the object (a view or view controller), if it still
// exists when the task runs. For key handlers and for Canvas::onMainQueue.
template <class T, class F>
void onMainQueue(T& object, F task);

// How one kind of view is drawn, as the registry keeps it.
struct Painter {
    std::string name;                                              // for messages
    std::function<bool(ui::View&)> claims;                         // whether it draws the view
    std::function<void(ui::View&, Canvas&)> paint;
    std::function<bool(ui::View&, const sk::KeyEvent&)> key;       // may be empty
    bool drawsSubviews = false;                                    // the walk skips the subviews
};

// Adds a painter for as long as it lives (a file's static registration lives as long as the
// process).
class Registration {
public:
    explicit Registration(Painter painter);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    size_t id_;
};

// The painter of the views of controllers of class C (and its subclasses).
template <class C>
Painter controllerPainter(std::function<void(C&, Canvas&)> paint, std::function<bool(C&, const sk::KeyEvent&)> key = {});
// The painter of views of class V (and its subclasses).
template <class V>
Painter viewPainter(std::function<void(V&, Canvas&)> paint, std::function<bool(V&, const sk::KeyEvent&)> key = {});

// ---- implementation

void scheduleOnMainQueue(std::function<void()> task);

template <class T, class F>
void onMainQueue(T& object, F task) {
    std::weak_ptr weak = object.weak_from_this();
    scheduleOnMainQueue([weak, task = std::move(task)]() mutable {
        if (auto strong = std::dynamic_pointer_cast<T>(weak.lock())) task(*strong);
    });
}

template <class T, class F>
void Canvas::onMainQueue(T& object, F task) {
    std::weak_ptr weak = object.weak_from_this();
    onMainQueue([weak, task = std::move(task)]() mutable {
        if (auto strong = std::dynamic_pointer_cast<T>(weak.lock())) task(*strong);
    });
}

template <class C>
Painter controllerPainter(std::function<void(C&, Canvas&)> paint, std::function<bool(C&, const sk::KeyEvent&)> key) {
    auto of = [](ui::View& v) { return dynamic_cast<C*>(v.viewController()); };
    Painter p;
    p.name = typeid(C).name();
    p.claims = [of](ui::View& v) { return of(v) != nullptr; };
    p.paint = [of, paint = std::move(paint)](ui::View& v, Canvas& canvas) { paint(*of(v), canvas); };
    if (key) p.key = [of, key = std::move(key)](ui::View& v, const sk::KeyEvent& e) { return key(*of(v), e); };
    return p;
}

template <class V>
Painter viewPainter(std::function<void(V&, Canvas&)> paint, std::function<bool(V&, const sk::KeyEvent&)> key) {
    Painter p;
    p.name = typeid(V).name();
    p.claims = [](ui::View& v) { return dynamic_cast<V*>(&v) != nullptr; };
    p.paint = [paint = std::move(paint)](ui::View& v, Canvas& canvas) { paint(dynamic_cast<V&>(v), canvas); };
    if (key) p.key = [key = std::move(key)](ui::View& v, const sk::KeyEvent& e) { return key(dynamic_cast<V&>(v), e); };
    return p;
}

} // namespace backend::imgui
