/*
 * Queues the SDL events ImGui uses and replays them into ImGuiIO once per ImGui frame. push()
 * filters and enqueues. apply() works out the window-to-output scale and drains the queue,
 * stopping early when a mouse button or a key would change a second time, so the rest waits for
 * the next frame and quick presses are not lost. discard() drops everything queued.
 */
#include "Platform/Backend/Sdl/ImGuiInput.h"

#include <imgui.h>

namespace backend::sdl {

bool ImGuiInput::push(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            queue_.push_back(event);
            return true;
        case SDL_WINDOWEVENT:
            // Leaving the window is queued so apply() can move the mouse off-screen; other window
            // events are not ImGui's.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                queue_.push_back(event);
                return true;
            }
            return false;
        default: return false;
    }
}

void ImGuiInput::setUpKeyMap(ImGuiIO& io) {
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Insert] = SDL_SCANCODE_INSERT;
    io.KeyMap[ImGuiKey_Delete] = SDL_SCANCODE_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = SDL_SCANCODE_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = SDL_SCANCODE_A;
    io.KeyMap[ImGuiKey_C] = SDL_SCANCODE_C;
    io.KeyMap[ImGuiKey_V] = SDL_SCANCODE_V;
    io.KeyMap[ImGuiKey_X] = SDL_SCANCODE_X;
    io.KeyMap[ImGuiKey_Y] = SDL_SCANCODE_Y;
    io.KeyMap[ImGuiKey_Z] = SDL_SCANCODE_Z;
}

void ImGuiInput::apply(ImGuiIO& io) {
    setUpKeyMap(io);
    float sx = 1, sy = 1;
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Scale is output pixels per window unit: an 800x600 window with 1600x1200 output gives 2; if
    // any size is zero the scale stays 1.
    if (ww > 0 && wh > 0 && ow > 0 && oh > 0) {
        sx = float(ow) / float(ww);
        sy = float(oh) / float(wh);
    }
    apply(io, sx, sy);
}

void ImGuiInput::apply(ImGuiIO& io, float scaleX, float scaleY) {
    // Tracks which of left, right and middle changed during this call; one flag covers all keys
    // together.
    bool buttonChanged[3] = {false, false, false};
    bool keyChanged = false;
    while (!queue_.empty()) {
        const SDL_Event& e = queue_.front();
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
            // Buttons other than left, right and middle map to -1 and are popped without effect.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                  : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            if (b >= 0) {
                if (buttonChanged[b]) break;  // the next change of this button waits for the next frame
                buttonChanged[b] = true;
                io.MouseDown[b] = e.type == SDL_MOUSEBUTTONDOWN;
                io.MousePos = ImVec2(float(e.button.x) * scaleX, float(e.button.y) * scaleY);
            }
        } else if (e.type == SDL_MOUSEMOTION) {
            io.MousePos = ImVec2(float(e.motion.x) * scaleX, float(e.motion.y) * scaleY);
        } else if (e.type == SDL_MOUSEWHEEL) {
            io.MouseWheelH += float(e.wheel.x);
            io.MouseWheel += float(e.wheel.y);
        } else if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
            int code = e.key.keysym.scancode;
            if (code >= 0 && code < int(IM_ARRAYSIZE(io.KeysDown))) {
                bool down = e.type == SDL_KEYDOWN;
                // After any key has changed state, the next key event that would change state
                // stops the drain and stays queued; a down then up of one key lands on two frames,
                // while repeats of an already-down key pass through.
                if (keyChanged && io.KeysDown[code] != down) break;
                keyChanged = keyChanged || io.KeysDown[code] != down;
                io.KeysDown[code] = down;
            }
            // Modifiers are taken from every key event, even one whose scancode is outside
            // KeysDown.
            SDL_Keymod mods = SDL_Keymod(e.key.keysym.mod);
            io.KeyShift = (mods & KMOD_SHIFT) != 0;
            io.KeyCtrl = (mods & KMOD_CTRL) != 0;
            io.KeyAlt = (mods & KMOD_ALT) != 0;
            io.KeySuper = (mods & KMOD_GUI) != 0;
        } else if (e.type == SDL_TEXTINPUT) {
            io.AddInputCharactersUTF8(e.text.text);
        } else if (e.type == SDL_WINDOWEVENT) {
            // Only leave events are queued, so this marks the mouse as absent.
            io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        }
        // Popped only after handling; a break above leaves that event at the front for the next
        // call.
        queue_.pop_front();
    }
}

} // namespace backend::sdl
