#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Image.h"
#include "Platform/Foundation/Value.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/Node.h"
#include "SMSDK/SMButton.h"

class SMViewController;

// Writes a promoted game's name into a label: whole words (split at " " and "-"), each after a
// space, while the text stays within 21 characters; from 13 characters on the label is scaled
// by 12 / length.
void fitGameNameLabel(const std::string& name, sk::LabelNode& label);

// A promotion tile for one of the maker's other games (remote configuration "_NewGame"): its
// icon and name pop in a second after they are known, then pulse every 4 to 6 seconds; a tap
// opens the game's store page. Its store id, icon link and icon are cached, so that the tile
// shows the last known icon when the network fails. Built from the scene file "QPNewGameNode"
// (a root child "mainNode" holding "holderFrame", the face that takes the taps, with
// "newGameImage" and "lbName" on it).
class QPNewGameNode : public sk::Node {
public:
    static constexpr const char* kAppIdKey = "kQPUserDefaultNewGameAppID";
    static constexpr const char* kImageURLKey = "kQPUserDefaultNewGameImageURL";
    static constexpr const char* kSavedImageFile = "kQPDocumentNewGameSavedImage";
    static constexpr const char* kEffectActionKey = "effectAction";
    static constexpr double kShowDelay = 1.0;

    QPNewGameNode();

    // The tile built from the scene file, at the template's position, depth and name, added to
    // the template's parent; none when the file is missing or has no "mainNode".
    static std::shared_ptr<QPNewGameNode> makeFromTemplate(const sk::NodePtr& templateNode, const std::string& fileName);

    sk::NodePtr mainNode;
    std::shared_ptr<SMButton> button;
    std::string appId;
    std::shared_ptr<const fnd::Image> image;
    std::string gameName;
    bool scaleActionEnable = true;
    std::weak_ptr<SMViewController> topMostViewController;

    virtual void setup();
    // Shows the icon (the one known, else the cached file) and the name, on the main queue.
    virtual void show();
    virtual void startPulse();
    virtual void buttonTapped();

    void lookUpFinished(const std::optional<fnd::Dictionary>& answer);
    void iconDownloaded(const std::shared_ptr<const fnd::Image>& downloaded, bool failed, const std::string& link);

    std::string className() const override { return "QPNewGameNode"; }

private:
    void showNow();
    std::weak_ptr<QPNewGameNode> weakSelf();
};
