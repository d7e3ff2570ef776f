/*
 * Runs the level screen against the shared ZMEInfo model. fillFields copies the model into the
 * three number fields and the target picker, and records each filled text and value in its
 * FieldMemory. After that, each editing-changed action goes through storeNumberField, which writes
 * a value straight into the model. The value is the one the field's text reads as, or the last
 * good one. Row taps decide whether to save and play or to mail the file. The trash action takes
 * the level's number off the shared saved list.
 */
#include "Editor/View/ZMELevelViewController.h"

#include <algorithm>

#include "Editor/View/ZMEAlerts.h"
#include "Editor/View/ZMEFormCell.h"
#include "Editor/View/ZMEItemScreens.h"
#include "Editor/ZMEGameNode.h"
#include "Editor/ZMEInfo.h"
#include "Editor/ZMEJson.h"
#include "Editor/ZMEUserData.h"
#include "Platform/UIKit/NumberFormatter.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"

// A function-local static, so it exists from first use; the shared_ptr keeps the last loaded
// screen alive even after it is popped, until another screen replaces it.
std::shared_ptr<ZMELevelViewController>& ZMELevelViewController::current() {
    static std::shared_ptr<ZMELevelViewController> screen;
    return screen;
}

ZMELevelViewController::ZMELevelViewController() { title = "Level"; }

void ZMELevelViewController::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    // shared_from_this needs the screen to be owned by a shared_ptr, as makeLevelScreen creates
    // it.
    current() = std::static_pointer_cast<ZMELevelViewController>(shared_from_this());
    ZMEItemScreens::attachPickers(*this, *this, {planetPicker});
    fillFields();
}

void ZMELevelViewController::fillFields() {
    const ZMEInfo& model = ZMEInfo::shared();
    navigationItem.title = "Level " + std::to_string(model.level);
    // With a memory, the filled text and its value become both the remembered text and lastGood,
    // so an unusable text typed later falls back to what was shown at load; the memory is set even
    // if the field is already gone.
    auto set = [](const std::weak_ptr<ui::TextField>& weak, std::string text, FieldMemory* memory, double value) {
        if (memory) *memory = {text, value};
        if (auto field = weak.lock()) ZMEFormCell::fillField(*field, std::move(text));
    };
    set(levelTf, std::to_string(model.level), nullptr, 0);
    set(targetAngle, ui::shortestNumberText(model.targetAngle), &angleMemory_, model.targetAngle);
    set(targetCount, std::to_string(model.targetCount), &countMemory_, model.targetCount);
    set(planetScale, ui::shortestNumberText(model.planetScale), &scaleMemory_, model.planetScale);
    // The picker row is the type's raw value, the same numbering titleForRow and selectPlanetType
    // turn back into a type.
    if (auto picker = planetPicker.lock()) picker->selectRow(model.planetType.rawValue(), 0, false);
}

void ZMELevelViewController::storeNumberField(const std::weak_ptr<ui::TextField>& weak, const ZMENumberRule& rule,
                                              FieldMemory& memory, const std::function<void(double)>& store) {
    auto field = weak.lock();
    if (!field) return;
    ZMEMarkField(*field, rule);
    // Only a change that does not extend the old text (a deletion or replacement) adopts the old
    // text's value as lastGood. Example: filled "30", cleared to "" (lastGood 30), typed "9"
    // (stores 9), typed "99": "99" starts with "9", so lastGood stays 30, and if the rule rejects
    // 99 the model gets 30, not 9.
    if (auto before = rule.read(memory.text); before && field->text.rfind(memory.text, 0) != 0) memory.lastGood = *before;
    memory.text = field->text;
    // A text the rule cannot read stores lastGood, so the model is written on every change.
    store(rule.read(field->text).value_or(memory.lastGood));
}

void ZMELevelViewController::targetAngleChanged() {
    storeNumberField(targetAngle, ZMENumberRules::angle, angleMemory_, [](double v) { ZMEInfo::shared().targetAngle = v; });
}

void ZMELevelViewController::targetCountChanged() {
    // int(v) truncates any fractional value the rule lets through.
    storeNumberField(targetCount, ZMENumberRules::knifeCount, countMemory_,
                     [](double v) { ZMEInfo::shared().targetCount = int(v); });
}

void ZMELevelViewController::planetScaleChanged() {
    storeNumberField(planetScale, ZMENumberRules::planetScale, scaleMemory_,
                     [](double v) { ZMEInfo::shared().planetScale = v; });
}

int ZMELevelViewController::numberOfRowsInComponent(ui::PickerView&, int) { return ZMMainCircleType::caseCount(); }

std::optional<std::string> ZMELevelViewController::titleForRow(ui::PickerView&, int row, int) {
    auto type = ZMMainCircleType::initRawValue(row);
    // Rows with no matching type get an empty title rather than none.
    return type ? type->editorName() : std::string();
}

void ZMELevelViewController::selectPlanetType(int row) {
    // A row with no type leaves the model's type unchanged.
    if (auto type = ZMMainCircleType::initRawValue(row)) ZMEInfo::shared().planetType = *type;
}

void ZMELevelViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath p) {
    if (p.row == playRow) {
        // Playing only follows a successful save, so the play-test runs the level as written.
        if (saveEditedLevel()) playLevel();
    } else if (p.row == mailRow) {
        // Mailing does not save first.
        exportLevel();
    }
}

bool ZMELevelViewController::saveEditedLevel() {
    // Short-circuit: saveModel is not run while a field is red.
    return !ZMEAlerts::refuseRedFields(*this, numberFields()) && ZMEAlerts::saveModel(*this);
}

void ZMELevelViewController::playLevel() {
    // Holding self keeps the screen alive until the method returns, even after its navigation
    // controller is dismissed below.
    auto self = shared_from_this();
    ZMEGameNode::install();
    auto controller = GameViewController::shared();
    if (controller) controller->playAsEditor = true;
    // The game scene shown, or the one the controller is switching to (its first run is then
    // the play-test); from the home scene the game scene is presented, with no resume prompt.
    auto shown = ZMGameScene::current();
    std::shared_ptr<ZMGameScene> chosen = shown;
    // A current scene that is not a game scene (such as the home scene) makes chosen null.
    if (controller && controller->curScene) chosen = std::dynamic_pointer_cast<ZMGameScene>(controller->curScene);
    if (chosen && chosen == shown) shown->createGameNode();
    else if (!chosen && controller) controller->presentScene(true);
    if (auto nav = navigationController()) nav->dismissViewController(true);
}

void ZMELevelViewController::exportLevel() { ZMEJson::mailLevelFile(*this, ZMEInfo::fileName(ZMEInfo::shared().level)); }

void ZMELevelViewController::mailComposeControllerDidFinish(ui::MailComposeViewController& controller,
                                                            ui::MailComposeResult, const std::optional<std::string>&) {
    // Dismisses only if the mail screen is still presented.
    if (controller.presentingViewController()) controller.dismissViewController(true);
}

void ZMELevelViewController::removeLevel() {
    auto& list = ZMEUserData::shared();
    // Only the first entry equal to the level number is removed.
    auto it = std::find(list.levelFiles.begin(), list.levelFiles.end(), ZMEInfo::shared().level);
    if (it == list.levelFiles.end()) return;
    list.levelFiles.erase(it);
    // The list is saved and the screen popped only when the number was found.
    list.saveLevelFiles();
    if (auto nav = navigationController()) nav->popViewController(true);
}
