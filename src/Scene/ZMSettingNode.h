#pragma once
#include "Scene/ZMSettingSwitchesNode.h"

// The settings popup ("Setting", in both scene files): the four settings switches, rate, and a
// share button for each social service that pays a one-time chestnut gift for the first post
// sent. The title banner ("title_board") swings in.
class ZMSettingNode : public ZMSettingSwitchesNode {
public:
    static constexpr const char* shareFbGiftKey = "ZM_ShareFBGift";
    static constexpr const char* shareTtGiftKey = "ZM_ShareTTGift";
    static constexpr int defaultShareGift = 50;

    // Chestnuts paid for the first post to each service, read at set-up.
    int shareFbGiftVal = defaultShareGift;
    int shareTtGiftVal = defaultShareGift;

    ~ZMSettingNode() override;

    // Refresh, then in through the flash; no sound.
    virtual void show();
    // The scene that leaves drops the checkboxes and every child of the base node.
    virtual void teardown();

    // A remote gift value: a positive whole number, else the default.
    static int giftValue(const char* key);

    std::string className() const override { return "ZMSettingNode"; }

protected:
    void setup() override;
    void updateContent() override { refreshSwitches(); }

private:
    enum class Service { facebook, twitter };
    void setupShareButton(Service service);
    // A post was sent: the gift once (through the scene's gift popup), then the badge goes.
    void didShare(Service service);
    void markShared(Service service);
    sk::NodePtr fbBadge_, ttBadge_;  // the share buttons' gift badges
};
