#pragma once
#include <string>

#include "Scene/ZMPopupNode.h"

class ZMChallengePackage;

// The home scene's challenge menu ("ChallengeNode"): one card per challenge package with the
// player's progress ("CHALLENGE 3/50"), starting a challenge run, and the game's two social
// pages, each paying a one-time chestnut gift once it has been opened. Cards beyond the number
// of packages stay inert. Set up once per home scene, so texts and remote values are read at
// every return home.
class ZMChallengeNode : public ZMPopupNode {
public:
    static constexpr int packageButtonCount = 4;
    static constexpr const char* goFbGiftKey = "ZM_GoFBGift";
    static constexpr const char* goIgGiftKey = "ZM_GoIGGift";
    static constexpr const char* goFbPathKey = "ZM_GoFBPath";
    static constexpr const char* goFbIdKey = "ZM_GoFBId";
    static constexpr const char* goIgPathKey = "ZM_GoIGPath";
    static constexpr const char* goIgIdKey = "ZM_GoIGId";

    enum class Page { facebook, instagram };

    // Chestnuts paid for the first opening of each page (remote values when positive whole
    // numbers).
    int goFbGiftVal = 50;
    int goIgGiftVal = 50;
    // The pages' web addresses, the page id and the account name, read at set-up: an empty
    // remote text gives the game's own page, no remote text at all leaves them empty.
    std::string goFbPath, goFbId, goIgPath, goIgId;

    // In through the flash (the home scene's challenge button).
    void show();
    // In place at once (the home scene entered after the challenge-failed popup's back button).
    void showImmediately();
    // Starts package `index` (from 0): the challenge mode, the package, then the home scene's
    // start of the game (through the rating gate).
    void startPackage(int index);
    // Opens a page through the view controller; once it has opened, the first visit pays its
    // gift and the badge goes. A page that cannot be opened pays nothing and keeps its badge.
    void visitPage(Page page);
    // "CHALLENGE <passed>/<count>".
    static std::string progressText(const ZMChallengePackage& package);

    std::string className() const override { return "ZMChallengeNode"; }

protected:
    void setup() override;

private:
    void readRemoteValues();
    void setupPackageButtons();
    void setupPageButton(Page page);
    void didOpenPage(Page page, bool opened);
    // The badge hidden and the icon down to the middle of its button.
    void markVisited(Page page);
    sk::NodePtr& badgeOf(Page page) { return page == Page::facebook ? fbGift_ : igGift_; }
    sk::NodePtr& iconOf(Page page) { return page == Page::facebook ? fbIcon_ : igIcon_; }
    sk::NodePtr fbGift_, fbIcon_, igGift_, igIcon_;
};
