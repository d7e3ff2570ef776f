#include "Platform/GameKit/MatchmakerViewController.h"

#include "Platform/GameKit/Matchmaker.h"

namespace gk {

MatchmakerViewController::MatchmakerViewController(MatchRequest request, InvitePtr invite)
    : request_(request), invite_(std::move(invite)) {
    modalPresentationStyle = ui::ModalPresentationStyle::OverFullScreen;
}

std::shared_ptr<MatchmakerViewController> MatchmakerViewController::make(const MatchRequest& request) {
    if (!request.isValid()) return nullptr;
    return std::make_shared<MatchmakerViewController>(request, nullptr);
}

std::shared_ptr<MatchmakerViewController> MatchmakerViewController::make(const InvitePtr& invite) {
    if (!invite) return nullptr;
    MatchRequest request;
    request.playerGroup = invite->playerGroup;
    request.playerAttributes = invite->playerAttributes;
    return std::make_shared<MatchmakerViewController>(request, invite);
}

sk::Color MatchmakerViewController::dimmingColor() const { return sk::Color::black().withAlpha(0.55f); }

std::string MatchmakerViewController::statusText() const {
    switch (status_) {
        case Status::Searching: return invite_ ? "Joining " + invite_->sender->alias() + "…" : "Finding players…";
        case Status::Found: return "Match found";
        case Status::Failed: return errorText_;
        case Status::Cancelled: return "Cancelled";
    }
    return "";
}

void MatchmakerViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    if (started_) return;
    started_ = true;
    Matchmaker::sharedMatchmaker().startMatchmaking(std::static_pointer_cast<MatchmakerViewController>(shared_from_this()));
}

void MatchmakerViewController::found(const MatchPtr& match) {
    status_ = Status::Found;
    match_ = match;
    if (auto delegate = matchmakerDelegate.lock()) delegate->matchmakerViewControllerDidFindMatch(*this, match);
}

void MatchmakerViewController::failed(const Error& error) {
    status_ = Status::Failed;
    errorText_ = error.localizedDescription;
    if (auto delegate = matchmakerDelegate.lock()) delegate->matchmakerViewControllerDidFailWithError(*this, error);
}

void MatchmakerViewController::cancel() {
    if (status_ == Status::Found || status_ == Status::Cancelled) return;
    status_ = Status::Cancelled;
    if (auto delegate = matchmakerDelegate.lock())
        delegate->matchmakerViewControllerWasCancelled(*this);
    else if (auto presenter = presentingViewController())
        presenter->dismissViewController(true);
}

bool MatchmakerViewController::handleKey(const std::string& name) {
    if (name == "Escape" || name == "AC Back" || name == "Return" || name == "Keypad Enter" || name == "Space") {
        cancel();
        return true;
    }
    return false;
}

} // namespace gk
