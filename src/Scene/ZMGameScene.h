#pragma once
#include <functional>
#include <memory>
#include <string>

#include "GameItem/ZMPEgg.h"
#include "GameItem/ZMRunScene.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/Scene.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Scene/ZMPScene.h"

class ZMGameNode;
class ZMObstacle;
class SKDropShadowLabelNode;
class ZMContinueNode;
class ZMGameoverNode;
class ZMFailedChallengeNode;
class ZMNextChallengeNode;

// The scene a run is played in, loaded from the scene file "ZMGameScene". It owns the run's
// game node, shows the heads-up display (score, level, chestnuts, hearts, knife icons, the
// stage progress of a challenge), turns taps into throws and physics contacts into hits, and
// holds the popups around a run. Knife queues and knives in flight are its direct children.
// The run reaches it as its ZMRunScene; `gameNode` (the run) is held there.
class ZMGameScene : public sk::Scene,
                    public ZMPScene,
                    public sk::PhysicsContactDelegate,
                    public ZMPEgg,
                    public ZMRunScene,
                    public sk::SceneFileNode {
public:
    static constexpr const char* sceneFileName = "ZMGameScene";
    // Scene gravity, in metres per second squared.
    static constexpr double gravityY = -25;
    static constexpr const char* throwSound = "Short_Whoosh_1.mp3";

    // The scene classes (this scene, its popups and the kit's) for the scene-file loader.
    static void registerClasses();
    // Loads the scene file; null when it cannot be loaded.
    static std::shared_ptr<ZMGameScene> loadFromFile();

    // The game scene being shown (ZMRunScene::current): set when it moves into a view, cleared
    // when it leaves.
    static std::shared_ptr<ZMGameScene> current();

    // The run (ZMRunScene::gameNode) is made by createGameNode; none after the scene has been left.
    // The class of the run's node: a plain ZMGameNode unless set (editor play-test, tools).
    std::function<std::shared_ptr<ZMGameNode>()> makeGameNode;

    // Heads-up display, found in the scene file by these names.
    std::shared_ptr<SKDropShadowLabelNode> scoreLabel;  // "scoreLabel"
    sk::NodePtr lbLevel;          // "lbLevel": a label or a bitmap-font label
    sk::LabelNodePtr eggLabel;    // "eggLabel"
    sk::LabelNodePtr heartLabel;  // "heartLabel"
    sk::NodePtr knifeIconNode;    // "knifeIconNode"
    sk::NodePtr stageProgress;    // "ChallengeLevel": the stage dots of a challenge
    sk::NodePtr levelChooser;     // "levelChooser" when the scene has one: taps throw only while it is hidden

    // Popups ("continueNode", "gameoverNode", "failedChallengeNode", "nextChallengeNode").
    std::shared_ptr<ZMContinueNode> continueNode;
    std::shared_ptr<ZMGameoverNode> gameoverNode;
    std::shared_ptr<ZMFailedChallengeNode> failedChallengeNode;
    std::shared_ptr<ZMNextChallengeNode> nextChallengeNode;

    // Puts the continue price back to its first value, clears the old node's level, makes a new node (whose
    // construction starts the run) and lays the display out.
    void createGameNode();
    // One-time set-up from the scene file: finds the nodes above, sets gravity, forgets the
    // background name and starts a challenge package's music.
    void setupScene();
    // Places the display for the player's hand, parks the game-over and continue popups and
    // refreshes the counters.
    void layoutForHandedness() override;
    // One icon per knife of the level under knifeIconNode, at y = 25 x index: shown below
    // total, lit below thrown.
    void updateKnifeIcons(int thrown, int total) override;
    // The stage dots for the stage at 0-based index among `stages`.
    void updateStageProgress(int index, int stages) override;
    // Writes a count >= 0 into eggLabel, scaled to its "limitWidth".
    void updateEggLabel(int count) override;
    void updateHeartLabel() override;
    // A label's scale: 1, or down to its user data's "limitWidth" when its unscaled width is wider.
    static void fitToLimitWidth(sk::LabelNode& label);
    // Pins a flying knife into the target where it is, turning with it (z -1, hasPunc).
    void stickKnife(const sk::SpriteNodePtr& target, const std::shared_ptr<ZMObstacle>& knife) override;
    // The scenes' flash (ZMPScene), for the run too.
    void flashTransition(std::function<void()> block) override { ZMPScene::flashTransition(std::move(block)); }
    // A tap: every queue throws while the run is being played.
    void throwOnTouch();
    // A blade touched the target, a knife or an obstacle.
    void handleContact(const sk::PhysicsContact& contact);
    // The spark of a blade striking a spike, at a scene point.
    void showCollideFlare(sk::Point point);
    // Leaving the scene: the shared services' references, the current reference and the run
    // dropped, every child but "bg" stripped and removed.
    void prepareToLeave() override;
    // No gift popup in this scene yet: the gift is paid at once.
    void showGiftReceive(bool isEgg, int count, std::vector<sk::NodePtr> targets, bool showTitle,
                         std::function<void()> completion) override;
    sk::Scene& asScene() override { return *this; }
    ~ZMGameScene() override;

    // The rest of what the run asks of its scene (ZMRunScene): the score label, lbLevel, and
    // the popups found by name ("BossElert", "FreeContinueNode") or by the fields above.
    sk::NodePtr sceneNode() override;
    void updateScoreLabel(int score) override;
    sk::NodePtr levelLabel() override { return lbLevel; }
    bool showBossAlert(ZMBossElertType kind, std::function<void()> completion) override;
    bool hasFreeContinue() const override;
    void showFreeContinue(std::function<void()> completion) override;
    bool hasContinueOffer() const override { return continueNode != nullptr; }
    void showContinueOffer(ZMContinueItemUse item) override;
    void showGameover() override;
    void showFailedChallenge() override;
    bool hasNextChallenge() const override { return nextChallengeNode != nullptr; }
    void showNextChallenge(std::function<void()> completion) override;

    void didMoveToView(sk::View& view) override;
    void willMoveFromView(sk::View& view) override;
    void touchesBegan(const sk::Touches& touches) override;
    void didBeginContact(const sk::PhysicsContact& contact) override;
    void didLoadFromSceneFile() override;
    std::string className() const override { return "ZMGameScene"; }

private:
    std::shared_ptr<ZMGameScene> self();
    // This scene is ZMRunScene::current().
    bool isCurrent() const;
    // Leaving steps 1 to 5: the shared services, the current reference and the run.
    void releaseSceneReferences();
    bool setUp_ = false;
};
