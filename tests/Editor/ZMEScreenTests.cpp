// The editor's four screens driven as a designer would: rows, fields, pickers and buttons.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "EditorTestSupport.h"
#include "Editor/View/ZMEFormCell.h"
#include "Editor/View/ZMELevelListViewController.h"
#include "Editor/View/ZMELevelViewController.h"
#include "Editor/View/ZMEObstaclesViewController.h"
#include "Editor/View/ZMERotateViewController.h"
#include "Editor/View/ZMEStoryboard.h"
#include "Platform/UIKit/AlertController.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/NumberFormatter.h"
#include "Platform/UIKit/UiTestHarness.h"
#include "GameItem/ZMRunState.h"
#include "Scene/GameViewController.h"

namespace {

template <class T>
std::shared_ptr<T> findControl(const ui::ViewPtr& root, const std::string& identifier) {
    if (auto control = std::dynamic_pointer_cast<T>(root); control && control->identifier == identifier) return control;
    for (const auto& sub : root->subviews())
        if (auto found = findControl<T>(sub, identifier)) return found;
    return nullptr;
}

class ZMEScreenTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ZMRunState::shared().reset();
        GameViewController::setShared(controller);
        ZMELevelViewController::current().reset();
        ui.launch();
        nav = ZMEStoryboard::presentEditor();
        ASSERT_TRUE(nav);
    }
    void TearDown() override {
        ZMELevelViewController::current().reset();
        GameViewController::setShared(nullptr);
        ZMRunState::shared().reset();
        EditorTest::TearDown();
    }

    ZMEInfo& model() { return ZMEInfo::shared(); }
    std::vector<int>& levels() { return ZMEUserData::shared().levelFiles; }
    void setLevels(std::vector<int> numbers) {
        levels() = std::move(numbers);
        ZMEUserData::shared().saveLevelFiles();
    }

    std::shared_ptr<ui::ViewController> top() { return nav->topViewController(); }
    template <class T>
    std::shared_ptr<T> topAs() {
        return std::dynamic_pointer_cast<T>(top());
    }
    std::shared_ptr<ui::TableView> table() { return std::dynamic_pointer_cast<ui::TableViewController>(top())->tableView(); }
    void tapRow(int row) { table()->selectRow({0, row}); }
    // A bar button or a button of the top screen.
    void press(const std::string& name) {
        auto button = findControl<ui::Button>(nav->view(), name);
        ASSERT_TRUE(button) << name;
        button->sendAction();
    }
    std::shared_ptr<ui::TextField> field(const std::string& name) { return findControl<ui::TextField>(top()->view(), name); }
    std::shared_ptr<ui::PickerView> picker(const std::string& name) {
        return findControl<ui::PickerView>(top()->view(), name);
    }
    void type(const std::string& name, const std::string& text) {
        auto f = field(name);
        ASSERT_TRUE(f) << name;
        f->typeText(text);
    }
    void pick(const std::string& name, int row) {
        auto p = picker(name);
        ASSERT_TRUE(p) << name;
        ASSERT_TRUE(p->userSelectRow(row, 0)) << name << " " << row;
    }
    // The texts of a row's labels, in order, hidden ones left out.
    std::vector<std::string> rowTexts(int row) {
        std::vector<std::string> texts;
        std::function<void(const ui::ViewPtr&)> walk = [&](const ui::ViewPtr& v) {
            if (v->hidden) return;
            if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && !label->text.empty())
                texts.push_back(label->text);
            for (const auto& sub : v->subviews()) walk(sub);
        };
        walk(table()->cellForRowAtIndexPath({0, row}));
        return texts;
    }
    std::shared_ptr<ui::AlertController> alert() { return std::dynamic_pointer_cast<ui::AlertController>(ui::topMostViewController()); }

    zmtest::UiHarness ui;
    std::shared_ptr<GameViewController> controller = std::make_shared<GameViewController>();
    std::shared_ptr<ui::NavigationController> nav;
};

// --- Level list --------------------------------------------------------------------------------

