// Draws the sheets and the status overlay. A sheet is a cream card like the alerts: the compose
// sheets with a bar (Cancel, title, Send or Post), their fields, a text box the player can edit
// in the window, the image and attachments; the activity sheet with the image and its two
// buttons at the foot. Buttons tapped in the window run on the main queue, outside drawing.
#include "Platform/Backend/Sdl/SheetPainter.h"

#include "Platform/Backend/Sdl/ImGuiLook.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <memory>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/ActivityViewController.h"
#include "Platform/UIKit/ComposeViewController.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/StatusOverlay.h"

namespace sk::backend {

namespace {

using ui::SheetController;

using namespace look;

const sk::Color kBar = sk::Color::rgb255(247, 230, 200);
const sk::Color kTextInk = sk::Color::rgb255(60, 44, 32);
const sk::Color kLabelInk = sk::Color::rgb255(150, 120, 92);
const sk::Color kLinkInk = sk::Color::rgb255(30, 110, 200);
const sk::Color kBoxEdge = sk::Color::rgb255(214, 190, 160);
const sk::Color kFocus = sk::Color::rgb255(255, 190, 20);

// The focusable controls of a sheet, in Tab order.
enum class Control { Text, Cancel, Confirm };

// Activity sheets have no text box, so their Tab order is Confirm then Cancel. Every other sheet
// starts with its text box.
std::vector<Control> controlsOf(const SheetController& sheet) {
    if (sheet.kind() == "activity") return {Control::Confirm, Control::Cancel};
    return {Control::Text, Control::Cancel, Control::Confirm};
}

// Focus and editing state of the sheets, kept between frames.
struct SheetState {
    // Confirm is in both control lists, so a new sheet starts with a focus that moveFocus can
    // find.
    Control focus = Control::Confirm;
    bool textActive = false;       // the text box is being edited
    // These two are requests set by the key handling in observe. textBox carries them out while
    // the next frame is painted.
    bool activateText = false;     // the text box takes the keyboard next frame
    bool deactivateText = false;   // and gives it back
    bool caretToEnd = false;       // once the keyboard has taken it
};

// Keyed by the sheet's address. Painting creates an entry on first use, and observe erases every
// entry but the top sheet's.
std::map<const SheetController*, SheetState>& states() {
    static auto* s = new std::map<const SheetController*, SheetState>;  // used until the process ends
    return *s;
}

// A view's rectangle in window points (views of sheets are not transformed).
sk::Rect windowRect(const ui::View& v) {
    sk::Point o = v.convertPointToView(v.bounds().origin, nullptr);
    return {o, v.bounds().size};
}

class Drawing {
public:
    // px_ turns window points into output pixels for this canvas's frame. alpha_ fades everything
    // this Drawing paints.
    Drawing(SheetCanvas& canvas, double alpha) : c_(canvas), px_{canvas.frame}, alpha_(alpha) {}

    void roundRect(sk::Rect r, double radius, sk::Color color, double alpha = 1) {
        // The per-call alpha multiplies the drawing's alpha. For example, a sheet fading at 0.5
        // with a disabled button at 0.45 paints that button at 0.225.
        look::roundRect(c_.list, px_, r, radius, color, alpha_ * alpha);
    }
    void outline(sk::Rect r, double radius, sk::Color color, double width) {
        // Rounding and stroke width are given in points and converted to pixels. The outline takes
        // no per-call alpha.
        c_.list->AddRect(px_(r.origin), px_({r.maxX(), r.maxY()}), rgba(color, alpha_), px_.len(radius), 0, px_.len(width));
    }

