// Draws navigation stacks (the level editor) over the game with Dear ImGui: the bar with its
// title and buttons, the top screen's table (clipped and scrolled) with its rows, labels, text
// fields, pickers and buttons, and the keyboard focus. Takes the window's keys, text and wheel
// while a stack is shown; mouse taps reach the widgets as touches through the application.
#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Platform/Backend/Sdl/ImGuiViewPainters.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/NavigationController.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/Window.h"

namespace sk::backend {
namespace {

// The editor's look: a wooden bar over a warm paper page with white cards.
const sk::Color kBarTop = sk::Color::rgb255(112, 72, 40);
// Bottom colour of the bar's vertical gradient; kBarTop is the top one.
const sk::Color kBarBottom = sk::Color::rgb255(88, 54, 28);
const sk::Color kBarInk = sk::Color::rgb255(255, 244, 222);
// Ink of bar buttons, dimmed to 0.4 alpha when disabled.
const sk::Color kBarButtonInk = sk::Color::rgb255(255, 214, 130);
const sk::Color kPage = sk::Color::rgb255(243, 233, 216);
const sk::Color kCard = sk::Color::rgb255(255, 253, 249);
// Fill of highlighted cells and of pressed plain buttons.
const sk::Color kCardPressed = sk::Color::rgb255(240, 228, 208);
const sk::Color kSeparator = sk::Color::rgb255(226, 212, 192);
const sk::Color kHeaderInk = sk::Color::rgb255(140, 110, 80);
const sk::Color kFieldFill = sk::Color::rgb255(250, 244, 234);
const sk::Color kFieldEdge = sk::Color::rgb255(214, 196, 170);
const sk::Color kInk = sk::Color::rgb255(52, 34, 20);
const sk::Color kMutedInk = sk::Color::rgb255(150, 128, 104);
// Edge and text colour of a field marked invalid.
const sk::Color kInvalid = sk::Color::rgb255(208, 52, 40);
// Used for focus rings, the caret, the edge of a field being edited and the focused picker's
// chevrons.
const sk::Color kFocus = sk::Color::rgb255(255, 166, 0);
// Band behind the picker's middle row.
const sk::Color kBand = sk::Color::rgb255(244, 230, 206);
// Face of filled buttons; the destructive style uses kDestructive instead.
const sk::Color kFilled = sk::Color::rgb255(86, 170, 70);
const sk::Color kDestructive = sk::Color::rgb255(214, 74, 58);
// Background of plain buttons, drawn as link rows with a chevron.
const sk::Color kLink = sk::Color::rgb255(246, 235, 218);
const sk::Color kLinkInk = sk::Color::rgb255(120, 70, 30);
// Radii are in window points; the canvas scales them to pixels.
constexpr double kCardRadius = 12, kFieldRadius = 8, kButtonRadius = 10;

// Both font names are registered with the painter at install, so the canvas can supply them.
const char* kRegular = "HelveticaNeue";

// Shrinks a rectangle by dx and dy on each side; negative values grow it, as focusRing does with
// -3.
sk::Rect inset(sk::Rect r, double dx, double dy) { return {r.minX() + dx, r.minY() + dy, r.width() - 2 * dx, r.height() - 2 * dy}; }
// Moves a rectangle without resizing it.
sk::Rect offset(sk::Rect r, double dx, double dy) { return {r.minX() + dx, r.minY() + dy, r.width(), r.height()}; }
const char* kBold = "HelveticaNeue-Bold";

// The navigation controller owning the view, or null when its controller is of another kind.
ui::NavigationController* stackOf(const ui::View& view) {
    return dynamic_cast<ui::NavigationController*>(view.viewController());
}

// The stack of the key window that is on top of everything, if any.
std::shared_ptr<ui::NavigationController> frontStack() {
    // Null when nothing is on top or the top controller is not a navigation stack.
    auto top = ui::topMostViewController();
    return std::dynamic_pointer_cast<ui::NavigationController>(top);
}

// Draws one stack into the canvas's draw list for one frame. Every fill, stroke and text is scaled
// by alpha_, and focused_ is compared by address to pick which bar button, cell or button gets the
// focus ring.
class Painter {
public:
    // The focused view is held as a raw pointer and used only for identity during this paint.
    Painter(ImGuiCanvas& canvas, double alpha, const ui::NavigationController& nav)
        : c_(canvas), list_(*canvas.list), alpha_(alpha), focused_(nav.focusedView().get()) {}