TEST_F(ZMEScreenTest, AddGivesTheSmallestFreeNumber) {
    struct Case {
        std::vector<int> listed;
        std::vector<int> files;  // level files present without a listed number
        int added;
        std::vector<int> deadLinks = {};  // level names held by a link to nothing
    };
    for (const Case& c : {Case{{}, {}, 1}, Case{{1, 2, 3}, {}, 4}, Case{{1, 2, 4, 5}, {}, 3}, Case{{2, 3}, {}, 1},
                          Case{{1, 3, 4}, {}, 2}, Case{{}, {1, 2}, 3}, Case{{1, 3}, {2}, 4}, Case{{-3, 0, 1}, {}, 2},
                          Case{{}, {}, 2, {1}}, Case{{1}, {3}, 4, {2}}}) {
        setLevels(c.listed);
        for (int f : c.files) writeLevelText(f, "{}");
        for (int f : c.deadLinks) std::filesystem::create_symlink("nowhere.json", levelPath(f));
        nav->popToRootViewController(false);
        press("add");
        EXPECT_EQ(model().level, c.added);
        EXPECT_EQ(top()->className(), "ZMELevelViewController");
        for (int f : c.files) fnd::Files::removeFile(levelPath(f));
        for (int f : c.deadLinks) fnd::Files::removeFile(levelPath(f));
    }
}

TEST_F(ZMEScreenTest, NewLevelShowsTheDefaultsAndAddingTwiceGivesTheSameNumber) {
    setLevels({1, 2});
    model().targetCount = 30;
    press("add");
    EXPECT_EQ(field("levelTf")->text, "3");
    EXPECT_FALSE(field("levelTf")->enabled);
    EXPECT_EQ(field("targetAngle")->text, "270.0");
    EXPECT_EQ(field("targetCount")->text, "1");
    EXPECT_EQ(field("planetScale")->text, "1.0");
    EXPECT_EQ(picker("planetPicker")->selectedRowInComponent(0), 0);
    EXPECT_EQ(nav->navigationBar()->title, "Level 3");
    nav->goBack();
    press("add");
    EXPECT_EQ(model().level, 3);
    EXPECT_EQ(levels(), (std::vector<int>{1, 2}));  // adding lists nothing, writes nothing
    EXPECT_FALSE(fnd::Files::exists(levelPath(3)));
}

// A hundred thousand listed levels: the list holds cells only for the rows in sight, is drawn
// to its last row, and adding gives the next number.
TEST_F(ZMEScreenTest, AHundredThousandLevelsOpenScrollAndAdd) {
    constexpr int kLevels = 100000;
    std::vector<int> numbers(kLevels);
    for (int i = 0; i < kLevels; ++i) numbers[size_t(i)] = i + 1;
    setLevels(std::move(numbers));
    topAs<ZMELevelListViewController>()->viewWillAppear(false);
    ASSERT_EQ(table()->numberOfRowsInSection(0), kLevels);
    const size_t inSight = size_t(table()->bounds().height() / table()->rowHeight) + 2;
    ASSERT_LE(table()->allCells().size(), inSight);

    table()->scrollToRow({0, kLevels - 1});
    EXPECT_EQ(rowTexts(kLevels - 1), (std::vector<std::string>{"Level 100000"}));
    EXPECT_LE(table()->allCells().size(), inSight + 1);
    // The last row's card, and the page just below it.
    const sk::Rect last = table()->cellForRowAtIndexPath({0, kLevels - 1})->frame();
    const sk::Point inCard = table()->convertPointToView({last.minX() + 4, last.midY()}, nullptr);
    const sk::Point below = table()->convertPointToView({last.midX(), last.maxY() + 5}, nullptr);
    const fnd::Image shot = ui.headless.screenshot(1);
    EXPECT_TRUE(zmtest::pixelAt(shot, int(inCard.x), int(inCard.y)).near({255, 253, 249, 255}, 2));
    EXPECT_TRUE(zmtest::pixelAt(shot, int(below.x), int(below.y)).near({243, 233, 216, 255}, 2));

    press("add");
    EXPECT_EQ(model().level, kLevels + 1);
    EXPECT_EQ(top()->className(), "ZMELevelViewController");
}

