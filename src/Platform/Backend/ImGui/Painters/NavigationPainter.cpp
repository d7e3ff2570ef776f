// Navigation stacks (the level editor): the bar with its title and buttons, the top screen's
// table (clipped and scrolled) with its rows, labels, text fields, pickers and buttons, and the
// keyboard focus. The front stack takes the keys, typed text and the wheel; mouse taps reach
// the widgets as touches through the application.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/Core/TextFit.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/NavigationController.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
#include "Platform/UIKit/TextField.h"
#include "Platform/UIKit/Window.h"

namespace backend::imgui {
namespace {

// The canvas as this painter uses it: window points to output pixels, inks faded by `alpha`.
struct Pen {
    // Held by reference; the Pen is a member of a StackPainter, and each StackPainter is built and
    // dropped inside one paint call.
    Canvas& canvas;
    // Converts a position in window points to its position in output pixels.
    ImVec2 px(sk::Point p) const { return canvas.pixels(p); }
    // Converts a length in points to pixels; every radius, line width and font size below goes
    // through it.
    float len(double points) const { return canvas.pixels(points); }
    // Multiplies the colour's own alpha by `alpha`, so a colour at 0.5 drawn with alpha 0.4 comes
    // out at 0.2.
    ImU32 color(sk::Color c, double alpha) const { return canvas.color(c.withAlpha(float(c.a * alpha))); }
    ImFont* font(const std::string& alias) const { return canvas.font(alias); }
    // The length of one point in pixels, used to turn measured pixel widths back into points.
    double pixelsPerPoint() const { return canvas.pixels(1.0); }
    sk::Rect rectOf(const ui::View& v) const { return canvas.rectOf(v); }
};

// The editor's look: a wooden bar over a warm paper page with white cards.
const sk::Color kBarTop = sk::Color::rgb255(112, 72, 40);
const sk::Color kBarBottom = sk::Color::rgb255(88, 54, 28);
const sk::Color kBarInk = sk::Color::rgb255(255, 244, 222);
const sk::Color kBarButtonInk = sk::Color::rgb255(255, 214, 130);
const sk::Color kPage = sk::Color::rgb255(243, 233, 216);
const sk::Color kCard = sk::Color::rgb255(255, 253, 249);
const sk::Color kCardPressed = sk::Color::rgb255(240, 228, 208);
const sk::Color kSeparator = sk::Color::rgb255(226, 212, 192);
const sk::Color kHeaderInk = sk::Color::rgb255(140, 110, 80);
const sk::Color kFieldFill = sk::Color::rgb255(250, 244, 234);
const sk::Color kFieldEdge = sk::Color::rgb255(214, 196, 170);
const sk::Color kInk = sk::Color::rgb255(52, 34, 20);
const sk::Color kMutedInk = sk::Color::rgb255(150, 128, 104);
const sk::Color kInvalid = sk::Color::rgb255(208, 52, 40);
const sk::Color kFocus = sk::Color::rgb255(255, 166, 0);
const sk::Color kBand = sk::Color::rgb255(244, 230, 206);
const sk::Color kFilled = sk::Color::rgb255(86, 170, 70);
const sk::Color kDestructive = sk::Color::rgb255(214, 74, 58);
const sk::Color kLink = sk::Color::rgb255(246, 235, 218);
const sk::Color kLinkInk = sk::Color::rgb255(120, 70, 30);
// Radii in points, turned into pixels in fill and stroke.
constexpr double kCardRadius = 12, kFieldRadius = 8, kButtonRadius = 10;

const char* kRegular = "HelveticaNeue";

// Shrinks the rect by dx on the left and right and by dy on the top and bottom; negative values
// grow it, as focusRing does with -3.
sk::Rect inset(sk::Rect r, double dx, double dy) { return {r.minX() + dx, r.minY() + dy, r.width() - 2 * dx, r.height() - 2 * dy}; }
sk::Rect offset(sk::Rect r, double dx, double dy) { return {r.minX() + dx, r.minY() + dy, r.width(), r.height()}; }
const char* kBold = "HelveticaNeue-Bold";

// Draws one navigation stack into ImGui's draw list: fill, stroke, text and chevron are the
// primitives, and bar, table, cellView, view and the widget methods build on them, recursing
// through subviews.
class StackPainter {
public:
    // Takes the focused view once, so every focus ring this frame compares addresses against that
    // snapshot; alpha_ starts at 1 and fades every ink.
    StackPainter(Canvas& canvas, const ui::NavigationController& nav)
        : c_{canvas}, list_(canvas.drawList()), alpha_(1), focused_(nav.focusedView().get()),
          interactive_(canvas.interactive()) {}