    // Text in one line, cut with "..." to the width; aligned left or centred in the box.
    void line(const char* fontName, double size, std::string text, sk::Rect box, sk::Color color, bool centre) {
        ImFont* font = c_.font(fontName);
        const float px = px_.len(size);
        const float width = px_.len(box.width());
        auto measure = [&](const std::string& s) { return font->CalcTextSizeA(px, FLT_MAX, 0, s.c_str()).x; };
        // Text is cut only when it overflows. Bytes are dropped from the end until the text plus
        // "..." fits. The inner loop also drops UTF-8 continuation bytes (10xxxxxx), so a
        // multi-byte character leaves whole. If nothing fits, only "..." is drawn.
        if (measure(text) > width) {
            while (!text.empty() && measure(text + "...") > width) {
                text.pop_back();
                while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
            }
            text += "...";
        }
        double x = box.minX();
        // measure gives pixels, so it is divided back into points. For example, 120 pixels at 2
        // pixels per point is 60 points, so the text starts 30 points left of the box's middle.
        if (centre) x = box.midX() - measure(text) / c_.frame.pixelsPerPoint / 2;
        // The line's top sits 0.58 × size above the box's middle. For 17-point text in a box whose
        // midY is 100, the text starts at y 90.14.
        sk::Point at(x, box.midY() - size * 0.58);
        c_.list->AddText(font, px, px_(at), rgba(color, alpha_), text.c_str());
    }

    // Lines broken at words to the width, centred, from the top of the box.
    void paragraph(const char* fontName, double size, const std::string& text, sk::Rect box, sk::Color color) {
        ImFont* font = c_.font(fontName);
        const float px = px_.len(size);
        const float scale = px / font->FontSize;
        const char* s = text.c_str();
        const char* end = s + text.size();
        double y = box.minY();
        while (s < end) {
            // The wrap width is in pixels, and scale relates the requested pixel size to the
            // font's own size. If no break point past s comes back, one byte is taken so the loop
            // always advances.
            const char* e = font->CalcWordWrapPositionA(scale, s, end, px_.len(box.width()));
            if (e <= s) e = s + 1;
            float w = font->CalcTextSizeA(px, FLT_MAX, 0, s, e).x;
            c_.list->AddText(font, px, px_({box.midX() - w / c_.frame.pixelsPerPoint / 2, y}), rgba(color, alpha_), s, e);
            y += size * 1.2;
            s = e;
            while (s < end && (*s == ' ' || *s == '\n')) ++s;
        }
    }

    // A pill button like the alerts'. True when clicked in the window.
    bool button(const void* id, const std::string& title, sk::Rect b, sk::Color face, bool enabled, bool focused) {
        bool clicked = false, pressed = false;
        // Hit testing happens only on an interactive canvas. Otherwise the button is only painted
        // and never reports a click. The ID is the layout rect's address, so each button keeps its
        // own ImGui state. The hit area includes kButtonDepth so the pill's raised edge is
        // clickable too.
        if (c_.interactive) {
            ImGui::SetCursorScreenPos(px_(b.origin));
            ImGui::PushID(id);
            clicked = ImGui::InvisibleButton("button", ImVec2(px_.len(b.width()), px_.len(b.height() + kButtonDepth)));
            // The button is shown pressed only while held with the pointer still over it. Dragging
            // off releases the look.
            pressed = ImGui::IsItemActive() && ImGui::IsItemHovered();
            ImGui::PopID();
        }
        // A disabled button is painted at 45% opacity and can still be hit, but its click is
        // masked by the return below.
        double a = enabled ? 1 : 0.45;
        if (focused) {
            // The focus ring extends 4 points past the pill on every side, depth included. For
            // example, a 120-point-wide button gets a 128-point ring, and a radius of half its
            // height makes it a pill.
            sk::Rect ring{b.minX() - 4, b.minY() - 4, b.width() + 8, b.height() + kButtonDepth + 8};
            roundRect(ring, ring.height() / 2, kFocus, a);
        }
        // pill returns the face's rect, which can differ when pressed, so the title follows the
        // face. The title is drawn twice: a half-darkened copy 1.5 points lower, then white on
        // top.
        b = pill(c_.list, px_, b, face, alpha_ * a, pressed);
        sk::Rect shadow = b;
        shadow.origin.y += 1.5;
        line(SheetController::kButtonFont, SheetController::kButtonSize, title, shadow, darker(face, 0.5f), true);
        line(SheetController::kButtonFont, SheetController::kButtonSize, title, b, sk::Color::white(), true);
        return clicked && enabled;
    }