TEST_F(ZMEScreenTest, RowsOpenTheirLevels) {
    setLevels({4, 12});
    model().level = 4;
    model().targetCount = 6;
    ASSERT_EQ(model().saveLevel(), ZMESaveResult::saved);
    nav->viewWillAppear(false);
    topAs<ZMELevelListViewController>()->viewWillAppear(false);
    ASSERT_EQ(table()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(rowTexts(1), (std::vector<std::string>{"Level 12"}));
    tapRow(0);
    EXPECT_EQ(field("targetCount")->text, "6");
    nav->goBack();
    tapRow(1);  // no file: the defaults under its number
    EXPECT_EQ(model().level, 12);
    EXPECT_EQ(field("levelTf")->text, "12");
    EXPECT_EQ(field("targetCount")->text, "1");
}

TEST_F(ZMEScreenTest, UnreadableFileIsReportedAndKept) {
    setLevels({5});
    topAs<ZMELevelListViewController>()->viewWillAppear(false);
    writeLevelText(5, "{ broken");
    tapRow(0);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, "Level 5");
    alert()->tapAction(0);
    type("targetCount", "9");
    tapRow(ZMELevelViewController::playRow);  // saving is refused: no play-test
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, "Level 5 was not saved");
    alert()->tapAction(0);
    EXPECT_FALSE(ZMRunState::shared().playAsEditor);
    EXPECT_EQ(*fnd::Files::readText(levelPath(5)), "{ broken");
    EXPECT_EQ(top()->className(), "ZMELevelViewController");
}

// --- Level screen ------------------------------------------------------------------------------

// Each text arrives as one edit (pasted over the field's text).
TEST_F(ZMEScreenTest, NumberFieldsTakeOnlyWhatTheReaderTakes) {
    press("add");
    struct Case {
        const char* field;
        const char* text;
        double expected;  // the model's value after typing
        bool marked;
    };
    const Case cases[] = {
        {"targetCount", "12.5", 12, false}, {"targetCount", "abc", 12, true},  {"targetCount", "", 12, true},
        {"targetCount", "-2.9", 12, true},  {"targetCount", "0", 12, true},    {"targetCount", "100", 100, false},
        {"targetCount", "101", 100, true},  {"targetAngle", "-90", -90, false}, {"targetAngle", "1e7", -90, true},
        {"targetAngle", "1,5", -90, true},  {"planetScale", "2", 2, false},     {"planetScale", "0", 2, true},
        {"planetScale", "10.5", 2, true},   {"planetScale", "0.25", 0.25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- '" + c.text + "'");
        field(c.field)->replaceText(c.text);
        const std::string f = c.field;
        const double value = f == "targetCount" ? model().targetCount
                             : f == "targetAngle" ? model().targetAngle
                                                  : model().planetScale;
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(field(c.field)->invalid, c.marked);
    }
    // Typed key by key, the readable prefixes are taken on the way, but the text the field
    // ends on is not one: the model goes back to the last good value, never the prefix.
    type("targetCount", "101");
    EXPECT_EQ(model().targetCount, 100);
    EXPECT_TRUE(field("targetCount")->invalid);
}

TEST_F(ZMEScreenTest, ARedFieldSaysWhatItTakesAndStopsThePlayRow) {
    press("add");
    auto hintOf = [&](const std::string& name) { return ZMEFormCell::of(*field(name))->hint(); };
    EXPECT_TRUE(hintOf("planetScale")->hidden);
    type("planetScale", "12.5");
    EXPECT_FALSE(hintOf("planetScale")->hidden);
    EXPECT_EQ(hintOf("planetScale")->text, "a number above 0, up to 10");
    type("targetCount", "0");
    EXPECT_EQ(hintOf("targetCount")->text, "a number from 1 to 100");
    tapRow(ZMELevelViewController::playRow);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message, "Fields in red hold what the level cannot take:\nKnives: a number from 1 to 100\n"
                                "Target scale: a number above 0, up to 10");
    alert()->tapAction(0);
    EXPECT_FALSE(ZMRunState::shared().playAsEditor);  // nothing listed, written or played
    EXPECT_TRUE(levels().empty());
    EXPECT_FALSE(fnd::Files::exists(levelPath(1)));
    type("targetCount", "5");
    type("planetScale", "1");
    EXPECT_TRUE(hintOf("planetScale")->hidden);
    tapRow(ZMELevelViewController::playRow);
    EXPECT_TRUE(ZMRunState::shared().playAsEditor);
    EXPECT_EQ(readLevel(1)["targets"].asArray()->at(0)["count"].intOr(0), 5);
    EXPECT_EQ(readLevel(1)["planet_scale"].doubleOr(0), 1.0);
}