    // `flags` selects which corners get the radius; 0 leaves ImGui's default of rounding all of
    // them.
    void fill(sk::Rect r, sk::Color color, double radius = 0, ImDrawFlags flags = 0) {
        list_.AddRectFilled(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), c_.color(color, alpha_), c_.len(radius), flags);
    }
    void stroke(sk::Rect r, sk::Color color, double radius, double width) {
        list_.AddRect(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), c_.color(color, alpha_), c_.len(radius), 0, c_.len(width));
    }
    // One line of text in a box: aligned, centred vertically, cut with "…" when too wide.
    void text(const std::string& s, sk::Rect box, const char* font, double size, sk::Color ink, ui::TextAlignment align,
              double alpha = 1) {
        // An empty string or a box with no width draws nothing and skips the font lookup and
        // measuring.
        if (s.empty() || box.width() <= 0) return;
        ImFont* f = c_.font(font);
        // Measures in pixels at the pixel font size, on one line with no wrap width.
        auto width = [&](std::string_view t) {
            return double(f->CalcTextSizeA(c_.len(size), FLT_MAX, 0, t.data(), t.data() + t.size()).x);
        };
        // Both sides of the fit test are in pixels, so the cut matches what ImGui will draw.
        const std::string shown =
            sk::truncatedToFit(s, "…", [&](std::string_view line) { return width(line) <= c_.len(box.width()); });
        const double w = width(shown) / c_.pixelsPerPoint();
        double x = box.minX();
        // With a box from x 100 to 300 and text 80 points wide, Center starts at 160 and Right at
        // 220.
        if (align == ui::TextAlignment::Center) x = box.midX() - w / 2;
        if (align == ui::TextAlignment::Right) x = box.maxX() - w;
        // Treats a line as about 1.2 times the font size tall and centres that: size 17 in a box
        // whose midY is 50 starts at 39.8.
        const double y = box.midY() - size * 0.6;
        list_.AddText(f, c_.len(size), c_.px({x, y}), c_.color(ink, alpha_ * alpha), shown.c_str());
    }
    // Two strokes meeting at `tip`; each arm reaches `size` up or down and 0.6 of `size` away, so
    // tip (100, 50), size 6, left gives (103.6, 44), (100, 50), (103.6, 56).
    void chevron(sk::Point tip, double size, sk::Color ink, bool left, double width = 2.2) {
        const double d = left ? size : -size;
        ImVec2 points[3] = {c_.px({tip.x + d * 0.6, tip.y - size}), c_.px(tip), c_.px({tip.x + d * 0.6, tip.y + size})};
        list_.AddPolyline(points, 3, c_.color(ink, alpha_), 0, c_.len(width));
    }
    // Grows the rect and radius by 3 points so the 3 point orange ring sits outside the widget's
    // edge.
    void focusRing(sk::Rect r, double radius) { stroke(inset(r, -3, -3), kFocus, radius + 3, 3); }