    // Rectangles are in window points and mapped to pixels by the canvas; flags choose which
    // corners are rounded.
    void fill(sk::Rect r, sk::Color color, double radius = 0, ImDrawFlags flags = 0) {
        list_.AddRectFilled(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), c_.color(color, alpha_), c_.len(radius), flags);
    }
    void stroke(sk::Rect r, sk::Color color, double radius, double width) {
        list_.AddRect(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), c_.color(color, alpha_), c_.len(radius), 0, c_.len(width));
    }
    // One line of text in a box: aligned, centred vertically, cut with "…" when too wide.
    void text(const std::string& s, sk::Rect box, const char* font, double size, sk::Color ink, ui::TextAlignment align,
              double alpha = 1) {
        // Nothing is drawn for empty text or a box with no width.
        if (s.empty() || box.width() <= 0) return;
        ImFont* f = c_.font(font);
        std::string shown = s;
        // Widths are measured in pixels at the pixel font size, so they compare directly with the
        // box's width in pixels.
        auto width = [&](const std::string& t) { return double(f->CalcTextSizeA(c_.len(size), FLT_MAX, 0, t.c_str()).x); };
        // Trims lastCharacterLength bytes from the end at a time until the text plus the ellipsis
        // fits; if nothing fits, only the ellipsis is drawn.
        if (width(shown) > c_.len(box.width())) {
            while (!shown.empty() && width(shown + "…") > c_.len(box.width())) shown.resize(shown.size() - ui::lastCharacterLength(shown));
            shown += "…";
        }
        // Back to points for alignment: 60 pixels at 2 pixels per point is 30 points, so centred
        // text starts 15 points left of the box's middle.
        const double w = width(shown) / c_.frame->pixelsPerPoint;
        double x = box.minX();
        if (align == ui::TextAlignment::Center) x = box.midX() - w / 2;
        if (align == ui::TextAlignment::Right) x = box.maxX() - w;
        // The top of the line sits 0.6 of the font size above the box's middle, centring one line
        // roughly.
        const double y = box.midY() - size * 0.6;
        list_.AddText(f, c_.len(size), c_.px({x, y}), c_.color(ink, alpha_ * alpha), shown.c_str());
    }
    // An open V with its tip at tip: the arms reach size up and down and 0.6 of size sideways, to
    // the right when left is true so it points left.
    void chevron(sk::Point tip, double size, sk::Color ink, bool left, double width = 2.2) {
        const double d = left ? size : -size;
        ImVec2 points[3] = {c_.px({tip.x + d * 0.6, tip.y - size}), c_.px(tip), c_.px({tip.x + d * 0.6, tip.y + size})};
        list_.AddPolyline(points, 3, c_.color(ink, alpha_), 0, c_.len(width));
    }
    // Three points outside the shape with the radius grown by the same amount, so the ring follows
    // the rounded corners.
    void focusRing(sk::Rect r, double radius) { stroke(inset(r, -3, -3), kFocus, radius + 3, 3); }

