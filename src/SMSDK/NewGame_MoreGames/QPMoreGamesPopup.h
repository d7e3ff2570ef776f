#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/SpriteKit/SpriteNode.h"
#include "SMSDK/NewGame_MoreGames/QPMoreGamesNode.h"

class SMScene;

// Told when the popup's grid has become visible (possibly more than once).
class QPMoreGamesPopupDelegate {
public:
    virtual ~QPMoreGamesPopupDelegate() = default;
    virtual void moreGamesPopupReady() = 0;
};

// A more-games grid in a popup: hidden until its grid shows; `show` puts the dimming background
// up and slides the grid in, `hide` (the close button, a tap on the background, Escape) slides
// it out again. Built from a scene file that holds the grid and a "background" sprite; the
// background rests off screen, at (W, 0), unless the file places it outside the scene already.
class QPMoreGamesPopup : public sk::Node, public QPMoreGamesDelegate {
public:
    static constexpr double kSlideSeconds = 0.2;
    static constexpr const char* kSlideKey = "slide";  // the grid's slide in or out, one at a time

    QPMoreGamesPopup();

    // The popup added to the scene at depth z; none when its grid cannot be built.
    static std::shared_ptr<QPMoreGamesPopup> make(SMScene& scene, const std::string& fileName,
                                                  std::weak_ptr<QPMoreGamesPopupDelegate> delegate, double z);

    std::shared_ptr<QPMoreGamesNode> moreGamesNode;
    sk::Point hiddenPosition;
    std::function<void()> buttonSound;
    sk::SpriteNodePtr background;
    std::weak_ptr<QPMoreGamesPopupDelegate> delegate;

    virtual void show();
    virtual void hide();
    // Shown, or sliding in: the grid is not at its resting place off screen.
    bool isOpen() const { return open_; }

    void moreGamesDidAppear() override;

    std::string className() const override { return "QPMoreGamesPopup"; }

private:
    bool open_ = false;
};