TEST_F(ZMEScreenTest, PickerRowsAreTheTypesRawValues) {
    press("add");
    auto p = picker("planetPicker");
    EXPECT_EQ(p->numberOfRowsInComponent(0), 123);
    EXPECT_EQ(p->titleForRow(0, 0), ZMMainCircleType(ZMMainCircleType::wood1).editorName());
    pick("planetPicker", 122);
    EXPECT_EQ(model().planetType.rawValue(), 122);
    pick("planetPicker", 0);
    EXPECT_EQ(model().planetType.rawValue(), 0);
}

TEST_F(ZMEScreenTest, PlayRowListsSavesAndClosesTheEditor) {
    setLevels({2, 9});
    press("add");  // level 1
    type("targetCount", "3");
    tapRow(ZMELevelViewController::playRow);
    EXPECT_EQ(levels(), (std::vector<int>{1, 2, 9}));
    EXPECT_EQ(readLevel(1)["targets"].asArray()->at(0)["count"].intOr(0), 3);
    EXPECT_TRUE(ZMRunState::shared().playAsEditor);
    EXPECT_FALSE(nav->view()->window());  // the whole stack is gone; no game scene, no play-test
}

// A new level's file is only ever created: one that another program made under its number
// after the level was added is left as it is, and the level is neither saved nor listed.
TEST_F(ZMEScreenTest, ANewLevelNeverReplacesAFileMadeAfterItWasAdded) {
    press("add");  // level 1
    type("targetCount", "3");
    writeLevelText(1, R"({"targets": [{"angle": 90, "count": 7}]})");  // meanwhile, elsewhere
    tapRow(ZMELevelViewController::playRow);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, "Level 1 was not saved");
    EXPECT_NE(alert()->message.find("Another program made a file ZMELevel_1.json"), std::string::npos) << alert()->message;
    alert()->tapAction(0);
    EXPECT_EQ(readLevel(1)["targets"].asArray()->at(0)["count"].intOr(0), 7);
    EXPECT_TRUE(levels().empty());
    EXPECT_FALSE(ZMRunState::shared().playAsEditor);

    nav->popToRootViewController(false);
    press("add");
    EXPECT_EQ(model().level, 2);
    tapRow(ZMELevelViewController::playRow);
    EXPECT_EQ(levels(), (std::vector<int>{2}));
    type("targetCount", "4");  // the file is its own now: later saves replace it
    EXPECT_EQ(model().saveLevel(), ZMESaveResult::saved);
}

// The file is written before the level is listed: a save that fails lists nothing.
TEST_F(ZMEScreenTest, ALevelWhoseFileWasNotWrittenIsNotListed) {
    setLevels({3});
    press("add");  // level 1
    ASSERT_TRUE(fnd::Files::createDirectories(levelPath(1)));  // nothing can be written there
    tapRow(ZMELevelViewController::playRow);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, "Level 1 was not saved");
    EXPECT_EQ(levels(), (std::vector<int>{3}));
    EXPECT_EQ(fnd::UserDefaults::standard().arrayForKey(ZMEUserData::kZMEUserDefaultJsonFileNames)->size(), 1u);
}

TEST_F(ZMEScreenTest, TrashTakesTheNumberOffTheListOnly) {
    setLevels({1, 3});
    press("add");  // level 2: not listed
    press("trash");
    EXPECT_EQ(top()->className(), "ZMELevelViewController");  // nothing happens
    nav->goBack();
    tapRow(1);  // level 3
    model().targetCount = 7;
    ASSERT_EQ(model().saveLevel(), ZMESaveResult::saved);
    press("trash");
    EXPECT_EQ(levels(), (std::vector<int>{1}));
    EXPECT_EQ(top()->className(), "ZMELevelListViewController");
    EXPECT_EQ(table()->numberOfRowsInSection(0), 1);  // re-read on appearing
    EXPECT_TRUE(fnd::Files::exists(levelPath(3)));
    press("add");  // the file keeps its number from being given again
    EXPECT_EQ(model().level, 2);
}

