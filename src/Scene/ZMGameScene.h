#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameItem/ZMPEgg.h"
#include "GameItem/ZMRunScene.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/PhysicsWorld.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "SMSDK/QPAppClient.h"
#include "SMSDK/SMScene.h"
#include "Scene/ZMButton.h"
#include "Scene/ZMPScene.h"

class ZMGameNode;
class ZMObstacle;
class SKDropShadowLabelNode;
class ZMContinueNode;
class ZMGameoverNode;
class ZMFailedChallengeNode;
class ZMNextChallengeNode;
class ZMPauseNode;
class ZMGiftReceiveNode;

// The play screen, loaded from the scene file "ZMGameScene", which holds the heads-up display
// and every popup of a run. When shown it registers with the shared services, wires its named
// children once, starts the run's game node and lays the display out for the player's hand;
// then it keeps the chestnut, heart, knife and stage displays current, turns taps into throws
// and physics contacts into hits. Knife queues and knives in flight are its direct children.
// The run reaches it as its ZMRunScene; `gameNode` (the run) is held there.
class ZMGameScene : public SMScene,
                    public ZMPScene,
                    public sk::PhysicsContactDelegate,
                    public ZMPEgg,
                    public RewardVideoAdDelegate,
                    public ZMRunScene {
public:
    static constexpr const char* sceneFileName = "ZMGameScene";
    // Scene gravity, in metres per second squared, and the physics speed.
    static constexpr double gravityY = -25;
    static constexpr double physicsSpeed = 0.999;
    static constexpr const char* throwSound = "Short_Whoosh_1.mp3";
    static constexpr const char* impactSound = "sword_hit_impact.mp3";
    static constexpr const char* collideFlare = "ZM_Particle_CollideFlare";
    // The knife icons: 25 points apart upward, the column's x for the right hand (the left
    // hand mirrors it).
    static constexpr double knifeIconSpacing = 25;
    static constexpr double knifeIconX = 30;

    ~ZMGameScene() override;

    // The scene classes (this scene, its popups and the kit's) for the scene-file loader.
    static void registerClasses();
    // Loads the scene file; null when it cannot be loaded.
    static std::shared_ptr<ZMGameScene> loadFromFile();
    // The game scene being shown (ZMRunScene::current): set when it moves into a view, cleared
    // when it leaves.
    static std::shared_ptr<ZMGameScene> current();
    // Makes the editor's play-test node while the view controller's playAsEditor is on; the
    // editor installs it. Unset, the run is a plain game node.
    static std::function<std::shared_ptr<ZMGameNode>()>& playTestNodeFactory();
    // Makes the node of every other run (from Play, the chooser, a restart) when the scene sets
    // none of its own; tools install theirs. Unset, a plain game node.
    static std::function<std::shared_ptr<ZMGameNode>()>& runNodeFactory();

    bool hasInit = false;  // setupScene has run
    sk::NodePtr lbLevel;   // "LevelLb": a plain, shadowed or bitmap-font label
    // The level chooser, made hidden at every entry; taps throw only while it is hidden.
    sk::NodePtr levelNode;
    sk::LabelNodePtr eggLabel;    // "EggLb", shadowed
    sk::NodePtr eggIcon;          // "EggIcon"
    sk::LabelNodePtr heartLabel;  // "HeartLb", shadowed
    ZMButtonPtr heartIcon;        // "HeartIcon"
    sk::NodePtr brokenHeart;      // "BrokenHeart"
    std::shared_ptr<SKDropShadowLabelNode> scoreLabel;  // "ScoreLb", the game node writes it
    sk::NodePtr leftNode;         // "LeftNode": the knife column
    double leftNodePosX = 0;      // its x for right-handed play
    sk::NodePtr knifeIconNode;    // "Knife" in "LeftNode": parent of the knife icons
    sk::NodePtr stageProgress;    // "ChallengeLevel" in "TopNode": the stage dots
    std::shared_ptr<ZMGameoverNode> gameoverNode;
    std::shared_ptr<ZMContinueNode> continueNode;
    std::shared_ptr<ZMNextChallengeNode> nextChallengeNode;
    std::shared_ptr<ZMFailedChallengeNode> failedChallengeNode;
    std::shared_ptr<ZMPauseNode> pauseNode;
    std::shared_ptr<ZMGiftReceiveNode> giftReceiveNode;  // "ReceiveGiftNode"

    // The class of the run's node for this scene only (tools, tests); unset, createGameNode
    // decides.
    std::function<std::shared_ptr<ZMGameNode>()> makeGameNode;

    // Starts a new run: the continue price back to its first value, the old run's level nodes
    // removed, a new game node (the play-test node while playAsEditor is on) whose creation
    // starts the run, then the display laid out.
    virtual void createGameNode();
    // One-time wiring of the scene file's display and popups; in a challenge also the
    // package's background particles and music.
    virtual void setupScene();
    // The knife column on the playing hand's side (x = ±leftNodePosX, icons at ∓30), the
    // game-over and continue popups parked off screen, the counters redrawn.
    void layoutForHandedness() override;
    virtual void handleContact(const sk::PhysicsContact& contact);
    void stickKnife(const sk::SpriteNodePtr& target, const std::shared_ptr<ZMObstacle>& knife) override;
    void updateEggLabel(int count) override;
    // `total` icons shown, the first `active` of them lit. Icons are made once, at y = 25 i,
    // and then only shown, hidden and relit.
    void updateKnifeIcons(int active, int total) override;
    void updateHeartLabel() override;
    // The stage dots of "ChallengeLevel" (index of the current stage from 0, number of
    // stages): rebuilt only when their number changes; lit up to the current one.
    void updateStageProgress(int current, int count) override;
    // The broken heart drops from the heart icon and fades out.
    virtual void showBrokenHeart();
    // "-price" drops from the chestnut count and fades out; nothing for a price <= 0.
    virtual void showEggSpent();
    // The flash of a blade striking something hard: "bg"'s "light" and a spark at a scene point.
    virtual void showCollideFlare(sk::Point point);
    // Passes on whether a rewarded video can be shown; when it can, arms one chestnut gift of
    // 30 + 5 r (r from 0 to 10, drawn once) on both challenge popups.
    virtual void setRewardVideoAvailable(bool available);
    // The rewarded-video client's report while this scene is its delegate.
    void rewardVideoStatusDidChangedWithVideoAvailableNow(bool available) override {
        setRewardVideoAvailable(available);
    }
    // The knife shop that the game-over popup holds, in through the flash.
    void openKnifeShop();
    // The pause button: the pause popup while the run is not over.
    void showPauseOnTap();
    // A tap: every knife queue throws while the run is being played.
    void throwOnTouch();

    // ZMPScene.
    void prepareToLeave() override;
    // The scene's gift popup with every argument; without one the gift is paid at once.
    void showGiftReceive(bool isEgg, int count, std::vector<sk::NodePtr> targets, bool showTitle,
                         std::function<void()> completion, std::function<void()> savedWithPayment = {}) override;
    void flashTransition(std::function<void()> block) override { ZMPScene::flashTransition(std::move(block)); }
    sk::Scene& asScene() override { return *this; }
    bool holdsRunPopups() const override { return true; }

    // The rest of what the run asks of its scene (ZMRunScene).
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
    std::string className() const override { return "ZMGameScene"; }
    // A knife that left its queue and is still on its way in: not pinned yet, or pinned and
    // still moving in to its rim point.
    static bool isInFlight(const ZMObstacle& knife);

private:
    std::shared_ptr<ZMGameScene> self();
    // This scene is ZMRunScene::current().
    bool isCurrent() const;
    // Leaving steps 1 to 5: the shared services, the current reference and the run.
    void releaseSceneReferences();
    void setupTopNode();
    void setupLevelLabel(sk::Node& topNode);
    void setupPopups();
    // A blade (the knife its parent) against a knife's or an obstacle's main body.
    void bladeHitsObstacle(const sk::NodePtr& blade, const sk::NodePtr& hit, sk::Point contactPoint);
    // A label's text, through the shadow when it has one.
    static void setText(const sk::LabelNodePtr& label, const std::string& text);
};