    void image(const fnd::Image& image, sk::Rect box) {
        if (image.empty() || box.isEmpty()) return;
        // A fresh texture is uploaded for each image on each frame. The pitch is width × 4 bytes
        // because the RGBA32 format stores four bytes per pixel.
        SDL_Texture* texture = SDL_CreateTexture(c_.frame.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                                 image.width, image.height);
        // If the texture cannot be created, the image and its outline are both skipped.
        if (!texture) return;
        SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        c_.list->AddImage(texture, px_(box.origin), px_({box.maxX(), box.maxY()}), ImVec2(0, 0), ImVec2(1, 1),
                          rgba(sk::Color::white(), alpha_));
        // The texture goes once the frame has drawn it.
        c_.list->AddCallback(
            [](const ImDrawList*, const ImDrawCmd* cmd) { SDL_DestroyTexture(static_cast<SDL_Texture*>(cmd->UserCallbackData)); },
            texture);
        outline(box, 0, kBoxEdge, 1.5);
    }

    // The editable text of a sheet. Inside the ImGui window only: the box and its text field.
    void textBox(SheetController& sheet, std::string& text, sk::Rect box, SheetState& state) {
        roundRect(box, 10, sk::Color::white());
        // The focused box gets a thicker outline in the focus colour: 3 points instead of 1.5.
        outline(box, 10, state.focus == Control::Text ? kFocus : kBoxEdge, state.focus == Control::Text ? 3 : 1.5);
        ImFont* font = c_.font(SheetController::kTextFont);
        // Pushing the sheet's address makes the "##text" ID distinct for each sheet, so each text
        // box keeps its own editing state.
        ImGui::PushID(&sheet);
        ImGui::PushFont(font);
        // This scales the loaded font to kTextSize in output pixels. The scale is reset to 1 after
        // the field.
        ImGui::SetWindowFontScale(px_.len(SheetController::kTextSize) / font->FontSize);
        // The field's own frame is transparent, so the white rounded box painted above shows
        // through. Exactly seven colours are pushed here, and the PopStyleColor(7) below must
        // match that count.
        ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_Text, rgba(kTextInk));
        ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, rgba(kFocus, 0.45));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrab, rgba(kBoxEdge));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabHovered, rgba(darker(kBoxEdge, 0.15f)));
        ImGui::PushStyleColor(ImGuiCol_ScrollbarGrabActive, rgba(darker(kBoxEdge, 0.3f)));
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(px_.len(8), px_.len(6)));
        // The field is inset 2 points so it stays inside the outline.
        const sk::Rect inner{box.minX() + 2, box.minY() + 2, box.width() - 4, box.height() - 4};
        ImGui::SetCursorScreenPos(px_(inner.origin));
        // The request is consumed once: SetKeyboardFocusHere gives the keyboard to the next
        // widget, the text field. Then caretToEnd is armed for its callback.
        if (state.activateText) {
            ImGui::SetKeyboardFocusHere();
            state.activateText = false;
            state.caretToEnd = true;
        }
        // With CallbackAlways, the callback runs on each frame the field is active. It moves the
        // caret only while the flag is pending, then clears the flag. On a non-interactive canvas
        // the field is read-only and gets no callback, so the flag stays armed.
        ImGuiInputTextFlags flags = c_.interactive ? ImGuiInputTextFlags_CallbackAlways : ImGuiInputTextFlags_ReadOnly;
        // Taken by the keyboard, the caret starts at the end of the text.
        auto caretToEnd = [](ImGuiInputTextCallbackData* data) {
            auto* pending = static_cast<bool*>(data->UserData);
            if (*pending) {
                data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
                *pending = false;
            }
            return 0;
        };
        ImGui::InputTextMultiline("##text", &text, ImVec2(px_.len(inner.width()), px_.len(inner.height())), flags,
                                  caretToEnd, &state.caretToEnd);
        if (c_.interactive) {
            // A Tab away from the box drops ImGui's keyboard focus. The request is cleared either
            // way so it cannot act on a later frame.
            if (state.deactivateText && ImGui::IsItemActive()) ImGui::ClearActiveID();
            state.deactivateText = false;
            // textActive mirrors ImGui's state. Clicking into the box also moves the sheet's focus
            // to Text.
            state.textActive = ImGui::IsItemActive();
            if (state.textActive) state.focus = Control::Text;
        }
        ImGui::PopStyleVar();
        ImGui::PopStyleColor(7);
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
        ImGui::PopID();
    }

    // A small document sign: a page with a folded corner.
    void documentSign(sk::Rect r, sk::Color color) {
        // The page outline runs through five corners; the top-right corner is cut back by 35% of
        // the width. For an 18-point-wide sign the fold is 6.3 points, and a darker triangle fills
        // the fold.
        ImVec2 a = px_({r.minX(), r.minY()}), b = px_({r.maxX() - r.width() * 0.35, r.minY()}),
               c = px_({r.maxX(), r.minY() + r.width() * 0.35}), d = px_({r.maxX(), r.maxY()}), e = px_({r.minX(), r.maxY()});
        ImVec2 points[] = {a, b, c, d, e};
        c_.list->AddConvexPolyFilled(points, 5, rgba(color));
        c_.list->AddTriangleFilled(b, c, px_({r.maxX() - r.width() * 0.35, r.minY() + r.width() * 0.35}),
                                   rgba(darker(color, 0.25f)));
    }

    SheetCanvas& canvas() { return c_; }

