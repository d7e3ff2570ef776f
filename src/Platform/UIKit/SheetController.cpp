#include "Platform/UIKit/SheetController.h"

#include <map>

#include "Platform/UIKit/Window.h"

namespace ui {

namespace {

std::map<std::string, std::shared_ptr<SheetController>>& lastByKind() {
    static std::map<std::string, std::shared_ptr<SheetController>> last;
    return last;
}
std::shared_ptr<SheetController>& lastShare() {
    static std::shared_ptr<SheetController> last;
    return last;
}

} // namespace

SheetController::SheetController() { modalPresentationStyle = ModalPresentationStyle::OverFullScreen; }

bool SheetController::confirm() {
    if (finished() || !canConfirm()) return false;
    auto self = shared_from_this();
    outcome_ = performConfirm();
    didFinish();
    return true;
}

bool SheetController::cancel() {
    if (finished()) return false;
    auto self = shared_from_this();
    outcome_ = "cancelled";
    didFinish();
    return true;
}

void SheetController::dismissSelf() {
    if (auto presenter = presentingViewController()) presenter->dismissViewController(true);
}

fnd::Dictionary SheetController::describe() const {
    return {{"kind", kind()}, {"title", title}, {"presented", isPresented()}, {"outcome", outcome_}};
}

void SheetController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    auto self = std::static_pointer_cast<SheetController>(shared_from_this());
    lastByKind()[kind()] = self;
    if (kind() != "mail") lastShare() = self;
}

std::shared_ptr<SheetController> SheetController::lastPresented(const std::string& kind) {
    auto it = lastByKind().find(kind);
    return it == lastByKind().end() ? nullptr : it->second;
}

std::shared_ptr<SheetController> SheetController::lastShareSheet() { return lastShare(); }

std::shared_ptr<SheetController> SheetController::topSheet() {
    return std::dynamic_pointer_cast<SheetController>(topMostViewController());
}

void SheetController::forgetLastPresented() {
    lastByKind().clear();
    lastShare().reset();
}

} // namespace ui
