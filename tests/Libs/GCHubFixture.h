#pragma once
#include <string>
#include <vector>

#include "Libs/GCHub.h"
#include "Platform/GameKit/GameKitFixture.h"
#include "Platform/Services/Reachability.h"
#include "Platform/Services/URLOpener.h"
#include "Platform/UIKit/UiTestHarness.h"

namespace zmtest {

// A view controller that adopts the wrapper's delegate protocol and answers every member,
// logging each call.
class HubDelegateController : public ui::ViewController, public GCHubDelegate {
public:
    HubDelegateController() {
        GCHubAuthenticated = [this](bool on) { log.push_back(on ? "authenticated" : "not authenticated"); };
        GCHubInCache = [this] { log.push_back("in cache"); };
        GCHubMatchStartedWithMatch = [this](const gk::MatchPtr&) { log.push_back("match started"); };
        GCHubMatchRecept = [this](const gk::MatchPtr&, const gk::Data& data, const std::string& playerID) {
            log.push_back(playerID + ": " + std::string(data.begin(), data.end()));
        };
        GCHubMatchEnded = [this] { log.push_back("match ended"); };
        GCHubMatchCancel = [this] { log.push_back("match cancel"); };
        GCHubDidAcceptInviteWithGmkVC = [this](const std::shared_ptr<gk::MatchmakerViewController>&, const gk::InvitePtr&) {
            log.push_back("accepted invite");
        };
    }
    std::vector<std::string> log;
};

// The wrapper over local game services in a headless application whose root controller adopts
// the delegate protocol; the network reachable, the player signed in, no instance yet.
class GCHubTest : public GameKitTest {
protected:
    void SetUp() override {
        GameKitTest::SetUp();
        GCHub::resetForTesting();
        svc::Reachability::setReachableOverride(true);
        svc::URLOpener::resetRecording();
        root = std::make_shared<HubDelegateController>();
        ui.launch(root);
    }

    void TearDown() override {
        GCHub::resetForTesting();
        svc::Reachability::reset();
        GameKitTest::TearDown();
    }

    // The instance over the root controller, with debug output on.
    std::shared_ptr<GCHub> hub() {
        auto h = GCHub::sharedInstance(root);
        GCHub::setDebugMode(true);
        return h;
    }

    static void offline() { svc::Reachability::setReachableOverride(false); }
    static void online() { svc::Reachability::setReachableOverride(true); }

    // The debug texts written since the last call (the wrapper's prefix taken off) and the
    // other console lines as they are.
    std::vector<std::string> console() {
        ui.step();
        std::vector<std::string> lines;
        const std::string prefix = "\n[Game Center Hub] ";
        for (const auto& text : events.texts("console")) {
            if (text.rfind(prefix, 0) == 0 && text.size() > prefix.size())
                lines.push_back(text.substr(prefix.size(), text.size() - prefix.size() - 1));
            else
                lines.push_back(text);
        }
        events.clear();
        return lines;
    }

    // The controller the root presents, as the type asked for.
    template <typename T>
    std::shared_ptr<T> presented() const {
        return std::dynamic_pointer_cast<T>(root->presentedViewController());
    }

    UiHarness ui;
    std::shared_ptr<HubDelegateController> root;
};

using Lines = std::vector<std::string>;

} // namespace zmtest
