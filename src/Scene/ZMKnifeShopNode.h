#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameItem/ZMKnifeType.h"
#include "GameItem/ZMPEgg.h"
#include "Libs/CustomScrollView.h"
#include "Platform/Core/Color.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "SMSDK/SKDropShadowLabelNode.h"
#include "SMSDK/SMToggle.h"
#include "Scene/ZMButton.h"
#include "Scene/ZMPopupNode.h"

class ZMKnifeShopBuyButton;
class ZMKnifeShopPageDot;

// The knife shop ("KnifeShop" in both scene files): the knife skins on pages of 3 x 3 cells
// that the shared scroll view pages through, the big display of the chosen knife, buying for
// chestnuts, unlocking by rewarded videos, free chestnuts for a video, "use all" and play.
//
// Closed: the shop and its base node hidden, the base node at x 0 (the shop itself sits at
// x 768). Open: the base node at x -768, shown, with the shared scroll view over the pages.
// Pages and cells are made once, at the first prepare, and live as long as the scene.
//
// Keys: Left and Right (and the wheel) turn the pages; Tab, Up and Down move the focus over the
// cells of the page shown and the shop's buttons; Enter presses; Escape closes.
class ZMKnifeShopNode : public ZMPopupNode, public ZMPEgg, public SMScrollViewDelegate {
public:
    // One knife cell, named by the knife's raw value.
    class KnifeSelectButton : public ZMButton {
    public:
        sk::SpriteNodePtr borderSprite;  // the selection border, hidden when made
        std::optional<ZMKnifeType> knife;  // the cell's knife; none for a cell the shop did not make
        int page = -1;                     // the index of the page that holds it
        static std::shared_ptr<KnifeSelectButton> withImageNamed(const std::string& name);
        // A new hidden border of that image in place of the old one.
        void setBorder(const std::string& imageName);
        std::string className() const override { return "KnifeSelectButton"; }

    protected:
        sk::NodePtr makeCopy() const override { return copyAs<KnifeSelectButton>(); }
    };

    class KnifeSelectButtonGroup {
    public:
        std::vector<std::shared_ptr<KnifeSelectButton>> buttons;  // every cell, in the order made
        void hideAllBorders();
    };

    static constexpr double pageWindowHeight = 520;
    static constexpr double shownBaseX = -768;
    static constexpr double pageSlideSeconds = 0.2;  // the free-chestnut button between heights

    ~ZMKnifeShopNode() override;

    ZMKnifeType::List knifeNormalArray = ZMKnifeType::shopPriceList();
    ZMKnifeType::List knifeRewardArray = ZMKnifeType::rewardKnifeList();
    ZMKnifeType::List knifeShopArray = ZMKnifeType::shopPriceList();
    std::vector<std::pair<int, ZMKnifeGroup>> pageGroup;
    std::string knifeRealName = "knifeRealName";
    std::string knifeLockName = "knifeLockName";
    std::optional<sk::Color> colorGiftLabel = sk::Color::white();
    std::string imgKnifeBgBought = "ZM_KnifeShop_Cell";
    std::string imgKnifeBgUnbought = "ZM_KnifeShop_Cell_Dark";
    std::string imgKnifeBorderBought = "ZM_KnifeShop_Cell";
    std::string imgKnifeBorderUnbought = "ZM_KnifeShop_Border_White";
    std::string imgKnifeBgLock = "ZM_KnifeShop_Cell_Lock";
    int row = 3, col = 3;
    double offsetCell = 162;  // between neighbouring cell centres
    double offsetPage = 576;  // between page centres: one page of scrolling
    double ratioCellScale = 0.7;
    int numberOfPages = 1;
    sk::NodePtr knifeListNode;  // parent of the pages; the scroll view moves it
    std::shared_ptr<KnifeSelectButtonGroup> knifeButtonGroup = std::make_shared<KnifeSelectButtonGroup>();
    std::shared_ptr<ZMKnifeShopPageDot> knifePageDot;
    std::shared_ptr<SKDropShadowLabelNode> eggLb;
    sk::NodePtr eggIcon;
    std::shared_ptr<SMToggle> useAllToggle;
    std::shared_ptr<ZMKnifeShopBuyButton> buyBtn;
    ZMButtonPtr playBtn;
    ZMButtonPtr rewardBtn;
    sk::LabelNodePtr rewardGiftLabel;
    int rewardGiftCount = 0;
    sk::NodePtr priceNode;
    sk::LabelNodePtr priceLb;
    sk::NodePtr knifeNameNode;
    sk::LabelNodePtr knifeNameLb;
    sk::NodePtr knifeNode;  // holder of the big knife
    sk::SpriteNodePtr knifeIcon;
    sk::NodePtr knifeChoseEffect;  // the stars around the chosen owned cell