TEST_F(ZMEScreenTest, MailRowSendsTheSavedFile) {
    press("add");
    tapRow(ZMELevelViewController::mailRow);
    auto sheet = std::dynamic_pointer_cast<ui::MailComposeViewController>(ui::topMostViewController());
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->message().attachments.empty());  // never saved
    EXPECT_EQ(sheet->message().body, "File json ZMELevel_1 từ zeal mark");
    sheet->cancel();  // the level screen, its delegate, closes it
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::MailComposeViewController>(ui::topMostViewController()));
    EXPECT_EQ(top()->className(), "ZMELevelViewController");  // the editor stays
}

// --- Every number field -------------------------------------------------------------------------

// Each field of the three screens typed key by key, then the screen left: the level screen by
// saving an obstacle on the way out of it (which writes the whole model, and so is refused too
// while a level field is red), the obstacle and rotation screens by OK (and back, when OK is
// refused). The file then holds what was typed when the field takes it, else the last good
// value: never a prefix of the text.
TEST_F(ZMEScreenTest, EveryNumberFieldSavesWhatWasTypedOrTheLastGoodValue) {
    enum Screen { level, obstacle, rotation };
    struct Field {
        Screen screen;
        const char* name;
        const char* key;                           // in the file's target, first obstacle or first step
        std::map<std::string, double> taken;       // the inputs the field takes, and the value saved
    };
    const std::map<std::string, double> anyNumber{{"-1", -1}, {"0", 0}, {"1e3", 1000}, {"12.5", 12.5}, {"7", 7}};
    const Field fields[] = {
        {level, "targetAngle", "angle", anyNumber},
        {level, "targetCount", "count", {{"12.5", 12}, {"7", 7}}},
        {level, "planetScale", "planet_scale", {{"7", 7}}},
        {obstacle, "obAngle", "angle", anyNumber},
        {obstacle, "obTimeUp", "timeUp", anyNumber},
        {obstacle, "obTimeDown", "timeDown", anyNumber},
        {obstacle, "obDelay", "delay", anyNumber},
        {obstacle, "obRatio", "ratio", anyNumber},
        {rotation, "rotAngle", "angle", anyNumber},
        {rotation, "rotSpeed", "speed", {{"12.5", 12.5}, {"7", 7}}},
    };
    model().obstacleArr = {std::make_shared<ZMEObstacle>()};
    model().rotateArr = {std::make_shared<ZMERotate>()};
    ASSERT_EQ(model().saveLevel(), ZMESaveResult::saved);
    setLevels({1});
    auto saved = [&](const Field& f) {
        const fnd::Value file = readLevel(1);
        const fnd::Value& holder = f.screen == obstacle ? file["obstacles"].asArray()->at(0)
                                   : f.screen == rotation ? file["rotate_array"].asArray()->at(0)
                                   : f.name == std::string("planetScale") ? file
                                                                           : file["targets"].asArray()->at(0);
        return holder[f.key].doubleOr(NAN);
    };
    for (const Field& f : fields) {
        double lastGood = saved(f);
        for (const char* input : {"", "abc", "-1", "0", "1e3", "1e309", "12.5", "99999999", "7"}) {
            SCOPED_TRACE(std::string(f.name) + " <- '" + input + "'");
            nav->popToRootViewController(false);
            topAs<ZMELevelListViewController>()->viewWillAppear(false);
            tapRow(0);
            if (f.screen != level) {
                press(f.screen == obstacle ? "obstacles" : "rotation");
                tapRow(0);
            }
            type(f.name, input);
            if (f.screen == level) {
                press("obstacles");
                press("add");
            }
            press("ok");
            if (alert()) {
                alert()->tapAction(0);
                if (f.screen == level) {  // back down to the level screen
                    nav->goBack();
                    nav->goBack();
                }
                EXPECT_EQ(field(f.name)->text, input);  // the designer's text stays
                nav->goBack();
            }
            if (auto it = f.taken.find(input); it != f.taken.end()) lastGood = it->second;
            EXPECT_EQ(saved(f), lastGood);
        }
    }
}