    void bar(const ui::NavigationBar& bar) {
        // Gradient from kBarTop at the top to kBarBottom at the bottom, then a 3-point shadow
        // under the bar.
        const sk::Rect r = ImGuiCanvas::rectInWindow(bar);
        list_.AddRectFilledMultiColor(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), c_.color(kBarTop, alpha_),
                                      c_.color(kBarTop, alpha_), c_.color(kBarBottom, alpha_), c_.color(kBarBottom, alpha_));
        fill({r.minX(), r.maxY(), r.width(), 3}, sk::Color::black().withAlpha(0.18f));
        // left and right close in to the inner edges of the buttons on each side of the bar's
        // middle.
        double left = r.minX(), right = r.maxX();
        for (const auto& b : bar.buttons()) {
            const sk::Rect br = ImGuiCanvas::rectInWindow(*b);
            if (br.midX() < r.midX()) left = std::max(left, br.maxX());
            else right = std::min(right, br.minX());
            barButton(*b, br);
        }
        // The title box is centred on the bar and twice as wide as the smaller gap minus 6: for a
        // bar over 0..400 with buttons ending at 80 and starting at 300, the gaps are 120 and 100,
        // room is 94 and the title spans 106..294.
        const double room = std::max(0.0, std::min(r.midX() - left, right - r.midX()) - 6);
        text(bar.title, {r.midX() - room, r.minY(), 2 * room, r.height()}, kBold, 20, kBarInk, ui::TextAlignment::Center);
    }

    void barButton(const ui::BarButton& b, sk::Rect r) {
        // Disabled bar buttons are drawn at 0.4 alpha.
        const double a = b.enabled ? 1 : 0.4;
        if (b.highlighted) fill(inset(r, 2, 2), sk::Color::white().withAlpha(0.15f), 8);
        const sk::Point m = r.center();
        const sk::Color ink = kBarButtonInk.withAlpha(float(a));
        auto* item = b.item.get();
        // Back buttons show a left chevron with the title after it.
        if (b.isBackButton) {
            chevron({r.minX() + 10, m.y}, 7, ink, true, 2.6);
            text(b.title, {r.minX() + 22, r.minY(), r.width() - 22, r.height()}, kRegular, 17, ink, ui::TextAlignment::Left);
        } else if (item && item->systemItem == ui::BarButtonSystemItem::Add && b.title.empty()) {
            // An Add item with no title is drawn as a plus sign.
            list_.AddLine(c_.px({m.x - 9, m.y}), c_.px({m.x + 9, m.y}), c_.color(ink, alpha_), c_.len(3));
            list_.AddLine(c_.px({m.x, m.y - 9}), c_.px({m.x, m.y + 9}), c_.color(ink, alpha_), c_.len(3));
        } else if (item && item->systemItem == ui::BarButtonSystemItem::Trash && b.title.empty()) {
            // A Trash item with no title is drawn as a can with lid, handle and two slats.
            fill({m.x - 9, m.y - 8, 18, 2.5}, ink, 1);                 // lid
            fill({m.x - 3, m.y - 11, 6, 3}, ink, 1);                   // handle
            stroke({m.x - 7, m.y - 4, 14, 15}, ink, 2, 2.2);           // can
            for (double x : {-2.5, 2.5}) fill({m.x + x - 0.8, m.y - 1, 1.6, 9}, ink);
        } else {
            // Done titles are bold; any other button shows its title centred.
            const bool done = item && item->systemItem == ui::BarButtonSystemItem::Done;
            text(b.title, r, done ? kBold : kRegular, 17, ink, ui::TextAlignment::Center);
        }
        if (&b == focused_) focusRing(inset(r, 2, 2), 8);
    }

    void table(const ui::TableView& table) {
        const sk::Rect r = ImGuiCanvas::rectInWindow(table);
        // Everything until PopClipRect is clipped to the table, so scrolled headers and rows do
        // not spill outside it.
        list_.PushClipRect(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), true);
        // Counts rows over all sections so the empty text shows only when there are none at all.
        int total = 0;
        for (int s = 0; s < table.numberOfSections(); ++s) {
            const std::string title = table.titleForHeaderInSection(s);
            if (!title.empty()) {
                sk::Rect h = table.rectForHeader(s);
                // Header rectangles are in content coordinates: moved into the window, shifted up
                // by the scroll offset and indented by sideInset plus 6.
                h = {r.minX() + table.sideInset() + 6, r.minY() + h.minY() - table.contentOffset(), h.width(), h.height()};
                // The title sits in the bottom 24 points of the header, 20 points tall.
                text(title, {h.minX(), h.maxY() - 24, h.width(), 20}, kBold, 14, kHeaderInk, ui::TextAlignment::Left);
            }
            const int rows = table.numberOfRowsInSection(s);
            total += rows;
            if (rows == 0) continue;
            // The section's rows on one card.
            const sk::Rect first = ImGuiCanvas::rectInWindow(*table.cellForRowAtIndexPath({s, 0}));
            const sk::Rect last = ImGuiCanvas::rectInWindow(*table.cellForRowAtIndexPath({s, rows - 1}));
            // One card spans from the first row's top to the last row's bottom, so each section
            // reads as a grouped card.
            const sk::Rect card{first.minX(), first.minY(), first.width(), last.maxY() - first.minY()};
            // Cards wholly above or below the table are not drawn.
            if (card.maxY() < r.minY() || card.minY() > r.maxY()) continue;
            // A faint shadow 2 points lower, under the card.
            fill({card.minX(), card.minY() + 2, card.width(), card.height()}, sk::Color::black().withAlpha(0.06f), kCardRadius);
            fill(card, kCard, kCardRadius);
            for (int row = 0; row < rows; ++row) {
                // Only rows the table reports as visible are drawn; the clip rect trims the edges
                // of the rest.
                if (!table.isRowVisible({s, row})) continue;
                cellView(*table.cellForRowAtIndexPath({s, row}), row == 0, row == rows - 1);
            }
        }
        if (total == 0 && !table.emptyText.empty())
            text(table.emptyText, {r.minX() + 24, r.minY() + 40, r.width() - 48, 60}, kRegular, 17, kMutedInk,
                 ui::TextAlignment::Center);
        list_.PopClipRect();
        // A thin bar shows where a long table is scrolled to.
        if (table.contentHeight() > r.height() + 1) {
            // For a 400-point table with 1600 points of content scrolled by 800: share is 0.25,
            // top is 200 points down, and the thumb is drawn 96 tall starting at 202.
            const double share = r.height() / table.contentHeight();
            const double top = r.minY() + table.contentOffset() / table.contentHeight() * r.height();
            // At least 24 points (before the 4-point trim) so the thumb stays visible on very long
            // tables.
            fill({r.maxX() - 5, top + 2, 3, std::max(24.0, share * r.height()) - 4}, sk::Color::black().withAlpha(0.25f), 1.5);
        }
    }

    void cellView(const ui::TableViewCell& cell, bool first, bool last) {
        const sk::Rect r = ImGuiCanvas::rectInWindow(cell);
        // Only a section's first and last rows round their corners, matching the card behind them.
        ImDrawFlags corners = first && last ? ImDrawFlags_RoundCornersAll
                              : first       ? ImDrawFlags_RoundCornersTop
                              : last        ? ImDrawFlags_RoundCornersBottom
                                            : ImDrawFlags_RoundCornersNone;
        // Highlighted cells fill with the pressed colour in the same rounded shape.
        if (cell.highlighted) fill(r, kCardPressed, kCardRadius, corners);
        // A separator below every row but the last, indented on the left by the cell's horizontal
        // inset.
        if (!last) fill({r.minX() + ui::TableViewCell::kHorizontalInset, r.maxY() - 1, r.width() - ui::TableViewCell::kHorizontalInset, 1}, kSeparator);
        // Disclosure cells get a right-pointing chevron 14 points in from the edge.
        if (cell.accessoryType == ui::CellAccessory::DisclosureIndicator)
            chevron({r.maxX() - 14, r.midY()}, 6, kMutedInk, false);
        if (&cell == focused_) focusRing(inset(r, 2, 2), kCardRadius - 2);
        // The cell's own content is drawn last, on top.
        subviews(*cell.contentView());
    }

    void subviews(const ui::View& parent) {
        for (const auto& sub : parent.subviews()) view(*sub);
    }

    void view(const ui::View& v) {
        // Hidden or fully transparent views are skipped with all their subviews.
        if (v.hidden || v.alpha <= 0) return;
        // The first matching type is drawn and its subviews are not visited; only other views fall
        // through to their background and subviews.
        if (auto* field = dynamic_cast<const ui::TextField*>(&v)) return textField(*field);
        // pickerView takes a non-const picker, hence the cast.
        if (auto* picker = dynamic_cast<const ui::PickerView*>(&v)) return pickerView(*const_cast<ui::PickerView*>(picker));
        if (auto* button = dynamic_cast<const ui::Button*>(&v)) return buttonView(*button);
        if (auto* label = dynamic_cast<const ui::Label*>(&v)) {
            const sk::Rect r = ImGuiCanvas::rectInWindow(*label);
            // Labels whose font name contains Bold use the bold font; every other label uses the
            // regular one.
            const bool bold = label->fontName.find("Bold") != std::string::npos;
            text(label->text, r, bold ? kBold : kRegular, label->fontSize, label->textColor, label->textAlignment);
            return;
        }
        if (auto* table = dynamic_cast<const ui::TableView*>(&v)) return this->table(*table);
        if (v.backgroundColor.a > 0) fill(ImGuiCanvas::rectInWindow(v), v.backgroundColor);
        subviews(v);
    }

    void textField(const ui::TextField& field) {
        const sk::Rect r = ImGuiCanvas::rectInWindow(field);
        const bool editing = field.isEditing();
        // Disabled fields get no box, only their text in muted bold.
        if (field.enabled) {
            fill(r, editing ? sk::Color::white() : kFieldFill, kFieldRadius);
            // Edge is red when invalid, orange while editing, otherwise plain; 2 points wide in
            // the first two cases, 1 otherwise.
            stroke(r, field.invalid ? kInvalid : editing ? kFocus : kFieldEdge, kFieldRadius, editing || field.invalid ? 2 : 1);
        }
        const sk::Rect inner = inset(r, 10, 0);
        const sk::Color ink = !field.enabled ? kMutedInk : field.invalid ? kInvalid : kInk;
        const char* font = field.enabled ? kRegular : kBold;
        // The placeholder shows in muted ink only while the text is empty; while editing, the text
        // keeps its left edge and loses 6 points on the right.
        if (field.text.empty() && !field.placeholder.empty())
            text(field.placeholder, inner, kRegular, field.fontSize, kMutedInk, field.textAlignment);
        else
            text(field.text, offset(inset(inner, editing ? 3 : 0, 0), editing ? -3 : 0, 0), font, field.fontSize, ink,
                 field.textAlignment);
        // The caret shows for 0.6 of each second while the canvas is interactive; otherwise it is
        // always drawn, so a still frame shows it.
        if (editing && (!c_.interactive || std::fmod(c_.seconds, 1.0) < 0.6)) {
            // Right-aligned fields put the caret at the right edge; otherwise it goes one point
            // past the measured text from the left edge.
            const double x = field.textAlignment == ui::TextAlignment::Right ? inner.maxX() - 2 : inner.minX() + textWidth(field.text, font, field.fontSize) + 1;
            fill({x, r.midY() - field.fontSize * 0.6, 2, field.fontSize * 1.2}, kFocus, 1);
        }
    }

    // Width in points: measured in pixels, divided by pixels per point.
    double textWidth(const std::string& s, const char* font, double size) {
        return double(c_.font(font)->CalcTextSizeA(c_.len(size), FLT_MAX, 0, s.c_str()).x) / c_.frame->pixelsPerPoint;
    }

    void pickerView(ui::PickerView& picker) {
        const sk::Rect r = ImGuiCanvas::rectInWindow(picker);
        fill(r, kFieldFill, kFieldRadius);
        // Rows are kRowHeight tall, with the selected one in the band at the middle.
        const double h = ui::PickerView::kRowHeight;
        fill({r.minX() + 4, r.midY() - h / 2, r.width() - 8, h}, kBand, 6);
        list_.PushClipRect(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), true);
        const int rows = picker.numberOfRowsInComponent(0);
        const int selected = picker.selectedRowInComponent(0);
        // How many rows fit on each side of the middle: if rows were 40 points in a 120-point
        // picker, ceil(1.5) gives 2, so rows selected-2 to selected+2 are tried.
        const int reach = int(std::ceil(r.height() / h / 2));
        for (int d = -reach; d <= reach; ++d) {
            const int row = selected + d;
            const sk::Rect band{r.minX() + 12, r.midY() - h / 2 + d * h, r.width() - 24, h};
            // With no selection only a dash is shown, in the middle band.
            if (selected < 0) {
                if (d == 0) text("—", band, kRegular, 17, kMutedInk, ui::TextAlignment::Center);
                continue;
            }
            // Bands before the first row or past the last stay empty.
            if (row < 0 || row >= rows) continue;
            // Neighbours fade with distance: 0.6 one row away, 0.35 two away, 0.15 from three on;
            // the selected row is drawn at full strength.
            const double fade = d == 0 ? 1.0 : std::max(0.15, 0.6 - 0.25 * (std::abs(d) - 1));
            text(picker.titleForRow(row, 0), band, d == 0 ? kBold : kRegular, d == 0 ? 18 : 16, d == 0 ? kInk : kMutedInk,
                 ui::TextAlignment::Center, fade);
        }
        list_.PopClipRect();
        // A focused picker shows chevrons on both sides, matching left and right adjusting the
        // focused view.
        if (picker.focused) {
            focusRing(r, kFieldRadius);
            chevron({r.minX() + 16, r.midY()}, 6, kFocus, true);
            chevron({r.maxX() - 16, r.midY()}, 6, kFocus, false);
        }
    }

    void buttonView(const ui::Button& b) {
        const sk::Rect r = ImGuiCanvas::rectInWindow(b);
        const double a = b.enabled ? 1 : 0.45;
        // Plain buttons are link rows: light fill, bold left-aligned title and a chevron.
        if (b.style == ui::ButtonStyle::Plain) {
            fill(r, b.highlighted ? kCardPressed : kLink, kButtonRadius);
            text(b.title, inset(r, 14, 0), kBold, 17, kLinkInk.withAlpha(float(a)), ui::TextAlignment::Left);
            chevron({r.maxX() - 14, r.midY()}, 6, kLinkInk, false);
        } else {
            const sk::Color face = b.style == ui::ButtonStyle::Destructive ? kDestructive : kFilled;
            // The depth colour is the face at 65 percent of each channel.
            const sk::Color shade{face.r * 0.65f, face.g * 0.65f, face.b * 0.65f, face.a};
            sk::Rect top = r;
            // The face is 4 points shorter than the button, leaving the depth showing below;
            // pressing moves it down 3 of those points.
            top.size.height -= 4;
            if (b.highlighted) top.origin.y += 3;
            // Depth first, 4 points lower, then the face over it.
            fill({r.minX(), r.minY() + 4, r.width(), r.height() - 4}, shade.withAlpha(float(a)), kButtonRadius);
            fill(top, face.withAlpha(float(a)), kButtonRadius);
            // The title dims with the disabled alpha through the text's own alpha argument.
            text(b.title, top, kBold, 18, sk::Color::white(), ui::TextAlignment::Center, a);
        }
        if (&b == focused_) focusRing(r, kButtonRadius);
    }

