#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Editor/ZMENumberRules.h"
#include "Platform/UIKit/MailComposeViewController.h"
#include "Platform/UIKit/PickerView.h"
#include "Platform/UIKit/TableViewController.h"
#include "Platform/UIKit/TextField.h"

// The level screen: the level-wide values of the shared model (target angle, knife count,
// scale, target type), each change going straight into the model. Static rows: 6 saves and
// play-tests the level, 7 mails its saved file; the trash button takes the number off the
// saved list (the file stays). The obstacle and rotation lists are pushed from its rows.
class ZMELevelViewController : public ui::TableViewController,
                               public ui::PickerViewDataSource,
                               public ui::PickerViewDelegate,
                               public ui::MailComposeViewControllerDelegate {
public:
    static constexpr int playRow = 6, mailRow = 7;

    // The level screen whose view loaded last; kept until another loads.
    static std::shared_ptr<ZMELevelViewController>& current();

    ZMELevelViewController();

    // Connected by the editor's layout.
    std::weak_ptr<ui::TextField> levelTf;  // shown only
    std::weak_ptr<ui::TextField> targetAngle, targetCount, planetScale;
    std::weak_ptr<ui::PickerView> planetPicker;

    // The fields and the picker from the model (when the view loads).
    virtual void fillFields();
    // Row 7: mails the level's saved file.
    virtual void exportLevel();
    // Editing-changed actions of the three fields.
    virtual void targetAngleChanged();
    virtual void targetCountChanged();
    virtual void planetScaleChanged();
    void trashButtonClicked() { removeLevel(); }
    // Takes the level's number off the saved list and pops; nothing when it is not listed.
    virtual void removeLevel();
    // Switches editor play on, makes the game scene start the play-test (presenting it when the
    // home scene is shown), closes the editor.
    virtual void playLevel();
    // Row 6's first half: lists the number, then writes the file. False (after an alert saying
    // why) while a field is red, or when the file was not written.
    bool saveEditedLevel();
    void selectPlanetType(int row);
    // The fields whose red text stops a save of the level, here and on the screens above.
    std::vector<std::weak_ptr<ui::TextField>> numberFields() const { return {targetAngle, targetCount, planetScale}; }

    void viewDidLoad() override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override;
    void didSelectRow(ui::PickerView&, int row, int component) override { (void)component, selectPlanetType(row); }
    void mailComposeControllerDidFinish(ui::MailComposeViewController& controller, ui::MailComposeResult result,
                                        const std::optional<std::string>& error) override;
    std::string className() const override { return "ZMELevelViewController"; }

private:
    // A field's last text and the value its text stands for when it is not usable: the value
    // the field was filled with, or a usable text that the designer then changed other than by
    // typing on. So the model never keeps a prefix of a text it cannot take.
    struct FieldMemory {
        std::string text;
        double lastGood = 0;
    };
    // Marks the field and hands on the value its text reads as under the rule, or the last
    // good one.
    static void storeNumberField(const std::weak_ptr<ui::TextField>& field, const ZMENumberRule& rule,
                                 FieldMemory& memory, const std::function<void(double)>& store);

    FieldMemory angleMemory_, countMemory_, scaleMemory_;
};
