/*
 * Runs the matchmaker screen. make checks the request, or builds a default two-player request from
 * an invitation. viewDidAppear starts one Matchmaker search, and the Matchmaker calls found or
 * failed, each of which sets the status and tells the delegate. Cancelling, by a tap or by a key,
 * moves to Cancelled unless a match was already found. layoutFor depends only on the screen size
 * and the slot count; layout() recomputes it for each touch, so hit tests follow the current
 * number of slots.
 */
#include "Platform/GameKit/MatchmakerViewController.h"

#include <algorithm>

#include "Platform/GameKit/LocalPlayer.h"
#include "Platform/GameKit/Matchmaker.h"

namespace gk {
namespace {

constexpr double kCardWidth = 400, kMargin = 24, kPadding = 20, kTitleHeight = 36, kStatusHeight = 28;
constexpr double kSlotHeight = 40, kCancelWidth = 170, kCancelHeight = 46;

// Passes its touches to the screen.
class MatchmakerView : public ui::View {
public:
    explicit MatchmakerView(MatchmakerViewController* controller) : controller_(controller) {}
    // Only the first touch is used.
    void touchesBegan(const ui::Touches& t) override { controller_->touchBegan(t.at(0).locationInView(*this)); }
    void touchesEnded(const ui::Touches& t) override { controller_->touchEnded(t.at(0).locationInView(*this)); }
    std::string className() const override { return "GKMatchmakerView"; }

private:
    MatchmakerViewController* controller_;  // owns the view
};

} // namespace

MatchmakerViewController::MatchmakerViewController(MatchRequest request, InvitePtr invite)
    : request_(request), invite_(std::move(invite)) {
    modalPresentationStyle = ui::ModalPresentationStyle::OverFullScreen;
}

std::shared_ptr<MatchmakerViewController> MatchmakerViewController::make(const MatchRequest& request) {
    // An invalid request gives no screen at all.
    if (!request.isValid()) return nullptr;
    return std::make_shared<MatchmakerViewController>(request, nullptr);
}

std::shared_ptr<MatchmakerViewController> MatchmakerViewController::make(const InvitePtr& invite) {
    if (!invite) return nullptr;
    // MatchRequest's defaults of 2 minimum and 2 maximum players are kept, so an invitation always
    // makes a valid request; only the group and attributes come from the invite.
    MatchRequest request;
    request.playerGroup = invite->playerGroup;
    request.playerAttributes = invite->playerAttributes;
    return std::make_shared<MatchmakerViewController>(request, invite);
}

void MatchmakerViewController::loadView() { setView(std::make_shared<MatchmakerView>(this)); }

std::vector<std::string> MatchmakerViewController::slotNames() const {
    std::vector<std::string> names{LocalPlayer::localPlayer()->alias() + " (you)"};
    if (match_)
        for (const auto& player : match_->players()) names.push_back(player->alias());
    while (int(names.size()) < request_.maxPlayers) names.push_back("");
    return names;
}

MatchmakerViewController::Layout MatchmakerViewController::layoutFor(sk::Size screen, size_t slots) {
    Layout l;
    // Screen width less both margins, clamped to 200..400. For example, 450 gives 402 and then
    // 400; 300 gives 252.
    const double w = std::min(kCardWidth, std::max(200.0, screen.width - 2 * kMargin));
    // With 2 slots: 60 + 36 + 28 + 80 + 46 + 20 = 270. The three paddings are above the title,
    // below the status and above Cancel; the last one is below Cancel.
    const double h = kPadding * 3 + kTitleHeight + kStatusHeight + kSlotHeight * double(slots) + kCancelHeight + kPadding;
    l.card = {(screen.width - w) / 2, (screen.height - h) / 2, w, h};
    double y = l.card.minY() + kPadding;
    const double x = l.card.minX() + kPadding, inner = w - 2 * kPadding;
    l.title = {x, y, inner, kTitleHeight};
    y += kTitleHeight;
    l.status = {x, y, inner, kStatusHeight};
    // A padding separates the status from the first slot.
    y += kStatusHeight + kPadding;
    for (size_t i = 0; i < slots; ++i, y += kSlotHeight) l.slots.push_back({x, y, inner, kSlotHeight});
    y += kPadding;
    l.cancel = {l.card.midX() - kCancelWidth / 2, y, kCancelWidth, kCancelHeight};
    return l;
}

MatchmakerViewController::Layout MatchmakerViewController::layout() const {
    auto v = viewIfLoaded();
    // Before the view loads, a 450 by 800 screen is assumed.
    return layoutFor(v ? v->bounds().size : sk::Size{450, 800}, slotNames().size());
}

// The pressed state is kept only if the finger went down on the button.
void MatchmakerViewController::touchBegan(sk::Point p) { cancelPressed_ = layout().cancel.contains(p); }

void MatchmakerViewController::touchEnded(sk::Point p) {
    // A tap needs both the touch down and the touch up inside Cancel. The pressed state is cleared
    // either way, so lifting the finger elsewhere leaves the button unpressed.
    bool tapped = cancelPressed_ && layout().cancel.contains(p);
    cancelPressed_ = false;
    if (tapped) cancel();
}

sk::Color MatchmakerViewController::dimmingColor() const { return sk::Color::black().withAlpha(0.55f); }

std::string MatchmakerViewController::statusText() const {
    switch (status_) {
        case Status::Searching: return invite_ ? "Joining " + invite_->sender->alias() + "..." : "Finding players...";
        case Status::Found: return "Match found";
        case Status::Failed: return errorText_;
        case Status::Cancelled: return "Cancelled";
    }
    return "";
}

void MatchmakerViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // viewDidAppear can run again when the screen reappears; started_ keeps it to one matchmaking.
    if (started_) return;
    started_ = true;
    // shared_from_this needs the controller to be owned by a shared_ptr, as make() gives.
    Matchmaker::sharedMatchmaker().startMatchmaking(std::static_pointer_cast<MatchmakerViewController>(shared_from_this()));
}

void MatchmakerViewController::found(const MatchPtr& match) {
    status_ = Status::Found;
    // Kept so that slotNames can list the match's players.
    match_ = match;
    if (auto delegate = matchmakerDelegate.lock()) delegate->matchmakerViewControllerDidFindMatch(*this, match);
}

void MatchmakerViewController::failed(const Error& error) {
    status_ = Status::Failed;
    errorText_ = error.localizedDescription;
    if (auto delegate = matchmakerDelegate.lock()) delegate->matchmakerViewControllerDidFailWithError(*this, error);
}

void MatchmakerViewController::cancel() {
    // A found match stands, and repeated cancels do nothing. A failed screen can still be
    // cancelled, which tells the delegate.
    if (status_ == Status::Found || status_ == Status::Cancelled) return;
    status_ = Status::Cancelled;
    // With a delegate, dismissing is left to it. Without one, the screen asks its presenter to
    // dismiss it.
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