// A field emptied key by key holds nothing the designer finished typing: on each of the three
// screens it turns red, says it needs a number, and no save of the level goes through (the
// level screen's red fields stop the saves of the screens above it too).
TEST_F(ZMEScreenTest, AFieldEmptiedKeyByKeyIsRedAndNothingIsSaved) {
    model().targetCount = 12;
    model().obstacleArr = {std::make_shared<ZMEObstacle>()};
    model().rotateArr = {std::make_shared<ZMERotate>()};
    ASSERT_EQ(model().saveLevel(), ZMESaveResult::saved);
    setLevels({1});
    const fnd::Value saved = readLevel(1);
    auto backspaceToEmpty = [&](const std::string& name) {
        auto f = field(name);
        ASSERT_TRUE(f && !f->text.empty()) << name;
        while (!f->text.empty()) f->deleteBackward();
        EXPECT_TRUE(f->invalid) << name;
        EXPECT_EQ(ZMEFormCell::of(*f)->hint()->text, "needs a number") << name;
    };
    auto refused = [&](const std::string& caption) {
        ASSERT_TRUE(alert()) << caption;
        EXPECT_NE(alert()->message.find("\n" + caption + ": needs a number"), std::string::npos) << alert()->message;
        alert()->tapAction(0);
        EXPECT_EQ(readLevel(1), saved) << caption;
    };
    tapRow(0);
    const std::pair<const char*, const char*> levelFields[] = {{"targetAngle", "Knife angle (°)"}, {"targetCount", "Knives"}};
    for (const auto& [name, caption] : levelFields) {
        const std::string shown = field(name)->text;  // "270.0", "12"
        backspaceToEmpty(name);
        tapRow(ZMELevelViewController::playRow);
        refused(caption);
        press("obstacles");
        tapRow(0);
        press("ok");
        refused(caption);
        nav->goBack();
        nav->goBack();
        type(name, shown);
    }
    press("obstacles");
    tapRow(0);
    backspaceToEmpty("obAngle");
    press("ok");
    refused("Góc (°)");
    type("obAngle", "0");
    nav->goBack();
    nav->goBack();
    press("rotation");
    tapRow(0);
    for (const auto& [name, caption] : {std::pair{"rotAngle", "Góc (°)"}, {"rotSpeed", "Tốc độ (lần/giây)"}}) {
        backspaceToEmpty(name);
        press("ok");
        refused(caption);
        type(name, "1");
    }
    press("ok");  // with every field whole again, it saves
    EXPECT_EQ(readLevel(1)["rotate_array"].asArray()->at(0)["angle"].doubleOr(0), 1);
    EXPECT_EQ(readLevel(1)["targets"].asArray()->at(0)["count"].intOr(0), 12);
}

// --- Obstacles ---------------------------------------------------------------------------------

class ZMEObstacleScreenTest : public ZMEScreenTest {
protected:
    void SetUp() override {
        ZMEScreenTest::SetUp();
        setLevels({4});
        press("add");  // level 1, not listed
        press("obstacles");
        ASSERT_EQ(top()->className(), "ZMEObstaclesViewController");
    }
    ZMEObstacle& obstacle(size_t i) { return *model().obstacleArr.at(i); }
};

TEST_F(ZMEObstacleScreenTest, AddAndOkUntouched) {
    press("add");
    EXPECT_EQ(field("obAngle")->text, "0.0");
    EXPECT_EQ(field("obTimeUp")->text, "");
    EXPECT_EQ(picker("obType")->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker("obState")->titleForRow(1, 0), "Hiện");
    press("ok");
    EXPECT_EQ(top()->className(), "ZMEObstaclesViewController");
    ASSERT_EQ(model().obstacleArr.size(), 1u);
    EXPECT_EQ(obstacle(0).type, 1);
    EXPECT_EQ(obstacle(0).angle, 0);
    EXPECT_EQ(obstacle(0).state, 0);
    EXPECT_FALSE(obstacle(0).timeUp || obstacle(0).timeDown || obstacle(0).delay || obstacle(0).ratio);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Loại: Dao", "Góc: 0.0", "Trạng thái ban đầu: Ẩn"}));
    // Saving put the level on the list, in order, and wrote the file.
    EXPECT_EQ(levels(), (std::vector<int>{1, 4}));
    EXPECT_EQ(readLevel(1)["obstacles"].asArray()->size(), 1u);
}

