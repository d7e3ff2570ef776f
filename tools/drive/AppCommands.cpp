// The view controller's services, as the game's buttons call them:
//   post facebook|twitter     the social post of the settings popup; prints
//                             {"event":"post","service":...} when the player sends it
//   share-screen              the game-over share: the activity sheet with a screenshot of the view
//   leaderboard               the leaderboard button (network check, "Connecting....")
//   open-page facebook|instagram [WEB [ID]]   the challenge menu's page visit, with the remote
//                             page address and identifier unless given; prints
//                             {"event":"page","service":...,"opened":...} when the opener answers
#include <string>

#include "CommandTable.h"
#include "Host.h"
#include "Output.h"
#include "Platform/Services/RemoteConfig.h"
#include "SMSDK/SMViewController.h"
#include "Scene/GameViewController.h"

namespace drive {
namespace {

std::shared_ptr<GameViewController> controller() {
    auto shared = GameViewController::shared();
    if (!shared) throw CommandError("the application has no view controller");
    return shared;
}

const std::string& service(const Command& c, const char* first, const char* second) {
    const std::string& name = c.text(0);
    if (name != first && name != second)
        throw CommandError("'" + c.name + "' takes " + first + " or " + second);
    return name;
}

Registration post("post", "facebook|twitter", [](Host& host, const Command& c) {
    c.expectCount(1);
    const std::string name = service(c, "facebook", "twitter");
    auto sent = [name] { printEvent("post", {{"service", name}}); };
    if (name == "facebook") controller()->shareToFacebook(sent);
    else controller()->shareToTwitter(sent);
    host.view().step();
});

Registration shareScreen("share-screen", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    controller()->shareImage(SMViewController::screenshotWithoutAds());
    host.view().step();
});

Registration leaderboard("leaderboard", "", [](Host& host, const Command& c) {
    c.expectCount(0);
    controller()->showLeaderboard();
    host.view().step();
});

Registration openPage("open-page", "facebook|instagram [WEB [ID]]", [](Host& host, const Command& c) {
    if (c.args.empty() || c.args.size() > 3) throw CommandError("'open-page' takes facebook|instagram [WEB [ID]]");
    const std::string name = service(c, "facebook", "instagram");
    const bool facebook = name == "facebook";
    auto& remote = svc::RemoteConfig::shared();
    const std::string web = c.args.size() > 1 ? c.text(1) : remote.stringForKey(facebook ? "ZM_GoFBPath" : "ZM_GoIGPath").value_or("");
    const std::string id = c.args.size() > 2 ? c.text(2) : remote.stringForKey(facebook ? "ZM_GoFBId" : "ZM_GoIGId").value_or("");
    auto answered = [name](bool opened) { printEvent("page", {{"service", name}, {"opened", opened}}); };
    if (facebook) controller()->openFacebookPage(web, id, answered);
    else controller()->openInstagramPage(web, id, answered);
    host.view().step();
});

} // namespace
} // namespace drive
