// The sheets: a board like the alerts'. The compose sheets have a bar (Cancel, title, Send or
// Post), their fields, a text box the player can edit in the window, the image and the
// attachments; the activity sheet has the image and its two buttons at the foot.
//
// Keys while a sheet is in front: Escape cancels, Tab and the arrows move the focus, Enter and
// Space press the focused button or start editing the text; no key reaches the game.
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Backend/ImGui/Painter.h"
#include "Platform/UIKit/ActivityViewController.h"
#include "Platform/UIKit/ComposeViewController.h"
#include "Platform/UIKit/MailComposeViewController.h"

namespace backend::imgui {
namespace {

using ui::SheetController;

const sk::Color kBar = sk::Color::rgb255(247, 230, 200);
const sk::Color kTextInk = sk::Color::rgb255(60, 44, 32);
const sk::Color kLabelInk = sk::Color::rgb255(150, 120, 92);
const sk::Color kLinkInk = sk::Color::rgb255(30, 110, 200);
const sk::Color kBoxEdge = sk::Color::rgb255(214, 190, 160);
const sk::Color kFocus = sk::Color::rgb255(255, 190, 20);
const sk::Color kDocument = sk::Color::rgb255(122, 136, 158);

const TextStyle kTitle{SheetController::kTitleFont, SheetController::kTitleSize, kTitleInk};
const TextStyle kLabel{SheetController::kLabelFont, SheetController::kTextSize, kLabelInk, ui::TextAlignment::Left};
const TextStyle kValue{SheetController::kTextFont, SheetController::kTextSize, kTextInk, ui::TextAlignment::Left};

// The focusable controls of a sheet, in Tab order.
enum class Control { Text, Cancel, Confirm };

// Activity sheets have no text box, so the focus moves between Confirm and Cancel only; compose
// sheets put the text box first.
std::vector<Control> controlsOf(const SheetController& sheet) {
    if (sheet.kind() == "activity") return {Control::Confirm, Control::Cancel};
    return {Control::Text, Control::Cancel, Control::Confirm};
}

// Focus and editing state of a sheet, kept between frames.
struct SheetState {
    // Ties the state to one sheet object; once that sheet is gone the entry is swept, and a new
    // sheet at a reused address gets a fresh state.
    std::weak_ptr<ui::ViewController> owner;
    // A new sheet starts with the confirm button focused.
    Control focus = Control::Confirm;
    bool textActive = false;       // the text box is being edited
    bool activateText = false;     // the text box takes the keyboard next frame
    bool deactivateText = false;   // and gives it back
    bool caretToEnd = false;       // once the keyboard has taken it
};

SheetState& stateOf(SheetController& sheet) {
    static auto* states = new std::map<const SheetController*, SheetState>;  // used until the process ends
    // Entries of sheets that no longer exist are swept on each call, so the map does not grow as
    // sheets come and go.
    std::erase_if(*states, [](const auto& entry) { return entry.second.owner.expired(); });
    SheetState& state = (*states)[&sheet];
    // A new entry has an empty owner, so it is reset here and bound to this sheet; if the sheet
    // isn't held by a shared_ptr the weak pointer is empty and the entry is swept on the next
    // call.
    if (state.owner.lock().get() != &sheet) state = SheetState{sheet.weak_from_this()};
    return state;
}

void press(SheetController& sheet, Control control) {
    if (control == Control::Cancel) sheet.cancel();
    else sheet.confirm();
}

// The editable text of a sheet: the box and ImGui's text field in it.
void textBox(Canvas& canvas, SheetController& sheet, std::string& text, sk::Rect box, SheetState& state) {
    canvas.fill(box, sk::Color::white(), 10);
    const bool focused = state.focus == Control::Text;
    canvas.drawList().AddRect(canvas.pixels(box.origin), canvas.pixels({box.maxX(), box.maxY()}),
                              canvas.color(focused ? kFocus : kBoxEdge), canvas.pixels(10.0), 0,
                              canvas.pixels(focused ? 3.0 : 1.5));
    // Seven colours and one style var are pushed and popped in pairs inside the sheet's font;
    // PushID keeps the field's ImGui id apart from other sheets' fields.
    canvas.withFont(SheetController::kTextFont, SheetController::kTextSize, [&] {
        ImGui::PushID(&sheet);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_Text, canvas.color(kTextInk));
        ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, canvas.color(kFocus.withAlpha(0.45f)));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, canvas.color(kBoxEdge));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabHovered, canvas.color(darker(kBoxEdge, 0.15f)));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabActive, canvas.color(darker(kBoxEdge, 0.3f)));
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(canvas.pixels(8.0), canvas.pixels(6.0)));
        const sk::Rect inner{box.minX() + 2, box.minY() + 2, box.width() - 4, box.height() - 4};
        ImGui::SetCursorScreenPos(canvas.pixels(inner.origin));
        // SetKeyboardFocusHere acts on the next widget, so it must come before InputTextMultiline;
        // caretToEnd is then set for the callback.
        if (state.activateText) {
            ImGui::SetKeyboardFocusHere();
            state.activateText = false;
            state.caretToEnd = true;
        }
        // A canvas that isn't interactive shows the text read-only; CallbackAlways runs the
        // callback on every frame the field is active.
        ImGuiInputTextFlags flags = canvas.interactive() ? ImGuiInputTextFlags_CallbackAlways : ImGuiInputTextFlags_ReadOnly;
        // Taken by the keyboard, the caret starts at the end of the text.
        auto caretToEnd = [](ImGuiInputTextCallbackData* data) {
            auto* pending = static_cast<bool*>(data->UserData);
            if (*pending) {
                // Collapses the selection onto the end of the text once, then clears the flag so
                // later frames leave the caret where the player puts it.
                data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
                *pending = false;
            }
            return 0;
        };
        ImGui::InputTextMultiline("##text", &text, ImVec2(canvas.pixels(inner.width()), canvas.pixels(inner.height())),
                                  flags, caretToEnd, &state.caretToEnd);
        if (canvas.interactive()) {
            // ClearActiveID takes the keyboard from the field after Tab moved the focus off it; if
            // the field wasn't active the request is simply dropped.
            if (state.deactivateText && ImGui::IsItemActive()) ImGui::ClearActiveID();
            state.deactivateText = false;
            // While the field holds the keyboard, key() leaves arrows, Enter and Space to it; the
            // focus follows the field even when it was clicked.
            state.textActive = ImGui::IsItemActive();
            if (state.textActive) state.focus = Control::Text;
        }
        ImGui::PopStyleVar();
        ImGui::PopStyleColor(7);
        ImGui::PopID();
    });
}

