#pragma once
// What the wrapper's source files share, and nothing else includes: the process-wide state and
// the delegate call. GCHub.cpp owns the state (it makes the instance and sets the view
// controller); GCHubLeaderboards.cpp, GCHubAchievements.cpp and GCHubMatches.cpp only read it.
#include <memory>
#include <utility>

#include "Libs/GCHub.h"
#include "Libs/GCHubDelegate.h"
#include "Platform/UIKit/ViewController.h"

namespace gchub {

// The instance lives from the first GCHub::sharedInstance to resetForTesting; the view
// controller that screens are presented from is held weakly, so the wrapper never keeps a
// controller alive, and every use locks it (a controller that is gone is simply absent).
struct Shared {
    std::shared_ptr<GCHub> instance;
    std::weak_ptr<ui::ViewController> delegateViewController;
};

Shared& shared();

// Calls a member of the delegate protocol when the controller adopts it and answers it.
template <typename Member, typename... Args>
void tell(const ui::ViewControllerPtr& controller, Member GCHubDelegate::*member, Args&&... args) {
    auto* delegate = dynamic_cast<GCHubDelegate*>(controller.get());
    if (delegate && delegate->*member) (delegate->*member)(std::forward<Args>(args)...);
}

} // namespace gchub