private:
    SheetCanvas& c_;
    Pixels px_;
    double alpha_;
};

void tapLater(const std::weak_ptr<ui::ViewController>& weak, Control control) {
    // cancel and confirm run later on the main queue, not during painting or event handling. A
    // sheet released before then is ignored through the weak pointer.
    fnd::DispatchQueue::main().async([weak, control] {
        auto sheet = std::dynamic_pointer_cast<SheetController>(weak.lock());
        if (!sheet) return;
        if (control == Control::Cancel) sheet->cancel();
        else sheet->confirm();
    });
}

void paintSheet(SheetController& sheet, const ui::View& view, double alpha, SheetCanvas& canvas) {
    // operator[] gives a default state the first time a sheet is painted.
    SheetState& state = states()[&sheet];
    const auto& l = sheet.sheetLayout();
    Drawing d(canvas, alpha);
    const sk::Rect card = windowRect(view);
    // Layout rects are relative to the card; this moves them into window points.
    auto at = [&](sk::Rect r) { return sk::Rect(r.origin + card.origin, r.size); };

    // Painting order: card face, then the bar with only its top corners rounded, then the card
    // edge over the bar, then the title. A 1.5-point rule inset by the edge width marks the bar's
    // foot.
    cardFace(canvas.list, Pixels{canvas.frame}, card, alpha);
    if (l.barHeight > 0) {
        sk::Rect bar{card.minX(), card.minY(), card.width(), l.barHeight};
        canvas.list->AddRectFilled(Pixels{canvas.frame}(bar.origin), Pixels{canvas.frame}({bar.maxX(), bar.maxY()}),
                                   rgba(kBar, alpha), Pixels{canvas.frame}.len(kCardRadius), ImDrawFlags_RoundCornersTop);
        d.roundRect({bar.minX() + kCardEdgeWidth, bar.maxY() - 1, bar.width() - 2 * kCardEdgeWidth, 1.5}, 0, kBoxEdge);
    }
    cardEdge(canvas.list, Pixels{canvas.frame}, card, alpha);
    d.line(SheetController::kTitleFont, SheetController::kTitleSize, sheet.title, at(l.titleRect), kTitleInk, true);

    for (const auto& f : l.fields) {
        sk::Rect r = at(f.rect);
        // Each field has its label in a 78-point column, its value in the rest of the row, and a
        // 1-point rule under the row.
        const double labelWidth = 78;
        d.line(SheetController::kLabelFont, SheetController::kTextSize, f.label, {r.minX(), r.minY(), labelWidth, r.height()},
               kLabelInk, false);
        d.line(SheetController::kTextFont, SheetController::kTextSize, f.value,
               {r.minX() + labelWidth, r.minY(), r.width() - labelWidth, r.height()}, kTextInk, false);
        d.roundRect({r.minX(), r.maxY() - 1, r.width(), 1}, 0, kBoxEdge);
    }

    std::string* text = nullptr;
    // text points at the controller's own string, so typing in the box edits the controller
    // directly. If the compose cast succeeds, its text is the one used.
    if (auto* mail = dynamic_cast<ui::MailComposeViewController*>(&sheet)) text = &mail->editableBody();
    if (auto* compose = dynamic_cast<ui::ComposeViewController*>(&sheet)) text = &compose->text();
    if (text && !l.textBox.isEmpty()) d.textBox(sheet, *text, at(l.textBox), state);

    // Only the first image and the first URL are shown.
    if (auto* compose = dynamic_cast<ui::ComposeViewController*>(&sheet); compose && !compose->images().empty())
        d.image(compose->images().front(), at(l.imageBox));
    if (auto* activity = dynamic_cast<ui::ActivityViewController*>(&sheet)) d.image(activity->image(), at(l.imageBox));
    if (auto* compose = dynamic_cast<ui::ComposeViewController*>(&sheet); compose && !compose->urls().empty())
        d.line(SheetController::kTextFont, SheetController::kTextSize, compose->urls().front(), at(l.linkRect), kLinkInk,
               false);

    for (const auto& a : l.attachments) {
        sk::Rect r = at(a.rect);
        // An attachment is a pill holding a document sign 14 points in, a label from 42 points in,
        // and a 90-point value column ending 14 points before the right edge, set 2 points
        // smaller.
        d.roundRect(r, r.height() / 2, kBar);
        d.documentSign({r.minX() + 14, r.minY() + 8, 18, r.height() - 16}, kCancelButton);
        d.line(SheetController::kTextFont, SheetController::kTextSize, a.label,
               {r.minX() + 42, r.minY(), r.width() - 150, r.height()}, kTextInk, false);
        d.line(SheetController::kTextFont, SheetController::kTextSize - 2, a.value,
               {r.maxX() - 104, r.minY(), 90, r.height()}, kLabelInk, false);
    }

    // Cancel is disabled once the sheet has finished; Confirm is enabled only when the sheet
    // allows it.
    const bool finished = sheet.finished();
    if (d.button(&l.cancelButton, sheet.cancelTitle(), at(l.cancelButton), kCancelButton, !finished,
                 state.focus == Control::Cancel))
        tapLater(sheet.weak_from_this(), Control::Cancel);
    if (d.button(&l.confirmButton, sheet.confirmTitle(), at(l.confirmButton), kDefaultButton, sheet.canConfirm(),
                 state.focus == Control::Confirm))
        tapLater(sheet.weak_from_this(), Control::Confirm);
}

