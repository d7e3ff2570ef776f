#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/GameKit/Error.h"
#include "Platform/GameKit/Invite.h"
#include "Platform/GameKit/Match.h"
#include "Platform/GameKit/MatchRequest.h"
#include "Platform/UIKit/ViewController.h"

namespace gk {

class MatchmakerViewController;

class MatchmakerViewControllerDelegate {
public:
    virtual ~MatchmakerViewControllerDelegate() = default;
    virtual void matchmakerViewControllerDidFindMatch(MatchmakerViewController& controller, const MatchPtr& match) = 0;
    virtual void matchmakerViewControllerWasCancelled(MatchmakerViewController& controller) = 0;
    virtual void matchmakerViewControllerDidFailWithError(MatchmakerViewController& controller, const Error& error) = 0;
};

// The matchmaker screen over the dimmed game: it looks for players from the moment it appears
// and tells its delegate when a match is found, when matchmaking fails, or when the player
// cancels (its Cancel button, or Escape). The delegate dismisses it.
class MatchmakerViewController : public ui::ViewController {
public:
    MatchmakerViewController(MatchRequest request, InvitePtr invite);
    // None for a request outside 2 <= min <= max <= 4.
    static std::shared_ptr<MatchmakerViewController> make(const MatchRequest& request);
    // None without an invitation.
    static std::shared_ptr<MatchmakerViewController> make(const InvitePtr& invite);

    std::weak_ptr<MatchmakerViewControllerDelegate> matchmakerDelegate;
    const MatchRequest& request() const { return request_; }
    const InvitePtr& invite() const { return invite_; }

    enum class Status { Searching, Found, Failed, Cancelled };
    Status status() const { return status_; }
    // What the screen says under its title ("Finding players...", "Match found", an error).
    std::string statusText() const;
    MatchPtr match() const { return match_; }

    // One line per place of the match: the local player, the players found, then empty places
    // (empty names) up to the request's maximum.
    std::vector<std::string> slotNames() const;

    // Where the card's parts are, in the view's points (the view covers the window).
    struct Layout {
        sk::Rect card, title, status, cancel;
        std::vector<sk::Rect> slots;
    };
    static Layout layoutFor(sk::Size screen, size_t slots);
    Layout layout() const;

    void cancel();
    // A tap on the Cancel button cancels; the finger down on it draws it pressed.
    void touchBegan(sk::Point p);
    void touchEnded(sk::Point p);
    bool isCancelPressed() const { return cancelPressed_; }
    // Escape (or Enter on the Cancel button) cancels. True when the key was used.
    bool handleKey(const std::string& name);

    void loadView() override;
    void viewDidAppear(bool animated) override;
    std::string className() const override { return "GKMatchmakerViewController"; }

protected:
    sk::Color dimmingColor() const override;

private:
    friend class Matchmaker;
    void found(const MatchPtr& match);
    void failed(const Error& error);
    MatchRequest request_;
    InvitePtr invite_;
    Status status_ = Status::Searching;
    std::string errorText_;
    MatchPtr match_;
    bool started_ = false;
    bool cancelPressed_ = false;
};

} // namespace gk
