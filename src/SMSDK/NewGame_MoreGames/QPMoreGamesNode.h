#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/SpriteKit/Node.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGameManager.h"
#include "SMSDK/SMButton.h"

class SMViewController;

// Told when a grid has become visible.
class QPMoreGamesDelegate {
public:
    virtual ~QPMoreGamesDelegate() = default;
    virtual void moreGamesDidAppear() = 0;
};

// A grid of promoted games from a scene file: under its root child "mainNode", sprites
// "game_0", "game_1", ... (numbered without gaps), each with a sprite "icon" and a label "lbName".
// Entry i shows catalogue game i and opens its store page when tapped. The grid stays hidden
// until every entry has its icon, then fades in over a second; entries beyond the catalogue are
// hidden and do not hold it back.
class QPMoreGamesNode : public sk::Node, public QPMoreGameManagerDelegate {
public:
    static constexpr double kFadeSeconds = 1.0;

    QPMoreGamesNode();

    // The grid built from the scene file at the template's position, depth and name, added to
    // the template's parent; none (after a console line) when the file is missing or has no
    // "game_0" sprite under "mainNode".
    static std::shared_ptr<QPMoreGamesNode> make(const sk::NodePtr& templateNode, const std::string& fileName,
                                                 std::weak_ptr<QPMoreGamesDelegate> delegate = {});

    std::vector<std::shared_ptr<SMButton>> gameNodes;
    std::vector<bool> gameNodesAreReady;
    bool isShowing = false;
    std::weak_ptr<SMViewController> topMostViewController;
    std::weak_ptr<QPMoreGamesDelegate> delegate;

    virtual void collectGameNodes();
    virtual void showWhenReady();
    virtual void fillEntry(int index);
    virtual void entryTapped(int index);
    virtual void setNameLabel(const std::string& name, int index);
    virtual void fadeIn();

    void imageDidDownload(int index) override;

    std::string className() const override { return "QPMoreGamesNode"; }
};