TEST_F(ZMEObstacleScreenTest, EditTimingValues) {
    press("add");
    pick("obType", 2);
    type("obAngle", "135");
    pick("obState", 1);
    type("obTimeUp", "0.5");
    type("obTimeDown", "0.25");
    type("obDelay", "abc");  // not a number: red until cleared, then stays unset
    type("obRatio", "40");
    EXPECT_TRUE(field("obDelay")->invalid);
    type("obDelay", "");
    press("ok");
    EXPECT_EQ(obstacle(0).type, 3);
    EXPECT_EQ(obstacle(0).angle, 135);
    EXPECT_EQ(obstacle(0).state, 1);
    EXPECT_EQ(obstacle(0).timeUp, 0.5);
    EXPECT_FALSE(obstacle(0).delay);
    // Three of four set: the timing labels stay hidden.
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Loại: Mấu tam giác", "Góc: 135.0", "Trạng thái ban đầu: Hiện"}));

    tapRow(0);
    EXPECT_EQ(field("obTimeUp")->text, "0.5");
    type("obDelay", "2");
    type("obTimeUp", "");  // a set value emptied: it needs a number, it is not unset
    type("obAngle", "1e9");  // beyond the reader's numbers: nothing is saved while it is red
    EXPECT_TRUE(field("obTimeUp")->invalid);
    EXPECT_TRUE(field("obAngle")->invalid);
    press("ok");
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title, "Level 1 was not saved");
    EXPECT_EQ(alert()->message, "Fields in red hold what the level cannot take:\nGóc (°): a number from -1000000 to "
                                "1000000\nThời gian nhô lên (s): needs a number");
    alert()->tapAction(0);
    EXPECT_EQ(top()->className(), "ZMEObstaclesEditViewController");
    EXPECT_FALSE(obstacle(0).delay);
    EXPECT_EQ(field("obAngle")->text, "1e9");  // the designer's text stays
    type("obAngle", "135");
    type("obTimeUp", "0.5");
    press("ok");
    EXPECT_EQ(obstacle(0).timeUp, 0.5);
    EXPECT_EQ(obstacle(0).angle, 135);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Loại: Mấu tam giác", "Góc: 135.0", "Trạng thái ban đầu: Hiện",
                                                     "Thời gian nhô lên: 0.5s", "Thời gian hạ xuống: 0.25s",
                                                     "Thời gian chờ: 2.0s", "Tỷ lệ hiển thị: 40.0%"}));
}

TEST_F(ZMEObstacleScreenTest, DeleteKeepsTheOthersInOrder) {
    for (double angle : {10.0, 20.0, 30.0}) {
        press("add");
        type("obAngle", ui::shortestNumberText(angle));
        press("ok");
    }
    tapRow(1);
    press("delete");
    ASSERT_EQ(model().obstacleArr.size(), 2u);
    EXPECT_EQ(obstacle(0).angle, 10);
    EXPECT_EQ(obstacle(1).angle, 30);
    EXPECT_EQ(readLevel(1)["obstacles"].asArray()->size(), 2u);
    // Nothing is written while a field is red, not even by Delete.
    tapRow(0);
    type("obRatio", "x");
    press("delete");
    ASSERT_TRUE(alert());
    alert()->tapAction(0);
    EXPECT_EQ(model().obstacleArr.size(), 2u);
    nav->goBack();
    // Delete on a new obstacle removes nothing but still writes and goes back.
    fnd::Files::removeFile(levelPath(1));
    press("add");
    press("delete");
    EXPECT_EQ(model().obstacleArr.size(), 2u);
    EXPECT_TRUE(fnd::Files::exists(levelPath(1)));
    EXPECT_EQ(top()->className(), "ZMEObstaclesViewController");
}

TEST_F(ZMEObstacleScreenTest, AnObstacleOfAnotherTypeKeepsIt) {
    auto odd = std::make_shared<ZMEObstacle>();
    odd->type = 7;
    odd->state = 4;
    model().obstacleArr = {odd};
    topAs<ZMEObstaclesViewController>()->viewWillAppear(false);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Góc: 0.0"}));
    tapRow(0);
    EXPECT_EQ(picker("obType")->selectedRowInComponent(0), -1);
    press("ok");
    EXPECT_EQ(obstacle(0).type, 7);
    EXPECT_EQ(obstacle(0).state, 4);
}