    // Paints the bar's gradient, a 3 point shadow below it, its buttons, then the title in the
    // room the buttons leave.
    void bar(const ui::NavigationBar& bar) {
        const sk::Rect r = c_.rectOf(bar);
        list_.AddRectFilledMultiColor(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), c_.color(kBarTop, alpha_),
                                      c_.color(kBarTop, alpha_), c_.color(kBarBottom, alpha_), c_.color(kBarBottom, alpha_));
        fill({r.minX(), r.maxY(), r.width(), 3}, sk::Color::black().withAlpha(0.18f));
        double left = r.minX(), right = r.maxX();
        for (const auto& b : bar.buttons()) {
            const sk::Rect br = c_.rectOf(*b);
            // Buttons left of the bar's centre push the title's left limit right; all others pull
            // its right limit left.
            if (br.midX() < r.midX()) left = std::max(left, br.maxX());
            else right = std::min(right, br.minX());
            barButton(*b, br);
        }
        // The half-width the title may take, kept symmetric about the centre with a 6 point gap: a
        // bar from 0 to 400 with a left button ending at 90 and a right one starting at 340 gives
        // min(110, 140) - 6 = 104, a title box from 96 to 304.
        const double room = std::max(0.0, std::min(r.midX() - left, right - r.midX()) - 6);
        text(bar.title, {r.midX() - room, r.minY(), 2 * room, r.height()}, kBold, 20, kBarInk, ui::TextAlignment::Center);
    }

    void barButton(const ui::BarButton& b, sk::Rect r) {
        // Disabled buttons draw their ink at 40%.
        const double a = b.enabled ? 1 : 0.4;
        if (b.highlighted) fill(inset(r, 2, 2), sk::Color::white().withAlpha(0.15f), 8);
        const sk::Point m = r.center();
        const sk::Color ink = kBarButtonInk.withAlpha(float(a));
        auto* item = b.item.get();
        // A back button draws its chevron near the left edge and its title 22 points in.
        if (b.isBackButton) {
            chevron({r.minX() + 10, m.y}, 7, ink, true, 2.6);
            text(b.title, {r.minX() + 22, r.minY(), r.width() - 22, r.height()}, kRegular, 17, ink, ui::TextAlignment::Left);
        } else if (item && item->systemItem == ui::BarButtonSystemItem::Add && b.title.empty()) {
            list_.AddLine(c_.px({m.x - 9, m.y}), c_.px({m.x + 9, m.y}), c_.color(ink, alpha_), c_.len(3));
            list_.AddLine(c_.px({m.x, m.y - 9}), c_.px({m.x, m.y + 9}), c_.color(ink, alpha_), c_.len(3));
        } else if (item && item->systemItem == ui::BarButtonSystemItem::Trash && b.title.empty()) {
            fill({m.x - 9, m.y - 8, 18, 2.5}, ink, 1);                 // lid
            fill({m.x - 3, m.y - 11, 6, 3}, ink, 1);                   // handle
            stroke({m.x - 7, m.y - 4, 14, 15}, ink, 2, 2.2);           // can
            for (double x : {-2.5, 2.5}) fill({m.x + x - 0.8, m.y - 1, 1.6, 9}, ink);
        } else {
            // Done items are set in the bold font.
            const bool done = item && item->systemItem == ui::BarButtonSystemItem::Done;
            text(b.title, r, done ? kBold : kRegular, 17, ink, ui::TextAlignment::Center);
        }
        if (&b == focused_) focusRing(inset(r, 2, 2), 8);
    }

    void table(const ui::TableView& table) {
        const sk::Rect r = c_.rectOf(table);
        // Everything up to PopClipRect stays inside the table; the scroll bar is drawn after it.
        list_.PushClipRect(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), true);
        // Content points to window points.
        auto onScreen = [&](sk::Rect content) { return offset(content, r.minX(), r.minY() - table.contentOffset()); };
        // Fetched once for the whole table; each section then draws only the paths in that
        // section.
        const std::vector<ui::IndexPath> visible = table.indexPathsForVisibleRows();
        int total = 0;
        for (int s = 0; s < table.numberOfSections(); ++s) {
            const std::string title = table.titleForHeaderInSection(s);
            if (!title.empty()) {
                const sk::Rect h = onScreen(table.rectForHeader(s));
                text(title, {h.minX() + table.sideInset() + 6, h.maxY() - 24, h.width(), 20}, kBold, 14, kHeaderInk,
                     ui::TextAlignment::Left);
            }
            const int rows = table.numberOfRowsInSection(s);
            // Counts the rows of all sections so the empty text shows only when there are none at
            // all.
            total += rows;
            if (rows == 0) continue;
            // The section's rows on one card, drawn only where it shows (a card's ends beyond the
            // table stay out of the drawing, their corners with them).
            const sk::Rect first = onScreen(table.rectForRow({s, 0}));
            const sk::Rect card{first.minX(), first.minY(), first.width(),
                                onScreen(table.rectForRow({s, rows - 1})).maxY() - first.minY()};
            // Pulls a card's ends in to at most 16 points beyond the table, so any cut corner
            // stays outside the clip: a card starting at y 10 in a table starting at 64 is drawn
            // from 48, and the clip then shows a straight edge.
            const double margin = kCardRadius + 4;
            const double top = std::max(card.minY(), r.minY() - margin);
            const double bottom = std::min(card.maxY(), r.maxY() + margin);
            // A card wholly above or below the table is skipped along with its cells.
            if (top >= bottom) continue;
            const sk::Rect shown{card.minX(), top, card.width(), bottom - top};
            // A faint shadow 2 points below the card.
            fill(offset(shown, 0, 2), sk::Color::black().withAlpha(0.06f), kCardRadius);
            fill(shown, kCard, kCardRadius);
            // A null cell for a visible path is skipped; the first and last flags come from the
            // row's place in its section.
            for (const ui::IndexPath& p : visible)
                if (auto cell = p.section == s ? table.cellForRowAtIndexPath(p) : nullptr)
                    cellView(*cell, p.row == 0, p.row == rows - 1);
        }
        // Shown only when the table has no rows and a non-empty emptyText.
        if (total == 0 && !table.emptyText.empty())
            text(table.emptyText, {r.minX() + 24, r.minY() + 40, r.width() - 48, 60}, kRegular, 17, kMutedInk,
                 ui::TextAlignment::Center);
        list_.PopClipRect();
        // A thin bar shows where a long table is scrolled to.
        if (table.contentHeight() > r.height() + 1) {
            // Its length shows the share in sight (at least 24 points); it runs from the top to
            // the bottom of the table as the list does.
            const double thumb = std::max(24.0, r.height() / table.contentHeight() * r.height());
            // Runs from 0 at the top to 1 when scrolled to the end; the test above keeps the
            // divisor above 1. With height 400 and content 1000, the thumb is 160, and an offset
            // of 300 gives 0.5 and a thumb top 120 points down.
            const double travel = table.contentOffset() / (table.contentHeight() - r.height());
            const double top = r.minY() + travel * (r.height() - thumb);
            // A 3 point bar at the table's right edge, 2 points shorter at each end than the
            // thumb.
            fill({r.maxX() - 5, top + 2, 3, thumb - 4}, sk::Color::black().withAlpha(0.25f), 1.5);
        }
    }

    void cellView(const ui::TableViewCell& cell, bool first, bool last) {
        const sk::Rect r = c_.rectOf(cell);
        // Rounds the corners the row shares with its section's card: both for a lone row, top for
        // the first, bottom for the last, none between.
        ImDrawFlags corners = first && last ? ImDrawFlags_RoundCornersAll
                              : first       ? ImDrawFlags_RoundCornersTop
                              : last        ? ImDrawFlags_RoundCornersBottom
                                            : ImDrawFlags_RoundCornersNone;
        if (cell.highlighted) fill(r, kCardPressed, kCardRadius, corners);
        // Each row but the last draws a 1 point separator along its bottom, starting at the cell's
        // horizontal inset.
        if (!last) fill({r.minX() + ui::TableViewCell::kHorizontalInset, r.maxY() - 1, r.width() - ui::TableViewCell::kHorizontalInset, 1}, kSeparator);
        if (cell.accessoryType == ui::CellAccessory::DisclosureIndicator)
            chevron({r.maxX() - 14, r.midY()}, 6, kMutedInk, false);
        if (&cell == focused_) focusRing(inset(r, 2, 2), kCardRadius - 2);
        // The content view's subviews are drawn over the highlight and separator.
        subviews(*cell.contentView());
    }

    void subviews(const ui::View& parent) {
        for (const auto& sub : parent.subviews()) view(*sub);
    }

    // Hidden or fully transparent views are skipped with all their subviews; the first matching
    // type decides how a view draws, and only views matching none get their background filled and
    // their subviews drawn.
    void view(const ui::View& v) {
        if (v.hidden || v.alpha <= 0) return;
        if (auto* field = dynamic_cast<const ui::TextField*>(&v)) return textField(*field);
        // pickerView takes a mutable picker, so the const is cast away here.
        if (auto* picker = dynamic_cast<const ui::PickerView*>(&v)) return pickerView(*const_cast<ui::PickerView*>(picker));
        if (auto* button = dynamic_cast<const ui::Button*>(&v)) return buttonView(*button);
        if (auto* label = dynamic_cast<const ui::Label*>(&v)) {
            const sk::Rect r = c_.rectOf(*label);
            // Any label whose font name contains "Bold" draws in kBold; all other font names draw
            // in kRegular.
            const bool bold = label->fontName.find("Bold") != std::string::npos;
            text(label->text, r, bold ? kBold : kRegular, label->fontSize, label->textColor, label->textAlignment);
            return;
        }
        // A nested table draws with its own clip, cards and scroll bar.
        if (auto* table = dynamic_cast<const ui::TableView*>(&v)) return this->table(*table);
        if (v.backgroundColor.a > 0) fill(c_.rectOf(v), v.backgroundColor);
        subviews(v);
    }

    void textField(const ui::TextField& field) {
        const sk::Rect r = c_.rectOf(field);
        const bool editing = field.isEditing();
        // Disabled fields draw no box; an invalid field's border is red and 2 points wide, as is
        // an editing field's orange one.
        if (field.enabled) {
            fill(r, editing ? sk::Color::white() : kFieldFill, kFieldRadius);
            stroke(r, field.invalid ? kInvalid : editing ? kFocus : kFieldEdge, kFieldRadius, editing || field.invalid ? 2 : 1);
        }
        const sk::Rect inner = inset(r, 10, 0);
        const sk::Color ink = !field.enabled ? kMutedInk : field.invalid ? kInvalid : kInk;
        // Disabled fields show their text bold in the muted ink.
        const char* font = field.enabled ? kRegular : kBold;
        // The placeholder shows only while the text is empty; while editing, the text box keeps
        // its left edge but loses 6 points on the right.
        if (field.text.empty() && !field.placeholder.empty())
            text(field.placeholder, inner, kRegular, field.fontSize, kMutedInk, field.textAlignment);
        else
            text(field.text, offset(inset(inner, editing ? 3 : 0, 0), editing ? -3 : 0, 0), font, field.fontSize, ink,
                 field.textAlignment);
        // When interactive the caret shows for the first 0.6 of each second of ImGui's clock;
        // otherwise it is always drawn.
        if (editing && (!interactive_ || std::fmod(ImGui::GetTime(), 1.0) < 0.6)) {
            // Right-aligned fields put the caret 2 points inside the right edge; all others put it
            // 1 point after the text's measured width from the left edge.
            const double x = field.textAlignment == ui::TextAlignment::Right ? inner.maxX() - 2 : inner.minX() + textWidth(field.text, font, field.fontSize) + 1;
            fill({x, r.midY() - field.fontSize * 0.6, 2, field.fontSize * 1.2}, kFocus, 1);
        }
    }

    double textWidth(const std::string& s, const char* font, double size) {
        // The text's width in points at the given size.
        return double(c_.font(font)->CalcTextSizeA(c_.len(size), FLT_MAX, 0, s.c_str()).x) / c_.pixelsPerPoint();
    }

    // Shows the selected row in a band across the middle with its neighbours above and below,
    // fading with distance, clipped to the picker.
    void pickerView(ui::PickerView& picker) {
        const sk::Rect r = c_.rectOf(picker);
        fill(r, kFieldFill, kFieldRadius);
        const double h = ui::PickerView::kRowHeight;
        fill({r.minX() + 4, r.midY() - h / 2, r.width() - 8, h}, kBand, 6);
        list_.PushClipRect(c_.px(r.origin), c_.px({r.maxX(), r.maxY()}), true);
        const int rows = picker.numberOfRowsInComponent(0);
        const int selected = picker.selectedRowInComponent(0);
        // Rows to draw on each side of the middle: a picker 160 points tall with 40 point rows
        // gives ceil(2) = 2, so d runs from -2 to 2.
        const int reach = int(std::ceil(r.height() / h / 2));
        for (int d = -reach; d <= reach; ++d) {
            const int row = selected + d;
            const sk::Rect band{r.minX() + 12, r.midY() - h / 2 + d * h, r.width() - 24, h};
            // With no selection only a dash is drawn, in the middle band.
            if (selected < 0) {
                if (d == 0) text("—", band, kRegular, 17, kMutedInk, ui::TextAlignment::Center);
                continue;
            }
            if (row < 0 || row >= rows) continue;
            // The selected row is opaque; neighbours fade to 0.6, 0.35, then 0.15, the floor that
            // holds for any further rows.
            const double fade = d == 0 ? 1.0 : std::max(0.15, 0.6 - 0.25 * (std::abs(d) - 1));
            text(picker.titleForRow(row, 0), band, d == 0 ? kBold : kRegular, d == 0 ? 18 : 16, d == 0 ? kInk : kMutedInk,
                 ui::TextAlignment::Center, fade);
        }
        list_.PopClipRect();
        // A focused picker also gets chevrons at both ends.
        if (picker.focused) {
            focusRing(r, kFieldRadius);
            chevron({r.minX() + 16, r.midY()}, 6, kFocus, true);
            chevron({r.maxX() - 16, r.midY()}, 6, kFocus, false);
        }
    }

    void buttonView(const ui::Button& b) {
        const sk::Rect r = c_.rectOf(b);
        const double a = b.enabled ? 1 : 0.45;
        // Plain buttons are flat link rows with a chevron; the other styles are raised faces over
        // a darker base.
        if (b.style == ui::ButtonStyle::Plain) {
            fill(r, b.highlighted ? kCardPressed : kLink, kButtonRadius);
            text(b.title, inset(r, 14, 0), kBold, 17, kLinkInk.withAlpha(float(a)), ui::TextAlignment::Left);
            chevron({r.maxX() - 14, r.midY()}, 6, kLinkInk, false);
        } else {
            const sk::Color face = b.style == ui::ButtonStyle::Destructive ? kDestructive : kFilled;
            // The base is the face at 65% of its red, green and blue.
            const sk::Color shade{face.r * 0.65f, face.g * 0.65f, face.b * 0.65f, face.a};
            sk::Rect top = r;
            // The face is 4 points shorter than the button, showing the base below it; pressing
            // moves it down 3, leaving 1 point of base.
            top.size.height -= 4;
            if (b.highlighted) top.origin.y += 3;
            fill({r.minX(), r.minY() + 4, r.width(), r.height() - 4}, shade.withAlpha(float(a)), kButtonRadius);
            fill(top, face.withAlpha(float(a)), kButtonRadius);
            // The white title takes the button's fade through the text alpha.
            text(b.title, top, kBold, 18, sk::Color::white(), ui::TextAlignment::Center, a);
        }
        if (&b == focused_) focusRing(r, kButtonRadius);
    }