// A small document sign: a page with a folded corner.
void documentSign(Canvas& canvas, sk::Rect r, sk::Color color) {
    const double fold = r.width() * 0.35;
    ImVec2 a = canvas.pixels(sk::Point(r.minX(), r.minY())), b = canvas.pixels(sk::Point(r.maxX() - fold, r.minY())),
           c = canvas.pixels(sk::Point(r.maxX(), r.minY() + fold)), d = canvas.pixels(sk::Point(r.maxX(), r.maxY())),
           e = canvas.pixels(sk::Point(r.minX(), r.maxY()));
    ImVec2 points[] = {a, b, c, d, e};
    canvas.drawList().AddConvexPolyFilled(points, 5, canvas.color(color));
    canvas.drawList().AddTriangleFilled(b, c, canvas.pixels(sk::Point(r.maxX() - fold, r.minY() + fold)),
                                        canvas.color(darker(color, 0.25f)));
}

void paint(SheetController& sheet, Canvas& canvas) {
    SheetState& state = stateOf(sheet);
    const auto& l = sheet.sheetLayout();
    const sk::Rect card = canvas.viewRect();
    // Layout rects are relative to the card; at() moves them into view coordinates.
    auto at = [&](sk::Rect r) { return sk::Rect(r.origin + card.origin, r.size); };

    canvas.boardFace(card);
    // The bar is drawn between the board's face and edge, with only its top corners rounded to the
    // board's radius, so the edge stays on top; its divider is inset by the edge width.
    if (l.barHeight > 0) {
        sk::Rect bar{card.minX(), card.minY(), card.width(), l.barHeight};
        canvas.drawList().AddRectFilled(canvas.pixels(bar.origin), canvas.pixels({bar.maxX(), bar.maxY()}),
                                        canvas.color(kBar), canvas.pixels(Canvas::kBoardRadius),
                                        ImDrawFlags_RoundCornersTop);
        const double edge = Canvas::kBoardEdgeWidth;
        canvas.fill({bar.minX() + edge, bar.maxY() - 1, bar.width() - 2 * edge, 1.5}, kBoxEdge);
    }
    canvas.boardEdge(card);
    canvas.textLine(sheet.title, at(l.titleRect), kTitle);

    for (const auto& f : l.fields) {
        const sk::Rect r = at(f.rect);
        // Labels take a fixed 78-point column; the value fills the rest of the row, above a
        // 1-point rule.
        const double labelWidth = 78;
        canvas.textLine(f.label, {r.minX(), r.minY(), labelWidth, r.height()}, kLabel);
        canvas.textLine(f.value, {r.minX() + labelWidth, r.minY(), r.width() - labelWidth, r.height()}, kValue);
        canvas.fill({r.minX(), r.maxY() - 1, r.width(), 1}, kBoxEdge);
    }

    std::string* text = nullptr;
    if (auto* mail = dynamic_cast<ui::MailComposeViewController*>(&sheet)) text = &mail->editableBody();
    // Only mail and compose sheets have editable text; without it, or with an empty text-box rect,
    // no field is drawn.
    if (auto* compose = dynamic_cast<ui::ComposeViewController*>(&sheet)) text = &compose->text();
    if (text && !l.textBox.isEmpty()) textBox(canvas, sheet, *text, at(l.textBox), state);

    auto framedImage = [&](const fnd::Image& image, sk::Rect box) {
        if (image.empty() || box.isEmpty()) return;
        canvas.image(image, box);
        canvas.drawList().AddRect(canvas.pixels(box.origin), canvas.pixels({box.maxX(), box.maxY()}),
                                  canvas.color(kBoxEdge), 0, 0, canvas.pixels(1.5));
    };
    // Only the first image and the first URL of a compose sheet are shown.
    if (auto* compose = dynamic_cast<ui::ComposeViewController*>(&sheet); compose && !compose->images().empty())
        framedImage(compose->images().front(), at(l.imageBox));
    if (auto* activity = dynamic_cast<ui::ActivityViewController*>(&sheet)) framedImage(activity->image(), at(l.imageBox));
    if (auto* compose = dynamic_cast<ui::ComposeViewController*>(&sheet); compose && !compose->urls().empty()) {
        TextStyle link = kValue;
        link.color = kLinkInk;
        canvas.textLine(compose->urls().front(), at(l.linkRect), link);
    }

    for (const auto& a : l.attachments) {
        const sk::Rect r = at(a.rect);
        // Each attachment is a pill rounded by half its height, with a document sign 14 points in,
        // its name from 42 points and its size in the last 104 points, 2 points smaller.
        canvas.fill(r, kBar, r.height() / 2);
        documentSign(canvas, {r.minX() + 14, r.minY() + 8, 18, r.height() - 16}, kDocument);
        canvas.textLine(a.label, {r.minX() + 42, r.minY(), r.width() - 150, r.height()}, kValue);
        TextStyle size = kLabel;
        size.font = SheetController::kTextFont;
        size.size -= 2;
        canvas.textLine(a.value, {r.maxX() - 104, r.minY(), 90, r.height()}, size);
    }

    // Presses are deferred to the main queue instead of running while painting; Cancel stays
    // enabled until the sheet has finished, Confirm only while the sheet can confirm.
    if (canvas.button(sheet.cancelTitle(), at(l.cancelButton), ButtonStyle::Cancel,
                      {.enabled = !sheet.finished(), .focused = state.focus == Control::Cancel, .id = &l.cancelButton,
                       .titleSize = SheetController::kButtonSize}))
        canvas.onMainQueue(sheet, [](SheetController& s) { press(s, Control::Cancel); });
    if (canvas.button(sheet.confirmTitle(), at(l.confirmButton), ButtonStyle::Default,
                      {.enabled = sheet.canConfirm(), .focused = state.focus == Control::Confirm, .id = &l.confirmButton,
                       .titleSize = SheetController::kButtonSize}))
        canvas.onMainQueue(sheet, [](SheetController& s) { press(s, Control::Confirm); });
}

