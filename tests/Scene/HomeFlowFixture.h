#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Platform/SpriteKit/Scene.h"
#include "Scene/ControllerFixture.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMHomeScene.h"

// The program once the home scene has faded in: the view controller shows it, the shared scroll
// view lies over the view, the sound player records.
class HomeFlowTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        headless.advance(1);
    }

    std::shared_ptr<ZMHomeScene> home() { return ZMHomeScene::current(); }
    sk::Scene* shown() { return headless.view().scene().get(); }

    // Taps the middle of a node as a player would, then lets `seconds` pass.
    void tap(const sk::NodePtr& node, double seconds = 0.7) {
        ASSERT_TRUE(node);
        auto* scene = node->scene();
        ASSERT_TRUE(scene);
        sk::Point centre = node->calculateAccumulatedFrame().center();
        if (auto parent = node->parent()) centre = parent->convertPointToNode(centre, *scene);
        headless.tapAtScene(centre);
        headless.advance(seconds);
    }
    // The first node of that name in the shown scene.
    sk::NodePtr named(const std::string& name) { return shown()->childNodeWithName("//" + name); }
    void tap(const std::string& name, double seconds = 0.7) { tap(named(name), seconds); }
    // The home scene's gift popup claimed as its claim button would, once it is up; returns
    // when the popup has closed.
    void claimShownGift() {
        auto popup = home() ? home()->giftReceiveNode : nullptr;
        ASSERT_TRUE(popup);
        headless.advance(0.5);
        ASSERT_TRUE(popup->hasUnclaimedGift());
        popup->claim();
        headless.advance(ZMGiftReceiveNode::closeDuration);
    }

    // Every sound event's "muted" flag for the named effect, in order.
    std::vector<bool> mutedFlags(const std::string& sound) const {
        std::vector<bool> flags;
        for (const auto& e : events.events()) {
            fnd::Value fields(e.fields);
            if (e.kind == "sound" && fields["name"].stringOr("") == sound) flags.push_back(fields["muted"].boolOr(false));
        }
        return flags;
    }
};