void paintStatus(const ui::StatusOverlayView& view, double alpha, SheetCanvas& canvas) {
    if (view.text.empty()) return;
    Drawing d(canvas, alpha);
    Pixels px{canvas.frame};
    const sk::Rect area = windowRect(view);
    const double size = 17;
    ImFont* font = canvas.font(ui::Label::kDefaultFont);
    double textWidth = font->CalcTextSizeA(px.len(size), FLT_MAX, 0, view.text.c_str()).x / canvas.frame.pixelsPerPoint;
    // The panel is the text width plus 48, kept between 170 and the area width less 48. The inner
    // max keeps a narrow area from inverting the range. For example, 300-point text in an
    // 800-point area gives a width of 348, a wrap of 316, one line, and a height of 96 + 20.4 =
    // 116.4.
    const double width = std::clamp(textWidth + 48, 170.0, std::max(170.0, area.width() - 48));
    const double wrap = width - 32;
    const int lines = int(std::ceil(textWidth / wrap));
    const double height = 96 + size * 1.2 * lines;
    sk::Rect panel{area.midX() - width / 2, area.midY() - height / 2, width, height};
    d.roundRect(panel, 16, sk::Color::black().withAlpha(0.78f));

    const sk::Point centre(panel.midX(), panel.minY() + 40);
    if (view.style == ui::StatusStyle::Status) {
        // Twelve spokes run from radius 9 to 18, with opacity rising from 0.25 to 1. The angle
        // adds ImGui time in turns, so the wheel makes one turn per second. On a non-interactive
        // canvas it stands still.
        const double spin = canvas.interactive ? ImGui::GetTime() : 0;
        for (int i = 0; i < 12; ++i) {
            double angle = (i / 12.0 + spin) * 2 * M_PI;
            sk::Point a(centre.x + std::cos(angle) * 9, centre.y + std::sin(angle) * 9);
            sk::Point b(centre.x + std::cos(angle) * 18, centre.y + std::sin(angle) * 18);
            canvas.list->AddLine(px(a), px(b), rgba(sk::Color::white(), alpha * (0.25 + 0.75 * i / 11.0)), px.len(3.5));
        }
    } else {
        // Any other style shows a circle with an X whose arms reach 8 points each way.
        canvas.list->AddCircle(px(centre), px.len(18), rgba(sk::Color::white(), alpha), 32, px.len(3));
        const double k = 8;
        canvas.list->AddLine(px({centre.x - k, centre.y - k}), px({centre.x + k, centre.y + k}), rgba(sk::Color::white(), alpha),
                             px.len(3.5));
        canvas.list->AddLine(px({centre.x + k, centre.y - k}), px({centre.x - k, centre.y + k}), rgba(sk::Color::white(), alpha),
                             px.len(3.5));
    }
    // The text starts 72 points below the panel's top, inset 16 on each side.
    d.paragraph(ui::Label::kDefaultFont, size, view.text, {panel.minX() + 16, panel.minY() + 72, wrap, height - 80},
                sk::Color::white());
}

