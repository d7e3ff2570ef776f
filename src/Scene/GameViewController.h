#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameItem/ZMRunState.h"
#include "Platform/Foundation/Image.h"
#include "Platform/Services/Device.h"
#include "Platform/SpriteKit/Scene.h"
#include "SMSDK/SMScrollView.h"
#include "SMSDK/SMViewController.h"
#include "Scene/ZMPScene.h"

// The application's only view controller: it hosts the 2D view with the shared scroll view laid
// over it, presents the first scene and switches between the home scene and the game scene.
class GameViewController : public SMViewController {
public:
    static constexpr const char* homeSceneFile = "ZMHomeScene";
    static constexpr const char* gameSceneFile = "ZMGameScene";
    static constexpr double firstSceneFade = 0.6;  // seconds

    // The controller whose view loaded (never cleared); null before. Tests and tools may put
    // their own in place.
    static std::shared_ptr<GameViewController> shared();
    // The menus' buttons, on the shared controller (nothing without one). Rate: the rating view,
    // with no block to run after it. Leaderboard: showLeaderboard with no identifier. Home:
    // presentScene(false).
    static void openRatingFromMenu();
    static void openLeaderboardFromMenu();
    static void goHomeFromMenu();
    static void setShared(std::shared_ptr<GameViewController> controller);

    // True while a level is played from the level editor: every game node is then a play-test.
    // Held in the run state, where the game core reads it.
    bool& playAsEditor = ZMRunState::shared().playAsEditor;
    // The scene last chosen by presentScene; it names the new scene while the old one flashes.
    std::shared_ptr<ZMPScene> curScene;
    // The facade of the shared scroll view, made when the view loads.
    std::shared_ptr<SMScrollView> scrollView;

    // Loads the game scene (game) or the home scene and shows it: the first scene fades in over
    // 0.6 s; later, the old scene's "bgTop" fades in over 0.3 s, the old scene is prepared to
    // leave and the new one is presented at once. Nothing happens without a 2D view or when the
    // file cannot be loaded as a scene of the right class.
    virtual void presentScene(bool game);
    // The same switch to a scene already loaded (it must adopt ZMPScene); false, and nothing
    // changes, otherwise.
    bool presentLoadedScene(const sk::ScenePtr& scene);

    // Posting to a social service: its compose sheet starts with shareHashTag (replaced by a
    // non-empty remote "ZM_HashTag") and carries the store link (remote "ZM_ShareFBPath" when
    // not empty; for Twitter "ZM_ShareTTPath" whenever it is a text, no link when that is not a
    // valid address). The completion runs once when the player posts, never on cancel.
    virtual void shareToFacebook(std::function<void()> completion);
    virtual void shareToTwitter(std::function<void()> completion);
    // The share sheet for one image (saving it, never AirDrop or posting to Facebook); nothing
    // without an image.
    virtual void shareImage(const std::optional<fnd::Image>& image);

    // The leaderboard screen (the default one without an identifier) when the network can be
    // reached, opening the game-services app first when the player is not signed in. Without
    // network: the status "Connecting....", then, when a scene is shown, after 1.0 s of it
    // "No internet connection".
    void showLeaderboard(const std::optional<std::string>& identifier = std::nullopt);
    void showNoInternetConnection();
    // A social page in its app ("fb://profile/<id>", "instagram://user?username=<name>"), else
    // on the web; the completion gets whether an address was opened. Nothing, and no
    // completion, when either address is not valid.
    void openFacebookPage(const std::string& webAddress, const std::string& pageId, std::function<void(bool)> completion);
    void openInstagramPage(const std::string& webAddress, const std::string& userName,
                           std::function<void(bool)> completion);

    // Web navigation reports (no web view uses them): printed only.
    void webViewDidStartLoad();
    void webViewDidFinishLoad();
    void webViewDidFailLoad(const std::string& error);

    // The 2D view the scenes are shown in; null when the root view is not one.
    sk::View* spriteKitView();

    bool shouldAutorotate() const { return true; }
    bool prefersStatusBarHidden() const { return true; }
    // Every orientation but upside down on a phone, all four elsewhere.
    std::vector<svc::InterfaceOrientation> supportedInterfaceOrientations() const;

    void viewDidLoad() override;
    // The base behaviour only.
    void didReceiveMemoryWarning() override { SMViewController::didReceiveMemoryWarning(); }
    std::string className() const override { return "GameViewController"; }

private:
    void post(bool facebook, std::function<void()> completion);
    void openPage(const std::string& appAddress, const std::string& webAddress, std::function<void(bool)> completion);
};