private:
    ImGuiCanvas& c_;
    ImDrawList& list_;
    double alpha_;
    const ui::View* focused_;
};

// Draws only views owned by a navigation stack: the page, every subview but the bar, then the bar
// last so it covers scrolled content.
void paintStack(const ui::View& view, ImGuiCanvas& canvas, double alpha) {
    auto* nav = stackOf(view);
    if (!nav) return;
    // The overlay's alpha times the view's own alpha fades the whole stack.
    Painter painter(canvas, alpha * view.alpha, *nav);
    painter.fill(ImGuiCanvas::rectInWindow(view), kPage);
    for (const auto& sub : view.subviews())
        if (!dynamic_cast<const ui::NavigationBar*>(sub.get())) painter.view(*sub);
    painter.bar(*nav->navigationBar());
}

// Keys, text and the wheel for the stack on top; each acts on the main queue, outside drawing.
bool stackInput(const SDL_Event& event) {
    // Events pass to the game only while no stack is on top.
    auto nav = frontStack();
    if (!nav) return false;
    // Steps hold a weak pointer, so a stack gone before its step runs is not touched.
    std::weak_ptr<ui::NavigationController> weak = nav;
    auto later = [weak](std::function<void(ui::NavigationController&)> step) {
        // Runs later on the main queue, so the controller is not changed from inside event
        // handling or drawing.
        fnd::DispatchQueue::main().async([weak, step] {
            if (auto n = weak.lock()) step(*n);
        });
    };
    switch (event.type) {
        case SDL_TEXTINPUT: {
            std::string typed = event.text.text;
            // The text is captured as its own string, since the event does not outlive this call.
            later([typed](ui::NavigationController& n) { n.typeText(typed); });
            return true;
        }
        case SDL_MOUSEWHEEL: {
            // One wheel notch is 48 points, with the sign flipped so wheel y and the scroll run
            // opposite ways.
            const double dy = -event.wheel.y * 48.0;
            later([dy](ui::NavigationController& n) {
                // Only table screens scroll; other screens ignore the wheel.
                if (auto screen = std::dynamic_pointer_cast<ui::TableViewController>(n.topViewController()))
                    screen->tableView()->scrollBy(dy);
            });
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            std::function<void(ui::NavigationController&)> step;
            // Tab moves focus forward and Shift+Tab back; up and down move focus, left and right
            // adjust it.
            if (key == SDLK_TAB) step = [shift](ui::NavigationController& n) { n.moveFocus(shift ? -1 : 1); };
            else if (key == SDLK_DOWN) step = [](ui::NavigationController& n) { n.moveFocus(1); };
            else if (key == SDLK_UP) step = [](ui::NavigationController& n) { n.moveFocus(-1); };
            else if (key == SDLK_LEFT) step = [](ui::NavigationController& n) { n.adjustFocus(-1); };
            else if (key == SDLK_RIGHT) step = [](ui::NavigationController& n) { n.adjustFocus(1); };
            else if (key == SDLK_BACKSPACE) step = [](ui::NavigationController& n) { n.deleteBackward(); };
            else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                step = [](ui::NavigationController& n) {
                    // Return activates the focused view, or moves focus forward when nothing has
                    // focus.
                    if (n.focusedView()) n.activateFocus();
                    else n.moveFocus(1);
                };
            else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
                step = [](ui::NavigationController& n) {
                    // Escape or back ends editing when a text field has focus; otherwise it goes
                    // back a screen.
                    if (std::dynamic_pointer_cast<ui::TextField>(n.focusedView())) n.focusView(nullptr);
                    else n.goBack();
                };
            if (step) later(step);
            return true;  // no key reaches the game under the editor
        }
        // Key releases and text composition are taken too, so the game sees no half of a key
        // press.
        case SDL_KEYUP:
        case SDL_TEXTEDITING:
            return true;
        // A or Start activate, B goes back, the D-pad moves and adjusts focus; every controller
        // button is kept from the game, even unmapped ones.
        case SDL_CONTROLLERBUTTONDOWN: {
            std::function<void(ui::NavigationController&)> step;
            switch (event.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_A:
                case SDL_CONTROLLER_BUTTON_START:
                    step = [](ui::NavigationController& n) {
                        if (n.focusedView()) n.activateFocus();
                        else n.moveFocus(1);
                    };
                    break;
                case SDL_CONTROLLER_BUTTON_B: step = [](ui::NavigationController& n) { n.goBack(); }; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: step = [](ui::NavigationController& n) { n.moveFocus(1); }; break;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: step = [](ui::NavigationController& n) { n.moveFocus(-1); }; break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: step = [](ui::NavigationController& n) { n.adjustFocus(-1); }; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: step = [](ui::NavigationController& n) { n.adjustFocus(1); }; break;
                default: break;
            }
            if (step) later(step);
            return true;
        }
        default:
            // Mouse and other events are not taken here.
            return false;
    }
}

} // namespace

// Registers the painter once; later calls return at once. It handles views owned by a navigation
// controller and takes input for the front stack.
void installNavigationPainter() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    ImGuiViewPainter painter;
    painter.handles = [](const ui::View& view) { return stackOf(view) != nullptr; };
    painter.paint = paintStack;
    painter.fonts = {kRegular, kBold};
    painter.input = stackInput;
    addImGuiViewPainter(std::move(painter));
}

} // namespace sk::backend