// Moves the focus by one control.
void moveFocus(SheetState& state, const std::vector<Control>& controls, int step) {
    // A focus not in the list counts as index 0. Adding the count before the modulo keeps a step
    // of −1 non-negative: on a compose sheet Text (0) goes back to Confirm (2), and Confirm with
    // +1 wraps to Text.
    auto it = std::find(controls.begin(), controls.end(), state.focus);
    int index = it == controls.end() ? 0 : int(it - controls.begin());
    index = (index + step + int(controls.size())) % int(controls.size());
    Control next = controls[size_t(index)];
    // Leaving the text box asks the next frame to take the keyboard from it; arriving at it asks
    // the next frame to give the keyboard to it.
    if (state.focus == Control::Text && next != Control::Text) {
        state.deactivateText = true;
        state.textActive = false;
    }
    if (next == Control::Text) state.activateText = true;
    state.focus = next;
}

bool key(SheetController& sheet, const sk::KeyEvent& key) {
    // Releases are swallowed too, so no key reaches the game while a sheet is in front.
    if (!key.down) return true;
    SheetState& state = stateOf(sheet);
    const auto controls = controlsOf(sheet);
    auto pressLater = [&sheet](Control control) { onMainQueue(sheet, [control](SheetController& s) { press(s, control); }); };
    if (key.key == sk::Key::Escape) {
        if (!key.repeat) pressLater(Control::Cancel);
    } else if (key.key == sk::Key::Tab) {
        // Tab works even while the text is being edited, so the player can leave the field by
        // keyboard.
        moveFocus(state, controls, key.shift ? -1 : 1);
    } else if (!state.textActive) {
        if (key.key == sk::Key::Right || key.key == sk::Key::Down) moveFocus(state, controls, 1);
        else if (key.key == sk::Key::Left || key.key == sk::Key::Up) moveFocus(state, controls, -1);
        else if ((key.key == sk::Key::Enter || key.key == sk::Key::Space) && !key.repeat) {
            // Enter or Space on the text box starts editing instead of pressing anything.
            if (state.focus == Control::Text) state.activateText = true;
            else pressLater(state.focus);
        }
    }
    return true;
}

const Registration registration(controllerPainter<SheetController>(paint, key));

} // namespace
} // namespace backend::imgui
