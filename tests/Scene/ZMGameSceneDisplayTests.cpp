// The game scene's set-up from its scene file, its heads-up display on the three device presets,
// the stage dots, the chestnut markers, the video gift and the contact table.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "Extension/ZMParticle.h"
#include "GameItem/Obstacle/ZMBrokenObstacle.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "Platform/Core/Platform.h"
#include "Platform/Services/Device.h"
#include "Platform/Services/RewardedVideo.h"
#include "Platform/SpriteKit/BitmapLabelNode.h"
#include "Platform/SpriteKit/EmitterNode.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGamesNode.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "Scene/GameRunFixture.h"
#include "Scene/ZMContinueNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMGiftReceiveNode.h"
#include "Scene/ZMKnifeShopNode.h"
#include "Scene/ZMNextChallengeNode.h"
#include "Scene/ZMPauseNode.h"
#include "Scene/ZMScene.h"
#include "Scene/ZMSettingNode.h"

namespace {

// A node's accumulated frame in scene coordinates.
sk::Rect sceneFrame(const sk::Node& node, const sk::Scene& scene) {
    sk::Rect r = node.calculateAccumulatedFrame();
    const sk::Node* parent = node.parent();
    if (!parent) return r;
    sk::Point a = parent->convertPointToNode({r.minX(), r.minY()}, scene);
    sk::Point b = parent->convertPointToNode({r.maxX(), r.maxY()}, scene);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool overlap(const sk::Rect& a, const sk::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

bool inside(const sk::Rect& r, const sk::Rect& bounds) {
    return r.minX() >= bounds.minX() && r.maxX() <= bounds.maxX() && r.minY() >= bounds.minY() &&
           r.maxY() <= bounds.maxY();
}

// The node's z in the draw order: the sum of the z positions from the scene down.
double globalZ(const sk::Node& node) {
    double z = 0;
    for (const sk::Node* n = &node; n; n = n->parent()) z += n->zPosition;
    return z;
}

// `visit` on every sprite or label at or below `node` that is not hidden.
void forEachDrawn(const sk::Node& node, const std::function<void(const sk::Node&)>& visit) {
    if (node.hidden) return;
    if (dynamic_cast<const sk::SpriteNode*>(&node) || dynamic_cast<const sk::LabelNode*>(&node) ||
        dynamic_cast<const sk::BitmapLabelNode*>(&node))
        visit(node);
    for (const auto& child : node.children()) forEachDrawn(*child, visit);
}

sk::Rect unite(const sk::Rect& a, const sk::Rect& b) {
    const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return {x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

class GameDisplayTest : public GameRunTest {
protected:
    void TearDown() override {
        GameRunTest::TearDown();
        svc::Device::reset();
    }

    // A run on a device preset, its display filled with wide values, the entrance over.
    void startOn(const std::string& preset, bool challenge) {
        const auto device = *sk::DevicePreset::named(preset);
        svc::Device::current().applyPreset(device);
        view = std::make_unique<zmtest::Headless>(device.screen);
        ZMRunState::shared().isChallengeMode = challenge;
        ZMUserData::shared().setEgg(99999);
        ZMUserData::shared().setHeart(99);
        startWithLevels([](int) { return CodeLevelNode::simpleLevel(12); });
        advance(1);
        scene->updateScoreLabel(8888);
        if (challenge) {
            if (auto label = sk::nodeCast<sk::LabelNode>(scene->lbLevel)) label->text = "ANCIENT CHALLENGE 50";
            advance(0.1);
            scene->updateStageProgress(2, 5);
        }
    }

    // `check` on a fresh run (see startOn) on each device preset, in the classic mode and, when
    // asked, in a challenge.
    void onEveryDevice(bool challengeToo, const std::function<void(const std::string&, bool)>& check) {
        for (const char* preset : {"phone", "tall", "tablet"})
            for (bool challenge : {false, true}) {
                if (challenge && !challengeToo) continue;
                SCOPED_TRACE(std::string(preset) + (challenge ? " challenge" : " classic"));
                startOn(preset, challenge);
                check(preset, challenge);
                scene.reset();
                view.reset();
                GameViewController::setShared(nullptr);
                controller = std::make_shared<GameViewController>();
                GameViewController::setShared(controller);
            }
    }

    // The display's parts, each as one rectangle of the scene.
    std::vector<std::pair<std::string, sk::Rect>> displayParts() const {
        auto top = scene->childNodeWithName("TopNode");
        auto frameOf = [&](const std::string& name) { return sceneFrame(*top->childNodeWithName(name), *scene); };
        std::vector<std::pair<std::string, sk::Rect>> parts = {
            {"pause", frameOf("pauseBtn")},
            {"score", sceneFrame(*scene->scoreLabel, *scene)},
            {"chestnuts", frameOf("Egg")},
            {"hearts", unite(unite(frameOf("HeartCircle"), frameOf("HeartIcon")), sceneFrame(*scene->heartLabel, *scene))},
            {"knives", sceneFrame(*scene->leftNode, *scene)},
        };
        if (ZMRunState::shared().isChallengeMode) {
            parts.push_back({"challenge", sceneFrame(*scene->lbLevel, *scene)});
            parts.push_back({"stages", frameOf("ChallengeLevel")});
        } else {
            parts.push_back({"level", frameOf("board")});
        }
        return parts;
    }

    // Whether the display draws nothing while a popup is up: the screen with the display and the
    // screen without it are the same picture.
    bool displayCovered() {
        const std::vector<sk::NodePtr> display = {scene->childNodeWithName("TopNode"), scene->leftNode};
        const fnd::Image shown = view->screenshot();
        for (const auto& part : display) part->hidden = true;
        const fnd::Image hidden = view->screenshot();
        for (const auto& part : display) part->hidden = false;
        return shown.rgba == hidden.rgba;
    }

    // The scene's popup `name`, shown.
    template <class Popup>
    std::shared_ptr<ZMPopupNode> shownChild(const std::string& name) {
        auto popup = sk::nodeCast<Popup>(scene->childNodeWithName(name));
        if (popup) popup->show();
        return popup;
    }

    // Whether no drawn part of the display meets a drawn part of the popup.
    bool displayClearOf(const sk::Node& popup) {
        std::vector<sk::Rect> panel;
        forEachDrawn(popup, [&](const sk::Node& n) { panel.push_back(sceneFrame(n, *scene)); });
        bool clear = true;
        for (const auto& part : {scene->childNodeWithName("TopNode"), scene->leftNode})
            forEachDrawn(*part, [&](const sk::Node& n) {
                const sk::Rect r = sceneFrame(n, *scene);
                for (const auto& p : panel) clear = clear && !overlap(r, p);
            });
        return clear;
    }

    int flares() const {
        int n = 0;
        for (const auto& child : scene->children()) n += sk::nodeCast<sk::EmitterNode>(child) && child->zPosition == 5;
        return n;
    }
};

} // namespace

TEST_F(GameDisplayTest, NothingOfTheDisplayOverlapsOrLeavesTheScreenOnAnyDevice) {
    onEveryDevice(true, [&](const std::string& preset, bool challenge) {
        const sk::Rect shown = scene->visibleRect();
        const auto parts = displayParts();
        for (size_t i = 0; i < parts.size(); ++i) {
            const sk::Rect& r = parts[i].second;
            EXPECT_TRUE(inside(r, shown)) << parts[i].first;
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(r, parts[j].second)) << parts[i].first << " / " << parts[j].second.minX() << " "
                                                          << parts[j].first;
        }
        view->saveScreenshot("game-display-" + preset + (challenge ? "-challenge" : ""), 2);
    });
}

TEST_F(GameDisplayTest, ThePausePopupsMoreGamesRowShowsWholeBelowItsBoardOnEveryDevice) {
    onEveryDevice(false, [&](const std::string&, bool) {
        scene->pauseNode->show();
        advance(1);
        const auto& base = scene->pauseNode->baseNode;
        std::shared_ptr<QPMoreGamesNode> row;
        for (const auto& child : base->children())
            if (auto grid = sk::nodeCast<QPMoreGamesNode>(child)) row = grid;
        ASSERT_TRUE(row);
        // A row that touches the screen's edge or the board reads as cut: it keeps 8 points clear.
        const sk::Rect r = sceneFrame(*row, *scene);
        const sk::Rect frame{r.minX() - 8, r.minY() - 8, r.width() + 16, r.height() + 16};
        EXPECT_TRUE(inside(frame, scene->visibleRect()));
        EXPECT_FALSE(overlap(frame, sceneFrame(*base->childNodeWithName("board"), *scene)));
    });
}

// Every popup of a run, on each device and in both modes: the display under it is covered whole,
// or else lies clear of it; nothing of it shows cut or overlapped.
TEST_F(GameDisplayTest, WhileAPopupIsUpNothingOfTheDisplayShowsThroughOrUnderIt) {
    onEveryDevice(true, [&](const std::string&, bool) {
        struct Popup {
            std::string name;
            std::function<std::shared_ptr<ZMPopupNode>()> show;
        };
        const Popup popups[] = {
            {"continue for chestnuts", [&] { scene->continueNode->show(ZMContinueItemUse::egg); return scene->continueNode; }},
            {"continue for a video", [&] { scene->continueNode->show(ZMContinueItemUse::reward); return scene->continueNode; }},
            {"game over", [&] { scene->gameoverNode->show(); return scene->gameoverNode; }},
            {"challenge completed", [&] { scene->nextChallengeNode->show({}); return scene->nextChallengeNode; }},
            {"challenge failed", [&] { scene->failedChallengeNode->show(); return scene->failedChallengeNode; }},
            {"gift", [&] {
                 scene->giftReceiveNode->showGift(ZMGiftType::egg, 60, {}, true, {});
                 return scene->giftReceiveNode;
             }},
            {"pause", [&] { scene->pauseNode->show(); return scene->pauseNode; }},
            {"settings", [&] { return shownChild<ZMSettingNode>("Setting"); }},
            {"knife shop", [&] { return shownChild<ZMKnifeShopNode>("KnifeShop"); }},
        };
        for (const Popup& popup : popups) {
            SCOPED_TRACE(popup.name);
            auto shown = popup.show();
            ASSERT_TRUE(shown);
            advance(1.5);
            ASSERT_TRUE(shown->isShowing());
            EXPECT_TRUE(displayCovered() || displayClearOf(*shown));
            shown->hideImmediately();
            scene->continueNode->reset();  // its clock stops
        }
    });
}

// The knife shop's page window shows the page in view and nothing of its neighbours, also where
// the screen is wider than a page.
TEST_F(GameDisplayTest, TheKnifeShopShowsOnlyThePageInView) {
    onEveryDevice(false, [&](const std::string&, bool) {
        auto shop = sk::nodeCast<ZMKnifeShopNode>(scene->childNodeWithName("KnifeShop"));
        ASSERT_TRUE(shop);
        shop->show();
        advance(1.5);
        ASSERT_TRUE(shop->knifeListNode);
        std::vector<sk::NodePtr> others;
        for (const auto& page : shop->knifeListNode->children())
            if (std::abs(sceneFrame(*page, *scene).midX()) > 1) others.push_back(page);
        ASSERT_EQ(others.size(), size_t(shop->numberOfPages - 1));
        const fnd::Image all = view->screenshot();
        for (const auto& page : others) page->hidden = true;
        EXPECT_TRUE(all.rgba == view->screenshot().rgba);
    });
}

// A big target with a knife and spikes placed at its top, and knives stuck by throws: whatever
// of the play field reaches the display lies under it.
TEST_F(GameDisplayTest, TheDisplayDrawsAboveTheTargetAndItsKnives) {
    ZMLevel level = CodeLevelNode::simpleLevel(6);
    level.planetScale = 1.4;
    for (auto type : {ZMLevelObstacle::knife, ZMLevelObstacle::spike}) {
        ZMLevelObstacle o;
        o.type = type;
        o.angle = 90;
        level.obstacles.push_back(o);
    }
    for (bool challenge : {false, true}) {
        SCOPED_TRACE(challenge ? "challenge" : "classic");
        view = std::make_unique<zmtest::Headless>();
        ZMRunState::shared().isChallengeMode = challenge;
        auto node = startWithLevels([level](int) { return level; });
        advance(1);
        for (int i = 0; i < 3; ++i) {
            tap();
            advance(0.4);
        }
        double field = -1e9;
        forEachDrawn(*node->mainNode, [&](const sk::Node& n) { field = std::max(field, globalZ(n)); });
        for (const auto& child : scene->children())
            if (sk::nodeCast<ZMQueu>(child) || sk::nodeCast<ZMObstacle>(child))
                forEachDrawn(*child, [&](const sk::Node& n) { field = std::max(field, globalZ(n)); });
        ASSERT_GT(field, -1e9);
        forEachDrawn(*scene->childNodeWithName("TopNode"), [&](const sk::Node& n) {
            EXPECT_GT(globalZ(n), field) << n.name;
        });
        scene.reset();
    }
}

// The new-best banner stands over the level ribbon: nothing of the display that it meets is
// drawn across it, on any device, in either mode.
TEST_F(GameDisplayTest, TheNewBestBannerDrawsAboveTheDisplay) {
    onEveryDevice(true, [&](const std::string&, bool challenge) {
        ZMParticle::showNewBestLevel(*scene);
        advance(0.8);  // popped in, at rest
        std::shared_ptr<SKDropShadowLabelNode> banner;
        for (const auto& child : scene->children())
            if (auto label = sk::nodeCast<SKDropShadowLabelNode>(child); label && label->text == ZMParticle::newBestLevelText)
                banner = label;
        ASSERT_TRUE(banner);
        const sk::Rect shown = sceneFrame(*banner, *scene);
        int met = 0;
        forEachDrawn(*scene->childNodeWithName("TopNode"), [&](const sk::Node& n) {
            if (!overlap(sceneFrame(n, *scene), shown)) return;
            ++met;
            EXPECT_LT(globalZ(n), globalZ(*banner)) << n.name;
        });
        if (!challenge) {
            EXPECT_GT(met, 0);  // it does stand on the ribbon (a challenge's display has none)
        }
    });
}

// The banner's text stays on the level ribbon's band, between its tails and within its height,
// at every frame of its stay, bounces included, on every device.
TEST_F(GameDisplayTest, TheNewBestBannerStaysWithinTheRibbon) {
    onEveryDevice(false, [&](const std::string&, bool) {
        ZMParticle::showNewBestLevel(*scene);
        std::shared_ptr<SKDropShadowLabelNode> banner;
        for (const auto& child : scene->children())
            if (auto label = sk::nodeCast<SKDropShadowLabelNode>(child); label && label->text == ZMParticle::newBestLevelText)
                banner = label;
        ASSERT_TRUE(banner);
        const sk::Rect ribbon = sceneFrame(*scene->childNodeWithName("TopNode")->childNodeWithName("board"), *scene);
        // The band spans the middle 78% of the ribbon's image; its folded tails take the rest.
        const double tails = ribbon.width() * 0.22 / 2;
        const sk::Rect band{ribbon.minX() + tails, ribbon.minY(), ribbon.width() - 2 * tails, ribbon.height()};
        for (int frame = 0; frame < 150 && banner->parent(); ++frame) {
            const sk::Rect shown = sceneFrame(*banner, *scene);
            ASSERT_TRUE(inside(shown, band)) << "frame " << frame << ": " << shown.minX() << ".." << shown.maxX() << " x "
                                             << shown.minY() << ".." << shown.maxY() << " on a band of " << band.minX()
                                             << ".." << band.maxX() << " x " << band.minY() << ".." << band.maxY();
            advance(1.0 / 60);
        }
    });
}

TEST_F(GameDisplayTest, EnteringRegistersTheSceneAndSetsThePhysicsUp) {
    start();
    EXPECT_EQ(ZMGameScene::current(), scene);
    EXPECT_TRUE(ZMScene::isGameSceneShowing);
    // The scene, its game-over popup and the knife shop that popup prepares listen to the
    // chestnut count.
    ASSERT_EQ(ZMUserData::shared().eggDelegate.events.size(), 3u);
    EXPECT_EQ(ZMUserData::shared().eggDelegate.events[0].get(), static_cast<ZMPEgg*>(scene.get()));
    EXPECT_EQ(scene->physicsWorld->gravity, sk::Vector(0, -25));
    EXPECT_DOUBLE_EQ(scene->physicsWorld->speed, 0.999);
    EXPECT_FALSE(view->view().multipleTouchEnabled);
    EXPECT_EQ(scene->childNodeWithName("TopNode")->zPosition, 20);
    EXPECT_EQ(scene->leftNode->zPosition, 20);
    EXPECT_TRUE(scene->brokenHeart && scene->brokenHeart->hidden);
    EXPECT_TRUE(scene->heartIcon);
    EXPECT_EQ(scene->eggLabel->text, std::to_string(ZMUserData::shared().egg()));
    EXPECT_EQ(scene->heartLabel->text, "5");
    EXPECT_TRUE(sk::nodeCast<SKDropShadowLabelNode>(scene->eggLabel));
}

TEST_F(GameDisplayTest, TheLevelLabelIsABitmapLabelOnTheBoardInClassicAndAShadowedLabelInAChallenge) {
    start();
    ASSERT_TRUE(sk::nodeCast<sk::BitmapLabelNode>(scene->lbLevel));
    auto board = scene->childNodeWithName("TopNode")->childNodeWithName("board");
    EXPECT_EQ(scene->lbLevel->parent(), board.get());
    EXPECT_FALSE(board->hidden);
    scene.reset();

    view = std::make_unique<zmtest::Headless>();
    ZMRunState::shared().isChallengeMode = true;
    startWithLevels(nullptr);
    auto label = sk::nodeCast<SKDropShadowLabelNode>(scene->lbLevel);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->parent()->name, "TopNode");
    EXPECT_EQ(label->position, sk::Point(label->userValue("challengeX").doubleOr(-1), label->userValue("challengeY").doubleOr(-1)));
    EXPECT_EQ(label->fontSize, label->userValue("challengeSize").doubleOr(-1));
    EXPECT_TRUE(label->userValue("bitmapFont").isNull());
    board = scene->childNodeWithName("TopNode")->childNodeWithName("board");
    EXPECT_TRUE(board->hidden);
    EXPECT_TRUE(board->hasActions());  // its "animDown" still runs
}

// The challenge's shadowed level label: the stage's text reaches the shadow when it is written,
// not a frame later.
TEST_F(GameDisplayTest, AChallengeLevelLabelsShadowShowsItsTextAtOnce) {
    ZMRunState::shared().isChallengeMode = true;
    startWithLevels(nullptr);
    auto label = sk::nodeCast<SKDropShadowLabelNode>(scene->lbLevel);
    ASSERT_TRUE(label && label->shadowLabel);
    label->setText("");
    node().updateLevelLabel();
    EXPECT_FALSE(label->text.empty());
    EXPECT_EQ(label->shadowLabel->text, label->text);
}

TEST_F(GameDisplayTest, StageDotsAreRebuiltOnlyWhenTheirNumberChangesAndLitUpToTheCurrentOne) {
    start();
    auto dots = scene->stageProgress;
    ASSERT_TRUE(dots);
    const double d = dots->userValue("distance").doubleOr(0), b = dots->userValue("distanceBoss").doubleOr(0);
    scene->updateStageProgress(1, 4);
    ASSERT_EQ(dots->children().size(), 4u);
    const double w = d * 2 + b;
    const double xs[] = {-w / 2, -w / 2 + d, -w / 2 + 2 * d, w / 2};
    const char* textures[] = {"ZM_HUD_Stage_Hover", "ZM_HUD_Stage_Hover", "ZM_HUD_Stage", "ZM_HUD_StageBoss"};
    for (int j = 0; j < 4; ++j) {
        auto dot = sk::nodeCast<sk::SpriteNode>(dots->childNodeWithName(std::to_string(j)));
        ASSERT_TRUE(dot);
        EXPECT_DOUBLE_EQ(dot->position.x, xs[j]);
        EXPECT_EQ(dot->texture->name(), textures[j]);
    }
    auto first = dots->children()[0];
    scene->updateStageProgress(3, 4);  // same number: relit, not rebuilt
    EXPECT_EQ(dots->children()[0], first);
    EXPECT_EQ(sk::nodeCast<sk::SpriteNode>(dots->childNodeWithName("3"))->texture->name(), "ZM_HUD_StageBoss_Hover");
    scene->updateStageProgress(0, 1);  // a single dot follows the general rule: x = W / 2
    ASSERT_EQ(dots->children().size(), 1u);
    EXPECT_DOUBLE_EQ(dots->children()[0]->position.x, (b - d) / 2);
    scene->updateStageProgress(0, 0);
    EXPECT_TRUE(dots->children().empty());
}

TEST_F(GameDisplayTest, TheSpentPriceDropsFromTheChestnutCountAndGoes) {
    start();
    auto parent = scene->eggLabel->parentPtr();
    const size_t before = parent->children().size();
    ZMRunState::shared().continueEggCost = 150;
    scene->showEggSpent();
    ASSERT_EQ(parent->children().size(), before + 1);
    auto spent = sk::nodeCast<sk::LabelNode>(parent->children().back());
    ASSERT_TRUE(spent);
    EXPECT_EQ(spent->text, "-150");
    const double y = spent->position.y;
    advance(0.6);
    EXPECT_LT(spent->position.y, y);
    EXPECT_LT(spent->alpha, 1);
    advance(0.5);
    EXPECT_EQ(parent->children().size(), before);
    ZMRunState::shared().continueEggCost = 0;
    scene->showEggSpent();
    EXPECT_EQ(parent->children().size(), before);
}

TEST_F(GameDisplayTest, AVideoArmsOneGiftOnBothChallengePopups) {
    start();
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        scene->setRewardVideoAvailable(true);
        const int gift = scene->nextChallengeNode->rewardGiftCount;
        EXPECT_EQ(scene->failedChallengeNode->rewardGiftCount, gift);
        EXPECT_EQ(gift % 5, 0);
        seen.insert(gift);
    }
    EXPECT_EQ(*seen.begin(), 30);
    EXPECT_EQ(*seen.rbegin(), 80);
    EXPECT_EQ(seen.size(), 11u);
    const int armed = scene->nextChallengeNode->rewardGiftCount;
    scene->setRewardVideoAvailable(false);
    EXPECT_EQ(scene->nextChallengeNode->rewardGiftCount, armed);
}

// The shown scene is the rewarded-video client's delegate: each report that a video is ready
// arms the challenge popups' gift and re-enables the knife shop's free-chestnut button that a
// failed video disabled; leaving the scene lets the client go.
TEST_F(GameDisplayTest, TheShownSceneHearsEachNewVideoAndPassesItOn) {
    start();
    auto* client = QPAppClient::shared();
    EXPECT_EQ(client->rewardVideoAdDelegate.lock().get(), static_cast<RewardVideoAdDelegate*>(scene.get()));
    ASSERT_FALSE(client->isRewardVideoAvailable());  // still loading when the scene came in
    EXPECT_EQ(scene->nextChallengeNode->rewardGiftCount, 0);
    advance(svc::RewardedVideo::kLoadSeconds + 0.1);
    const int gift = scene->nextChallengeNode->rewardGiftCount;
    EXPECT_TRUE(gift >= 30 && gift <= 80) << gift;
    EXPECT_EQ(scene->failedChallengeNode->rewardGiftCount, gift);

    auto shop = scene->gameoverNode->knifeShopNode;
    ASSERT_TRUE(shop && shop->rewardBtn);
    EXPECT_TRUE(shop->rewardBtn->userInteractionEnabled);
    svc::RewardedVideo::shared().setOutcome(svc::RewardedVideoOutcome::ClosedEarly);
    shop->rewardTapped();
    advance(0.1);
    ASSERT_TRUE(svc::RewardedVideo::shared().finish());
    advance(0.05);
    EXPECT_FALSE(shop->rewardBtn->userInteractionEnabled);
    advance(svc::RewardedVideo::kLoadSeconds + 0.1);  // the next video has loaded
    EXPECT_TRUE(shop->rewardBtn->userInteractionEnabled);

    scene->prepareToLeave();
    EXPECT_FALSE(client->rewardVideoAdDelegate.lock());
}

// Every row of the contact table, with knives and obstacles made by hand on a level with a
// spike and a chestnut.
TEST_F(GameDisplayTest, TheContactTableDispatchesEveryPairOfNames) {
    ZMLevel level = CodeLevelNode::simpleLevel(3);
    for (auto [type, angle] : {std::pair{ZMLevelObstacle::spike, 90.0}, {ZMLevelObstacle::chestnut, 180.0}}) {
        ZMLevelObstacle o;
        o.type = type;
        o.angle = angle;
        o.ratio = 100;
        level.obstacles.push_back(o);
    }
    auto node = startWithLevels([level](int) { return level; });
    advance(0.25);
    auto target = node->mainCircle;
    auto childOf = [](const sk::NodePtr& parent, auto pred) -> sk::NodePtr {
        for (const auto& c : parent->children())
            if (pred(c)) return c;
        return nullptr;
    };
    auto spike = childOf(target, [](const sk::NodePtr& c) { return sk::nodeCast<ZMStaticObstacle>(c) && !sk::nodeCast<ZMKnifeObstacle>(c); });
    auto chestnut = sk::nodeCast<ZMBrokenObstacle>(childOf(target, [](const sk::NodePtr& c) { return sk::nodeCast<ZMBrokenObstacle>(c) != nullptr; }));
    ASSERT_TRUE(spike && chestnut);
    auto flying = [&] {
        auto knife = makeKnifeObstacle(ZMKnifeType::normal);
        knife->name = ZMQueu::thrownKnifeName;
        knife->position = {0, -100};
        scene->addChild(knife);
        knife->runAction(sk::Action::wait(10));  // still on its way
        return knife;
    };
    auto blade = [](const sk::NodePtr& knife) { return knife->childNodeWithName(kBladeObName); };
    auto main = [](const sk::NodePtr& knife) { return knife->childNodeWithName(kMainObName); };
    auto contact = [&](const sk::NodePtr& a, const sk::NodePtr& b) { scene->handleContact({nullptr, nullptr, a, b, {5, 6}}); };

    // Blade against the target: pinned once.
    auto stuck = flying();
    contact(blade(stuck), target);
    EXPECT_EQ(stuck->parent(), target.get());
    EXPECT_TRUE(stuck->hasPunc);
    stuck->removeAllActions();  // counted: its flight is over
    const sk::Point pinned = stuck->position;
    contact(target, blade(stuck));
    EXPECT_EQ(stuck->position, pinned);

    // Blade against a knife's main body: the flying knife is knocked off, with a flare; its own
    // body, or a knife that is no longer flying, does nothing.
    auto own = flying();
    contact(blade(own), main(own));
    EXPECT_FALSE(own->hasBroken);
    contact(blade(stuck), main(own));
    EXPECT_FALSE(stuck->hasBroken);
    EXPECT_EQ(flares(), 0);
    contact(main(stuck), blade(own));
    EXPECT_TRUE(own->hasBroken);
    EXPECT_TRUE(node->isGameOver);
    EXPECT_EQ(flares(), 1);

    // Blade against a spike: knocked off with a flare, also a knife pinned a moment ago that is
    // still moving in to its rim point, but not one pinned at rest there; against a chestnut:
    // it breaks and pays, the knife flies on, no flare.
    auto resting = flying();
    resting->hasPunc = true;
    resting->setUserValue(ZMQueu::oldRatioTimeKey, 1.0);
    contact(blade(resting), spike);
    EXPECT_FALSE(resting->hasBroken);
    auto spiked = flying();
    spiked->hasPunc = true;
    spiked->setUserValue(ZMQueu::oldRatioTimeKey, 0.8);
    contact(blade(spiked), spike);
    EXPECT_TRUE(spiked->hasBroken);
    EXPECT_EQ(flares(), 2);
    const int eggs = ZMUserData::shared().egg();
    auto nutty = flying();
    contact(chestnut, blade(nutty));
    EXPECT_TRUE(chestnut->hasBroken);
    EXPECT_EQ(ZMUserData::shared().egg(), eggs + 1);
    EXPECT_FALSE(nutty->hasBroken);
    EXPECT_EQ(flares(), 2);

    // Blade against a moving obstacle's body: the flare and the impact sound in any case.
    events.clear();
    auto mover = sk::Node::create();
    mover->name = "MotionName";
    contact(blade(flying()), mover);
    EXPECT_EQ(flares(), 3);
    EXPECT_TRUE(played(ZMGameScene::impactSound));

    // Other pairs and nameless nodes do nothing.
    auto other = flying();
    contact(main(other), target);
    contact(blade(other), sk::Node::create());
    contact(blade(other), nullptr);
    EXPECT_FALSE(other->hasBroken);
    EXPECT_FALSE(other->hasPunc);

    // Once every queue is empty the level is complete: blades meet nothing.
    for (const auto& q : queues()) q->setKnifeCount(0);
    contact(blade(other), spike);
    EXPECT_FALSE(other->hasBroken);
    EXPECT_EQ(flares(), 3);
}
