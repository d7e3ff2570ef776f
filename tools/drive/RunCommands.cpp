// Commands that play a run on the game scene:
//   run classic LEVEL               a classic run from LEVEL (a saved game at that level)
//   run challenge PACKAGE CHALLENGE a challenge run of the package from that challenge
//   run file NAME                   one level file played as level 1; the run stays on it once cleared
//   state                           the run as one JSON line
//   chooser                         the level chooser: shown, the focused level and the first
//                                   and last level of the rows wholly in its window
//   autoplay SECONDS [LEVELS]       taps whenever every front knife would land free; stops at a game
//                                   over or after LEVELS completed levels
//   popup accept|decline|restart|next  the continue offer's buttons, an end popup's restart, the
//                                   challenge-completed popup's next button (the methods those
//                                   buttons call; `tap-node` taps the buttons themselves)
#include <algorithm>
#include <cctype>
#include <memory>

#include "Autoplayer.h"
#include "CommandTable.h"
#include "DriveGameNode.h"
#include "Host.h"
#include "Output.h"
#include "GameItem/Obstacle/ZMKnifeObstacle.h"
#include "GameItem/ZMChallengeMode.h"
#include "GameItem/ZMGameConstant.h"
#include "GameItem/ZMLevelFile.h"
#include "GameItem/ZMQueu.h"
#include "GameItem/ZMRunState.h"
#include "GameItem/ZMUserData.h"
#include "Platform/Audio/SoundPlayer.h"
#include "SMSDK/QPAppClient.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMContinueNode.h"
#include "Scene/ZMFailedChallengeNode.h"
#include "Scene/ZMGameScene.h"
#include "Scene/ZMGameoverNode.h"
#include "Scene/ZMLevelNode.h"
#include "Scene/ZMNextChallengeNode.h"
#include "Scene/ZMPopupLog.h"

namespace drive {
namespace {

constexpr double kMaxSeconds = 3600;

Autoplayer& autoplayer() {
    static Autoplayer player;
    return player;
}

std::shared_ptr<ZMGameScene> runScene() {
    auto scene = ZMGameScene::current();
    if (!scene || !scene->gameNode) throw CommandError("no run is being played (use 'run')");
    return scene;
}

int wholeNumber(const Command& c, size_t index, int lo, int hi) {
    double value = c.number(index);
    if (value != std::floor(value) || value < lo || value > hi)
        throw CommandError("'" + c.name + "' takes a whole number from " + std::to_string(lo) + " to " +
                           std::to_string(hi) + " as argument " + std::to_string(index + 1));
    return int(value);
}

std::shared_ptr<ZMChallengePackage> packageNamed(const std::string& name) {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        return s;
    };
    for (const auto& package : ZMChallengeMode::packages())
        if (lower(package->name) == lower(name)) return package;
    throw CommandError("unknown challenge package '" + name + "'");
}

// Presents a fresh game scene whose run is a DriveGameNode; the player state decides where
// the run starts.
void startRun(Host& host, std::optional<std::string> levelFile) {
    if (!audio::SoundPlayer::shared()) audio::SoundPlayer::createShared(audio::BackendKind::Null);
    if (!QPAppClient::shared()) QPAppClient::createShared();
    auto scene = ZMGameScene::loadFromFile();
    if (!scene) throw CommandError("cannot load the game scene");
    scene->makeGameNode = [levelFile] {
        // The file is set before the node's run starts reading levels.
        auto node = std::make_shared<DriveGameNode>();
        node->levelFile = levelFile;
        node->setupGame();
        return std::static_pointer_cast<ZMGameNode>(node);
    };
    ZMPopupLog::clear();
    // At once, without the flash: the run starts on this very frame.
    auto controller = GameViewController::shared();
    if (controller) controller->curScene = scene;
    SMViewController::presentSizedScene(scene, host.view());
    if (!scene->gameNode) throw CommandError("the run did not start");
    QPAppClient::shared()->loadRewardVideo();  // as a presented scene asks
}

Registration run("run", "classic LEVEL | challenge PACKAGE CHALLENGE | file NAME", [](Host& host, const Command& c) {
    if (c.args.empty()) throw CommandError("'run' takes classic, challenge or file");
    const std::string& mode = c.text(0);
    auto& data = ZMUserData::shared();
    if (mode == "classic") {
        c.expectCount(2);
        const int level = wholeNumber(c, 1, 1, 100000);
        ZMRunState::shared().isChallengeMode = false;
        data.clearCurrentGame();
        if (level > 1) {
            // A saved game at that level, as a player resuming it would have.
            data.setCurScore(0);
            data.setCurLevel(level);
            data.setSecondChance(1);
        }
        startRun(host, std::nullopt);
    } else if (mode == "challenge") {
        c.expectCount(3);
        auto package = packageNamed(c.text(1));
        const int challenge = wholeNumber(c, 2, 1, package->challengeCount + 1);
        ZMRunState::shared().isChallengeMode = true;
        ZMChallengeMode::setCurrentPackage(package);
        data.setChallengeProgress(*package, challenge - 1);
        startRun(host, std::nullopt);
    } else if (mode == "file") {
        c.expectCount(2);
        const std::string& name = c.text(1);
        if (!ZMLevelFile::load(name)) throw CommandError("no level file '" + name + "'");
        ZMRunState::shared().isChallengeMode = false;
        data.clearCurrentGame();
        startRun(host, name);
    } else {
        throw CommandError("'run' takes classic, challenge or file, not '" + mode + "'");
    }
});

Registration state("state", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    auto scene = runScene();
    auto& node = *scene->gameNode;
    auto drive = std::dynamic_pointer_cast<DriveGameNode>(scene->gameNode);
    const auto& data = ZMUserData::shared();
    fnd::Dictionary fields;
    fields["time"] = host.view().currentTime();
    const auto& run = ZMRunState::shared();
    fields["mode"] = run.isChallengeMode ? "challenge" : "classic";
    fields["level"] = node.currentLevel;
    if (run.isChallengeMode) {
        auto package = ZMChallengeMode::currentPackage();
        fields["package"] = package->name;
        fields["challenge"] = package->groupOfStage(node.currentLevel);
        fields["stage"] = package->indexInGroup(node.currentLevel) + 1;
        fields["stages"] = package->stagesInGroup(node.currentLevel);
    }
    fields["boss"] = ZMGameNode::isBossLevel(node.currentLevel);
    if (drive) {
        fields["file"] = drive->lastLevelFile;
        fields["levelsCompleted"] = drive->levelsCompleted;
    }
    fields["score"] = node.currentScore();
    fields["bestScore"] = data.bestScore();
    fields["bestLevel"] = data.bestLevel();
    fields["chestnuts"] = data.egg();
    fields["secondChance"] = node.secondChance;
    fields["continueEggCost"] = run.continueEggCost;
    fnd::Array queues, rows;
    for (const auto& child : scene->children())
        if (auto queue = sk::nodeCast<ZMQueu>(child)) {
            queues.resize(queues.size() + 1);
            queues.back() = queue->knifeCount();
            rows.resize(rows.size() + 1);
            rows.back() = int(queue->children().size());
        }
    fields["queues"] = std::move(queues);
    fields["rows"] = std::move(rows);
    int stuck = 0;
    if (node.mainCircle)
        for (const auto& child : node.mainCircle->children())
            if (auto knife = sk::nodeCast<ZMKnifeObstacle>(child); knife && knife->bladePhysicObject) ++stuck;
    fields["stuck"] = stuck;
    fields["allKnifeCount"] = node.allKnifeCount;
    fields["gameStarted"] = node.gameStarted;
    fields["cleared"] = node.isPause;
    fields["gameOver"] = node.isGameOver;
    const auto& popup = ZMPopupLog::last();
    if (popup.name.empty()) {
        fields["popup"] = nullptr;
    } else {
        fnd::Dictionary asked{{"name", popup.name}};
        if (!popup.kind.empty()) asked["kind"] = popup.kind;
        fields["popup"] = asked;
    }
    printEvent("state", std::move(fields));
});