// Moves the focus of the top sheet by one control.
void moveFocus(SheetState& state, const std::vector<Control>& controls, int step) {
    auto it = std::find(controls.begin(), controls.end(), state.focus);
    // A focus not in the list counts as the first control. Adding the size before the modulo keeps
    // a step of -1 non-negative. For example, with focus on Text (0), Shift-Tab gives (0 - 1 + 3)
    // % 3 = 2, which is Confirm.
    int index = it == controls.end() ? 0 : int(it - controls.begin());
    index = (index + step + int(controls.size())) % int(controls.size());
    Control next = controls[size_t(index)];
    // Leaving the text box asks textBox to release the keyboard; entering it asks textBox to take
    // it.
    if (state.focus == Control::Text && next != Control::Text) {
        state.deactivateText = true;
        state.textActive = false;
    }
    if (next == Control::Text) state.activateText = true;
    state.focus = next;
}

} // namespace

// Status overlays and the views of sheet controllers are painted here.
bool SheetPainter::draws(const ui::View& view) {
    if (dynamic_cast<const ui::StatusOverlayView*>(&view)) return true;
    return dynamic_cast<SheetController*>(view.viewController()) != nullptr;
}

// This lists every font name the painting code asks the canvas for.
std::vector<std::string> SheetPainter::fonts() {
    return {SheetController::kTitleFont, SheetController::kButtonFont, SheetController::kTextFont,
            SheetController::kLabelFont, ui::Label::kDefaultFont};
}

void SheetPainter::paint(const ui::View& view, double alpha, SheetCanvas& canvas) {
    if (auto* status = dynamic_cast<const ui::StatusOverlayView*>(&view)) {
        paintStatus(*status, alpha, canvas);
        return;
    }
    if (auto* sheet = dynamic_cast<SheetController*>(view.viewController())) paintSheet(*sheet, view, alpha, canvas);
}

bool SheetPainter::observe(const SDL_Event& event) {
    auto sheet = SheetController::topSheet();
    // Forget the state of sheets that are gone.
    for (auto it = states().begin(); it != states().end();)
        it = it->first == sheet.get() ? std::next(it) : states().erase(it);
    if (!sheet) return false;
    // While a sheet is up, text input, editing and key releases are taken from the game. Key
    // presses are handled below.
    if (event.type == SDL_TEXTINPUT || event.type == SDL_TEXTEDITING || event.type == SDL_KEYUP) return true;
    if (event.type != SDL_KEYDOWN) return false;
    SheetState& state = states()[sheet.get()];
    const auto controls = controlsOf(*sheet);
    const SDL_Keycode key = event.key.keysym.sym;
    const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
    std::weak_ptr<ui::ViewController> weak = sheet;
    // Escape and Android's back key cancel the sheet. Key repeats are ignored so one press cancels
    // once.
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        if (!event.key.repeat) tapLater(weak, Control::Cancel);
    } else if (key == SDLK_TAB) {
        moveFocus(state, controls, shift ? -1 : 1);
    } else if (!state.textActive) {
        if (key == SDLK_RIGHT || key == SDLK_DOWN) moveFocus(state, controls, 1);
        else if (key == SDLK_LEFT || key == SDLK_UP) moveFocus(state, controls, -1);
        else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) && !event.key.repeat) {
            if (state.focus == Control::Text) state.activateText = true;
            else tapLater(weak, state.focus);
        }
    }
    return true;  // a sheet keeps keys from the game
}

} // namespace sk::backend