    // Set-up when needed, the current knife marked, the scroll view on its page, the
    // free-chestnut button by the live video availability.
    virtual void prepare();
    // Refreshes every cell and marks the current knife's; its page (0 when none holds it).
    virtual int selectCurrentKnife();
    virtual void refreshUseAllToggle();
    virtual void buildPageCells(const ZMKnifeType::List& list, int firstPage);
    virtual void buyOrUnlock();
    void updateEggLabel(int count) override;
    // The big display: the image (none keeps it) in the owned or the not-owned look.
    virtual void animateKnifeIcon(const std::optional<std::string>& imageName, bool owned);
    virtual void updatePriceNode(int value);
    virtual void updatePageTitle(int page);
    virtual void slideRewardButton(int page);
    virtual void setRewardVideoAvailable(bool available);
    virtual void show();
    virtual void hide(bool animated);
    virtual void teardown();

    void selectCell(ZMKnifeType knife, int value, const std::shared_ptr<KnifeSelectButton>& cell);
    void countRewardVideo(ZMKnifeType knife, const std::shared_ptr<KnifeSelectButton>& cell);
    void configureBuyButton(bool videoMode, int count);
    void updateRewardGiftLabel();
    void useAllTapped(bool on);
    void useAllChanged(bool on);
    void playTapped();
    void rewardTapped();
    void rewardVideoWatched();
    void rewardVideoFailed();

    void scrollViewDidScroll(ui::ScrollView& view) override;
    // The page an offset (scene units) shows among `pages`: half a page rounds to the left.
    static int pageForOffset(double offset, int pages, double pageWidth = 576);
    // The group of a page by pageGroup (the first entry's before the first run).
    std::optional<ZMKnifeGroup> groupOfPage(int page) const;
    // The page whose dot is lit.
    int currentPage() const;
    // Scrolls, animated, to the page (clamped); the dots follow as it passes.
    void turnToPage(int page);
    // The cell of a knife; null when the shop shows no such knife.
    std::shared_ptr<KnifeSelectButton> cellOf(ZMKnifeType knife) const;
    // The page node holding a cell; -1 when none.
    int pageOfCell(const KnifeSelectButton& cell) const;
    bool isOpen() const { return !hidden && baseNode && !baseNode->hidden; }

    void handleCommand(input::Command command) override;
    std::string className() const override { return "ZMKnifeShopNode"; }

protected:
    void setup() override;

private:
    void setupControls();
    void setupLabels();
    void setupIcon();
    void makeChoseEffect();
    void makePageWindow();
    void buildPages();
    void attachScrollView(int page);
    void updateRewardButtonState();
    // Buy button to scale 0, play shown, the big knife, the lock gone, stars on the cell.
    void showAsBought(const std::shared_ptr<KnifeSelectButton>& cell);
    void showOwnedCellLook(KnifeSelectButton& cell);
    void hideBuyButton();
    // The back button: hide, animated.
    void close() { hide(true); }
    // Inside the flash: the base node in (x -768) with the scroll view, or out with the shop.
    void moveBaseIn();
    void moveBaseOut();
    // Whether the keys may move the focus onto a button: the buy button while not shrunk away,
    // a cell on the page the keys look at, any other button.
    bool focusAllows(const SMButton& button);
    void saveUseAll(bool on);
    bool ownsKnife(ZMKnifeType knife) const;
    std::optional<int> priceOf(ZMKnifeType knife) const;
    std::optional<int> videosOf(ZMKnifeType knife) const;
    // Videos still to watch for a knife of the video list, kept within 1 ... its full count.
    int videosLeft(ZMKnifeType knife) const;
    std::shared_ptr<ZMKnifeShopNode> self();
    // The page the keys look at: the one they turn to, else the one shown.
    int keyPage() const;
    std::optional<int> keyTargetPage_;  // the page the keys or the wheel last turned to
};
