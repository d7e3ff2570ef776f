#pragma once
#include <string>

#include "Scene/ZMPopupNode.h"

// What the two challenge result popups of the game scene share: the stamp that drops onto the
// panel, the package's title board, the challenge label, and the chestnut gift offered for a
// rewarded video.
//
// The stamp: its echo (a copy at scale 1, alpha 0) flashes to alpha 0.5 at 0.7 s and fades out
// while stretching to 1.2 x 1.4 until 1.1 s; the stamp itself drops from scale 3 and alpha 0
// from 0.5 s (fade in over 0.08 s, scale 0.9 at 0.7 s, 1.0 at 0.8 s, eased in) with
// "punch3.mp3".
class ZMChallengeResultNode : public ZMPopupNode {
public:
    static constexpr const char* titleTexturePrefix = "ZM_NextChallenge_Title_";
    static constexpr const char* punchSound = "punch3.mp3";
    static constexpr double stampDelay = 0.5;  // seconds until the stamp lands
    static constexpr double echoDelay = 0.7;
    static constexpr const char* chestnutGift = "chestnut";
    static constexpr const char* heartGift = "heart";

    ZMButtonPtr rewardBtn;         // "rewardBtn"
    sk::NodePtr giftNode;          // its child "Gift": one picture per gift kind
    std::string rewardGift = chestnutGift;  // the video gift's kind, as its picture's name
    sk::NodePtr rewardGiftLabel;   // its child "plus" (plain or bitmap-font label)
    int rewardGiftCount = 0;       // the video gift's size

    // Shows only the picture of rewardGift among giftNode's children.
    void showGiftIcon();
    // "+<rewardGiftCount>" into rewardGiftLabel.
    void updateGiftCountLabel();
    // The game scene arms a chestnut gift of `count` whenever a rewarded video becomes available.
    void armVideoGift(int count);
    // The reward button: the rewarded video; watched, the scene's gift popup offers the gift
    // (paid when claimed); otherwise the button is disabled.
    void watchVideo();
    // The knife-shop button.
    void openKnifeShop();

protected:
    // "rewardBtn" as a plain button with its label and pictures; null when missing.
    void setupRewardButton();
    // Enabled while a rewarded video can be shown (today's limit not reached), else disabled.
    void refreshRewardButton();
    // The title board and its pose; kept for the package's texture.
    void prepareTitleBoard();
    // "CHALLENGE <n>", n the challenge of the run's current stage; unchanged without a run.
    void updateChallengeLabel(const sk::NodePtr& label);
    // The stamp of that name drops in; `punchAtOnce` plays the punch as it starts, too.
    void dropStamp(const std::string& name, bool punchAtOnce);
    // Inside the flash that brings the popup in: the title board takes the current package's
    // title texture (when it has an entrance to play).
    void showPackageTitle();

private:
    void videoWatched();
    sk::NodePtr titleBoard_;
};
