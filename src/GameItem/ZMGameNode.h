#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameItem/ZMLevel.h"
#include "GameItem/ZMMainCircleType.h"
#include "Platform/Foundation/Image.h"
#include "Platform/SpriteKit/Node.h"
#include "Platform/SpriteKit/SpriteNode.h"

#include "GameItem/ZMRunScene.h"

// The controller of one run: builds each level's nodes into the shown game scene
// (ZMRunScene::current()), keeps the score, level, flags and second chance, decides game over,
// continue and restart, and writes the run's progress into the player state.
//
// There is no per-frame work: everything starts from a call (the scene making the node, a tap,
// a contact, a queue that ran empty, a popup) or from the completion of an action. Delayed
// steps hold the scene and the node weakly and do nothing once either is gone. Operations
// find the shown scene themselves and do nothing without one.
class ZMGameNode : public std::enable_shared_from_this<ZMGameNode> {
public:
    // Makes a node of class T and starts its run (setupGame of T).
    template <class T = ZMGameNode>
    static std::shared_ptr<T> create() {
        auto node = std::make_shared<T>();
        node->setupGame();
        return node;
    }

    ZMGameNode();
    virtual ~ZMGameNode();
    ZMGameNode(const ZMGameNode&) = delete;
    ZMGameNode& operator=(const ZMGameNode&) = delete;

    static constexpr const char* vibrateActionPlanetKey = "VibrateActionPlanetKey";
    static constexpr const char* mainPlanetName = "MainPlanet";
    static constexpr const char* updateSound = "Update.mp3";
    // Seconds: target grow-in, wait between a finished level (or a game over) and what follows.
    static constexpr double growInDuration = 0.2;
    static constexpr double nextLevelDelay = 1.5;
    static constexpr double continueDelay = 1.5;

    // Geometry in points; every level load sets the first two and the queue distance.
    double mainCircleRadius = 85;
    double extraCircleDistance = 120;
    double mainPosY = 150;
    sk::NodePtr mainNode;          // holds the target; child of the scene at (0, mainPosY), z 50
    sk::SpriteNodePtr mainCircle;  // the target "MainPlanet", child of mainNode
    std::optional<ZMMainCircleType> curMainCircleType = ZMMainCircleType();
    double mainCircleSpeed = 1;
    std::string mainCircleActionKey = "mainCircleActionKey";
    std::string mainCircleFirstRotKey = "FirstRotationKey";
    std::string mainCircleRotKey = "RotationKey";
    std::string mainCircleTimeKey = "TimeKey";
    double queuDistance = 350;
    int allKnifeCount = 0;
    double rotDirection = 1;
    bool canTouched = true;
    bool isGameOver = false;
    bool isPause = false;       // a level is completed; cleared when the next one is set up
    bool isChecked = false;     // the level was found completed; a throwing tap clears it
    bool gameStarted = false;   // the target has grown in; taps throw only then
    bool isVibrate = false;
    int secondChance = 0;       // free second chances left in this run
    int currentLevel = 1;       // classic level, or stage of the challenge package
    bool isNewBestScore = false;
    bool isNewBestLevel = false;
    sk::NodePtr midNode;        // carries the wait after a game over
    std::optional<fnd::Image> screenshotImage;

    int currentScore() const { return currentScore_; }

    // Overridable operations (the level editor's play-test node replaces setupGame,
    // beginLevel and nextLevel).
    // Stores the score and writes it into the scene's score label.
    virtual void setCurrentScore(int score);
    // Starts a run in a freshly made node: the saved classic game when there is one.
    virtual void setupGame();
    // Saves progress, sends the level-start event, shows the fight banner on a boss level,
    // then reads the level file.
    virtual void beginLevel(int level, bool isBoss);
    // Composes the level file's name, loads it and builds the level.
    virtual void readLevelFile(int level, bool isBoss);
    // Replaces the target and builds its obstacles.
    virtual void createMainCircle(ZMMainCircleType type, const std::vector<ZMLevelObstacle>& obstacles);
    // Pauses or resumes the target (with everything stuck in it) while it turns.
    virtual void pauseRotation(bool paused);
    virtual void createObstacles(const std::vector<ZMLevelObstacle>& obstacles);
    // One knife queue of `count` knives at `angle` degrees from the target's centre.
    virtual void addQueue(int count, double angle);
    virtual void addScore(int points);
    // Asked by a queue whose last knife has stuck: when every queue is empty, the level is
    // completed and the next one follows.
    virtual void checkLevelCompleted();
    virtual void scheduleNextLevel(double delay);
    virtual void nextLevel();
    virtual void continueGame();
    virtual void gameOver();
    virtual void restartGame();
    // The target's bump and white flash when a knife is thrown.
    virtual void shakeMainCircle();
    // The level-end explosion: the target vanishes, what is stuck in it flies off, pieces fall.
    virtual void explodeMainCircle();
    virtual void removeLevelNodes();
    virtual void logLevelStart();

    // Runs 1.5 s after a game over: the free second chance, a chestnut or video continue, or
    // the end popup. Does nothing once the scene or the node is gone.
    static void offerContinue(const std::weak_ptr<ZMRunScene>& scene, const std::weak_ptr<ZMGameNode>& node);
    void saveSecondChance();
    // The level label ("LEVEL 7"), or in a challenge the stage progress and the challenge text.
    void updateLevelLabel();
    // Classic mode: the level text, scaled to the label's "limitWidth".
    void fitLevelLabel();
    // Clears the queues and obstacles and begins the level (a drawn file from level 103 on).
    void setupLevel(int level);

    // The level file of a level: "ZMELevel_12", "ZMELevel_Challenge_Ancient_3",
    // "ZMELevel_Challenge_Easy_57". Challenge names are printed; a challenge's first stage
    // draws the challenge's level plan.
    std::string levelFileName(int level, bool isBoss) const;
    // The geometry of a level without file (scale 1), set before a level is read.
    void resetLevelGeometry();
    // Loads the level file `name` and builds it. A file that cannot be read is reported on the
    // console and the level counts as cleared (no target, no queues).
    void loadLevel(const std::string& name);
    // Builds a level that has been read (from the file `name`, when known): its geometry, the
    // target with its obstacles, the knife queues and icons, the rotation and (unless told not
    // to: the editor's play-test) the level-start sound. A level without a knife to throw is
    // reported and counts as cleared.
    void buildLevel(const ZMLevel& level, bool withStartSound = true, const std::string& name = {});
    // Whether a level (a stage in a challenge) is a boss level.
    static bool isBossLevel(int level);

    // Leaderboards of the best score and the best level.
    static std::string bestScoreLeaderboard();
    static std::string bestLevelLeaderboard();

private:
    void countPlay();
    // The target leaves with everything in it.
    void removeTarget();
    // A level that cannot be played is completed once its target has grown in, so the run goes on.
    void clearLevelWithoutKnives();
    // The background step of a finished level, then nextLevel.
    void showNextBackgroundThenNextLevel(ZMRunScene& scene);
    // Shows the "BossElert" banner of that kind; runs the completion at once without one.
    void showBossBanner(ZMRunScene& scene, ZMBossElertType kind, std::function<void()> completion);
    // A completion that runs `step` only while the run that scheduled it is still the run of
    // this node (a restart starts another) and the node exists.
    std::function<void()> whileSameRun(std::function<void(ZMGameNode&)> step);

    int currentScore_ = 0;
    int runGeneration_ = 0;
};
