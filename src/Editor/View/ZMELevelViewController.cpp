#include "Editor/View/ZMELevelViewController.h"

#include <algorithm>

#include "Editor/View/ZMEAlerts.h"
#include "Editor/ZMEGameNode.h"
#include "Editor/ZMEInfo.h"
#include "Editor/ZMEJson.h"
#include "Editor/ZMEUserData.h"
#include "Platform/UIKit/NumberFormatter.h"
#include "Scene/GameViewController.h"
#include "Scene/ZMGameScene.h"

void ZMEMarkField(ui::TextField& field, const ZMENumberRule& rule) {
    field.invalid = !field.text.empty() && !rule.read(field.text);
}

std::shared_ptr<ZMELevelViewController>& ZMELevelViewController::current() {
    static std::shared_ptr<ZMELevelViewController> screen;
    return screen;
}

ZMELevelViewController::ZMELevelViewController() { title = "Level"; }

void ZMELevelViewController::viewDidLoad() {
    ui::TableViewController::viewDidLoad();
    current() = std::static_pointer_cast<ZMELevelViewController>(shared_from_this());
    if (auto picker = planetPicker.lock()) {
        picker->delegate = this;
        picker->dataSource = this;
        picker->reloadAllComponents();
    }
    fillFields();
}

void ZMELevelViewController::fillFields() {
    const ZMEInfo& model = ZMEInfo::shared();
    navigationItem.title = "Level " + std::to_string(model.level);
    auto set = [](const std::weak_ptr<ui::TextField>& weak, std::string text) {
        if (auto field = weak.lock()) {
            field->text = std::move(text);
            field->invalid = false;
        }
    };
    set(levelTf, std::to_string(model.level));
    set(targetAngle, ui::shortestNumberText(model.targetAngle));
    set(targetCount, std::to_string(model.targetCount));
    set(planetScale, ui::shortestNumberText(model.planetScale));
    if (auto picker = planetPicker.lock()) picker->selectRow(model.planetType.rawValue(), 0, false);
}

bool ZMELevelViewController::storeNumberField(const std::weak_ptr<ui::TextField>& weak, const ZMENumberRule& rule,
                                              const std::function<void(double)>& store) {
    auto field = weak.lock();
    if (!field) return false;
    ZMEMarkField(*field, rule);
    auto value = rule.read(field->text);
    if (!value) return false;
    store(*value);
    return true;
}

void ZMELevelViewController::targetAngleChanged() {
    storeNumberField(targetAngle, ZMENumberRules::angle, [](double v) { ZMEInfo::shared().targetAngle = v; });
}

void ZMELevelViewController::targetCountChanged() {
    storeNumberField(targetCount, ZMENumberRules::knifeCount, [](double v) { ZMEInfo::shared().targetCount = int(v); });
}

void ZMELevelViewController::planetScaleChanged() {
    storeNumberField(planetScale, ZMENumberRules::planetScale, [](double v) { ZMEInfo::shared().planetScale = v; });
}

int ZMELevelViewController::numberOfRowsInComponent(ui::PickerView&, int) { return ZMMainCircleType::caseCount(); }

std::optional<std::string> ZMELevelViewController::titleForRow(ui::PickerView&, int row, int) {
    auto type = ZMMainCircleType::initRawValue(row);
    return type ? type->editorName() : std::string();
}

void ZMELevelViewController::selectPlanetType(int row) {
    if (auto type = ZMMainCircleType::initRawValue(row)) ZMEInfo::shared().planetType = *type;
}

void ZMELevelViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath p) {
    if (p.row == playRow) {
        if (saveEditedLevel()) playLevel();
    } else if (p.row == mailRow) {
        exportLevel();
    }
}

bool ZMELevelViewController::saveEditedLevel() { return ZMEAlerts::saveModel(*this, true); }

void ZMELevelViewController::playLevel() {
    auto self = shared_from_this();
    ZMEGameNode::install();
    if (auto controller = GameViewController::shared()) controller->playAsEditor = true;
    if (auto scene = ZMGameScene::current()) scene->createGameNode();
    if (auto nav = navigationController()) nav->dismissViewController(true);
}

void ZMELevelViewController::exportLevel() { ZMEJson::mailLevelFile(*this, ZMEInfo::fileName(ZMEInfo::shared().level)); }

void ZMELevelViewController::mailComposeControllerDidFinish(ui::MailComposeViewController& controller,
                                                            ui::MailComposeResult, const std::optional<std::string>&) {
    if (controller.presentingViewController()) controller.dismissViewController(true);
}

void ZMELevelViewController::removeLevel() {
    auto& list = ZMEUserData::shared();
    auto it = std::find(list.levelFiles.begin(), list.levelFiles.end(), ZMEInfo::shared().level);
    if (it == list.levelFiles.end()) return;
    list.levelFiles.erase(it);
    list.saveLevelFiles();
    if (auto nav = navigationController()) nav->popViewController(true);
}