private:
    Pen c_;
    ImDrawList& list_;
    double alpha_;
    // The focused view when this painter was built.
    const ui::View* focused_;
    // Whether the canvas is live; it decides whether the caret blinks.
    bool interactive_;
};

// Whether the stack is the front controller (nothing presented over it).
bool inFront(const ui::NavigationController& nav) { return ui::topMostViewController().get() == &nav; }

// Paints the page, then every subview but the bar, then the bar so it sits over the scrolled
// table; input is read only after drawing.
void paint(ui::NavigationController& nav, Canvas& canvas) {
    const ui::View& view = canvas.view();
    StackPainter painter(canvas, nav);
    painter.fill(canvas.viewRect(), kPage);
    for (const auto& sub : view.subviews())
        if (!dynamic_cast<const ui::NavigationBar*>(sub.get())) painter.view(*sub);
    painter.bar(*nav.navigationBar());
    // A canvas that is not live, or a stack with something presented over it, only draws.
    if (!canvas.interactive() || !inFront(nav)) return;
    // Typed text and the wheel, as ImGui saw them this frame.
    const ImGuiIO& io = ImGui::GetIO();
    std::string typed;
    // Encodes each typed code point as UTF-8, dropping control characters and DEL: 0xE9 gives the
    // two bytes 0xC3 0xA9.
    for (ImWchar c : io.InputQueueCharacters) {
        if (c < 0x20 || c == 0x7F) continue;
        if (c < 0x80) typed += char(c);
        else if (c < 0x800) typed += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else typed += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    // The text is handed to the stack on the main queue rather than applied while painting.
    if (!typed.empty()) canvas.onMainQueue(nav, [typed](ui::NavigationController& n) { n.typeText(typed); });
    if (io.MouseWheel != 0) {
        // Each wheel step scrolls 48 points; a positive wheel value gives a negative dy.
        const double dy = -io.MouseWheel * 48.0;
        canvas.onMainQueue(nav, [dy](ui::NavigationController& n) {
            // The wheel scrolls only when the top screen is a table screen.
            if (auto screen = std::dynamic_pointer_cast<ui::TableViewController>(n.topViewController()))
                screen->tableView()->scrollBy(dy);
        });
    }
}

// Keys for the front stack: Tab and the arrows move the focus, Left and Right turn a wheel,
// Enter presses, Backspace deletes, Escape leaves a field or goes back. No key reaches the game.
bool key(ui::NavigationController& nav, const sk::KeyEvent& key) {
    // A stack that is not in front leaves the key to others.
    if (!inFront(nav)) return false;
    // Key releases are taken and do nothing.
    if (!key.down) return true;
    std::function<void(ui::NavigationController&)> step;
    switch (key.key) {
        // Shift+Tab moves the focus back.
        case sk::Key::Tab: step = [shift = key.shift](ui::NavigationController& n) { n.moveFocus(shift ? -1 : 1); }; break;
        case sk::Key::Down: step = [](ui::NavigationController& n) { n.moveFocus(1); }; break;
        case sk::Key::Up: step = [](ui::NavigationController& n) { n.moveFocus(-1); }; break;
        case sk::Key::Left: step = [](ui::NavigationController& n) { n.adjustFocus(-1); }; break;
        case sk::Key::Right: step = [](ui::NavigationController& n) { n.adjustFocus(1); }; break;
        case sk::Key::Enter:
            // Enter and Escape ignore repeats; the arrows and Backspace repeat.
            if (!key.repeat)
                step = [](ui::NavigationController& n) {
                    // With nothing focused, Enter moves the focus forward instead.
                    if (n.focusedView()) n.activateFocus();
                    else n.moveFocus(1);
                };
            break;
        case sk::Key::Escape:
            if (!key.repeat)
                step = [](ui::NavigationController& n) {
                    // In a text field Escape drops the focus; anywhere else it goes back a screen.
                    if (std::dynamic_pointer_cast<ui::TextField>(n.focusedView())) n.focusView(nullptr);
                    else n.goBack();
                };
            break;
        default:
            // Backspace is matched by its key name.
            if (key.name == "Backspace") step = [](ui::NavigationController& n) { n.deleteBackward(); };
            break;
    }
    if (step) onMainQueue(nav, step);
    // Every key reaching a front stack is taken, whether or not it did anything.
    return true;
}

Painter navigationPainter() {
    Painter p = controllerPainter<ui::NavigationController>(paint, key);
    p.drawsSubviews = true;
    return p;
}

const Registration registration(navigationPainter());

} // namespace
} // namespace backend::imgui