Registration chooser("chooser", "", [](Host&, const Command& c) {
    c.expectCount(0);
    auto levels = sk::nodeCast<ZMLevelNode>(runScene()->levelNode);
    if (!levels) throw CommandError("the game scene has no level chooser");
    const auto [first, last] = levels->visibleLevels();
    printEvent("chooser", {{"shown", levels->isShowing()}, {"focused", levels->focusedLevel()},
                           {"firstVisible", first}, {"lastVisible", last}});
});

Registration autoplay("autoplay", "SECONDS [LEVELS]", [](Host& host, const Command& c) {
    if (c.args.size() != 1 && c.args.size() != 2) c.expectCount(1);
    const double seconds = c.number(0);
    if (seconds < 0 || seconds > kMaxSeconds)
        throw CommandError("'autoplay' takes 0 to " + std::to_string(int(kMaxSeconds)) + " seconds");
    const int levels = c.args.size() == 2 ? wholeNumber(c, 1, 0, 100000) : 0;
    if (auto why = Autoplayer::whyNotPlayable(*runScene()); !why.empty()) throw CommandError(why);
    auto result = autoplayer().play(host.view(), seconds, levels);
    fnd::Dictionary fields;
    fields["taps"] = result.taps;
    fields["levelsCompleted"] = result.levelsCompleted;
    fields["gameOver"] = result.gameOver;
    fields["seconds"] = result.seconds;
    fields["sweepSamples"] = int64_t(result.mostSweepSamples);
    printEvent("autoplay", std::move(fields));
});

Registration popup("popup", "accept|decline|restart|next", [](Host& host, const Command& c) {
    c.expectCount(1);
    auto scene = runScene();
    const std::string& action = c.text(0);
    auto showing = [](const auto& p) { return p && p->isShowing(); };
    if (action == "accept" || action == "decline") {
        if (!showing(scene->continueNode)) throw CommandError("the continue offer is not shown");
        if (action == "accept") scene->continueNode->accept();
        else scene->continueNode->decline();
    } else if (action == "restart") {
        if (showing(scene->gameoverNode)) scene->gameoverNode->performRestart();
        else if (showing(scene->failedChallengeNode)) scene->failedChallengeNode->performRestart();
        else throw CommandError("no end popup is shown");
    } else if (action == "next") {
        if (!showing(scene->nextChallengeNode)) throw CommandError("the challenge-completed popup is not shown");
        scene->nextChallengeNode->next();
        // It leaves in the flash, which then goes on to the next challenge.
        for (int frame = 0; frame < 60 && scene->nextChallengeNode->isShowing(); ++frame) host.view().step();
    } else {
        throw CommandError("'popup' takes accept, decline, restart or next");
    }
    host.view().step();
});

} // namespace
} // namespace drive
