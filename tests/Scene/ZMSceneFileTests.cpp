// What our two scene files choose for the look of every screen: button scales, the flash, the
// type face.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "Platform/SpriteKit/FontRegistry.h"
#include "Platform/SpriteKit/LabelNode.h"
#include "Platform/SpriteKit/SceneLoader.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Scene/ZMButton.h"
#include "Scene/ZMSceneClasses.h"

namespace {

const char* const kSceneFiles[] = {"ZMGameScene", "ZMHomeScene"};

sk::ScenePtr load(const char* file) {
    registerSceneClasses();
    return sk::loadScene(file);
}

// Calls `visit` on the node and every node below it, with its path from the scene.
void forEachNode(const sk::Node& node, const std::string& path,
                 const std::function<void(const sk::Node&, const std::string&)>& visit) {
    visit(node, path);
    for (const auto& child : node.children()) forEachNode(*child, path + "/" + child->name, visit);
}

} // namespace

// The press look sets absolute scales (0.9, then 1), so our scene files lay out every button
// without a pressed texture ("hoverName") at scale 1: one press leaves it as it was.
TEST(ZMSceneFileTest, EveryButtonWithoutAPressedTextureIsLaidOutAtScaleOne) {
    for (const char* file : kSceneFiles) {
        auto scene = load(file);
        ASSERT_TRUE(scene) << file;
        int plain = 0;
        forEachNode(*scene, "", [&](const sk::Node& node, const std::string& path) {
            if (!dynamic_cast<const ZMButton*>(&node) || node.userValue("hoverName").asString()) return;
            ++plain;
            EXPECT_EQ(node.xScale, 1) << file << path;
            EXPECT_EQ(node.yScale, 1) << file << path;
        });
        EXPECT_GT(plain, 0) << file;
    }
}

// The flash overlay fades in over the screen at every popup and scene switch: a light one over
// the game's dark screens reads as a glare, so it is a dark colour.
TEST(ZMSceneFileTest, TheFlashOverlayIsDark) {
    for (const char* file : kSceneFiles) {
        auto scene = load(file);
        ASSERT_TRUE(scene) << file;
        auto overlay = sk::nodeCast<sk::SpriteNode>(scene->childNodeWithName("bgTop"));
        ASSERT_TRUE(overlay) << file;
        const sk::Color c = overlay->color;
        EXPECT_LT(0.299 * c.r + 0.587 * c.g + 0.114 * c.b, 0.2) << file;
    }
}

// Titles, counts and buttons read in one style: every label of the scene files is drawn in the
// face of the bitmap title and board fonts (a family is a folder of its font package).
TEST(ZMSceneFileTest, EveryLabelIsDrawnInTheFaceOfTheBitmapFonts) {
    namespace fs = std::filesystem;
    auto& fonts = sk::FontRegistry::shared();
    std::set<fs::path> families;
    for (const char* bitmap : {"ZMBoardFont", "ZMTitleFont"})
        families.insert(fs::path(fonts.section("bitmapFonts")[bitmap]["font"].stringOr("")).parent_path());
    ASSERT_EQ(families.size(), 1u);
    for (const char* file : kSceneFiles) {
        auto scene = load(file);
        ASSERT_TRUE(scene) << file;
        forEachNode(*scene, "", [&](const sk::Node& node, const std::string& path) {
            auto* label = dynamic_cast<const sk::LabelNode*>(&node);
            if (!label) return;
            EXPECT_EQ(fs::path(fonts.fontPath(label->fontName)).parent_path(), *families.begin())
                << file << path << " " << label->fontName;
        });
    }
}

// The popups' ribbon titles read in one treatment: every title ribbon (the popups' ribbons and
// the knife shop's page-title bars) has its title, and every such title is set in the bitmap
// title font. A ribbon's titles are the labels on it: its children, the labels moved onto it
// ("parent"), and for a page-title bar the labels of the titles beside the bars.
TEST(ZMSceneFileTest, EveryTitleOnARibbonIsInTheTitleFont) {
    for (const char* file : kSceneFiles) {
        auto scene = load(file);
        ASSERT_TRUE(scene) << file;
        int ribbons = 0;
        forEachNode(*scene, "", [&](const sk::Node& node, const std::string& path) {
            auto* sprite = dynamic_cast<const sk::SpriteNode*>(&node);
            const std::string texture = sprite && sprite->texture ? sprite->texture->name() : "";
            if (texture.find("TitleRibbon") == std::string::npos && texture.find("KnifeShop_TitleBar") == std::string::npos)
                return;
            ++ribbons;
            std::vector<const sk::Node*> titles;
            for (const auto& child : node.children()) titles.push_back(child.get());
            for (const auto& sibling : node.parent()->children())
                if (sibling->userValue("parent").stringOr("") == node.name) titles.push_back(sibling.get());
            if (node.parent()->name == "titleBar")
                if (auto beside = node.parent()->parent()->childNodeWithName("title"))
                    for (const auto& title : beside->children()) titles.push_back(title.get());
            std::erase_if(titles, [](const sk::Node* n) { return !dynamic_cast<const sk::LabelNode*>(n); });
            EXPECT_FALSE(titles.empty()) << file << path;
            for (const sk::Node* title : titles)
                EXPECT_EQ(title->userValue("bitmapFont").stringOr(""), "ZMTitleFont") << file << path << "/" << title->name;
        });
        EXPECT_GE(ribbons, 5) << file;
    }
}