// --- Rotation ----------------------------------------------------------------------------------

class ZMERotationScreenTest : public ZMEScreenTest {
protected:
    void SetUp() override {
        ZMEScreenTest::SetUp();
        press("add");  // level 1, never saved
        press("rotation");
        ASSERT_EQ(top()->className(), "ZMERotateViewController");
    }
    ZMERotate& step(size_t i) { return *model().rotateArr.at(i); }
};

TEST_F(ZMERotationScreenTest, AddAndOkUntouchedWritesAndListsTheLevel) {
    press("add");
    EXPECT_EQ(field("rotAngle")->text, "90.0");
    EXPECT_EQ(field("rotSpeed")->text, "1.0");
    EXPECT_EQ(picker("rotDirection")->selectedRowInComponent(0), 0);
    EXPECT_EQ(picker("rotTimingMode")->titleForRow(2, 0), "Gia tốc chậm dần");
    press("ok");
    ASSERT_EQ(model().rotateArr.size(), 1u);
    EXPECT_EQ(step(0).angle, 90);
    EXPECT_EQ(step(0).direction, 1);
    EXPECT_EQ(step(0).speed, 1);
    EXPECT_EQ(step(0).timingMode, 0);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Góc: 90.0", "Hướng xoay: Trái", "Tốc độ: 1.0",
                                                     "Kiểu xoay: Không gia tốc"}));
    EXPECT_TRUE(fnd::Files::exists(levelPath(1)));
    EXPECT_EQ(levels(), (std::vector<int>{1}));  // a level whose file was written can be opened again
    nav->popToRootViewController(false);
    topAs<ZMELevelListViewController>()->viewWillAppear(false);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Level 1"}));
    press("add");
    EXPECT_EQ(model().level, 2);
}

TEST_F(ZMERotationScreenTest, EditAndDelete) {
    press("add");
    type("rotAngle", "180");
    pick("rotDirection", 1);
    type("rotSpeed", "0.5");
    pick("rotTimingMode", 1);
    press("ok");
    for (const char* refused : {"fast", "0"}) {  // not a number; a step that does not turn
        const size_t before = model().rotateArr.size();
        press("add");
        type("rotSpeed", refused);
        EXPECT_TRUE(field("rotSpeed")->invalid);
        press("ok");  // nothing saved while it is red
        ASSERT_TRUE(alert());
        alert()->tapAction(0);
        EXPECT_EQ(model().rotateArr.size(), before);
        type("rotSpeed", "");  // emptied: it needs a number
        EXPECT_TRUE(field("rotSpeed")->invalid);
        type("rotSpeed", "1");
        press("ok");
    }
    ASSERT_EQ(model().rotateArr.size(), 3u);
    EXPECT_EQ(step(0).direction, -1);
    EXPECT_EQ(step(0).speed, 0.5);
    EXPECT_EQ(step(0).timingMode, 1);
    EXPECT_EQ(step(1).speed, 1);
    EXPECT_EQ(step(2).speed, 1);
    EXPECT_EQ(rowTexts(0), (std::vector<std::string>{"Góc: 180.0", "Hướng xoay: Phải", "Tốc độ: 0.5",
                                                     "Kiểu xoay: Gia tốc con lắc"}));
    tapRow(0);
    EXPECT_EQ(picker("rotDirection")->selectedRowInComponent(0), 1);
    press("delete");
    EXPECT_EQ(model().rotateArr.size(), 2u);
    EXPECT_EQ(readLevel(1)["rotate_array"].asArray()->size(), 2u);
}

TEST_F(ZMERotationScreenTest, PlayRowSavesAndPlaysThroughTheLevelScreen) {
    press("add");
    tapRow(ZMERotateEditViewController::playRow);
    EXPECT_TRUE(ZMRunState::shared().playAsEditor);
    EXPECT_FALSE(nav->view()->window());
    EXPECT_EQ(readLevel(1)["rotate_array"].asArray()->size(), 1u);
}

} // namespace
