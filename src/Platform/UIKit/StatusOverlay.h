#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/View.h"

namespace ui {

enum class StatusStyle { Status, Error };

// The view of the status overlay: a small rounded panel in the middle of the window with the
// text, a spinner for a status or a cross for an error. It takes no touches.
class StatusOverlayView : public View {
public:
    StatusOverlayView();
    std::string text;
    StatusStyle style = StatusStyle::Status;
    std::string className() const override { return "ZMStatusOverlayView"; }
};

// Short messages over everything: an indefinite status ("Connecting....") that stays until
// dismissed or replaced, and an error ("No internet connection") that goes by itself after
// kErrorSeconds of frame time. Showing replaces what is shown. The overlay lives on the key
// window, in front; without a window only its state is kept.
class StatusOverlay {
public:
    static constexpr double kErrorSeconds = 2.0;

    static void showStatus(const std::string& text);
    static void showError(const std::string& text);
    static void dismiss();

    struct State {
        std::string text;
        StatusStyle style = StatusStyle::Status;
    };
    // What is shown now, if anything.
    static std::optional<State> current();
    static std::shared_ptr<StatusOverlayView> view();
};

} // namespace ui
