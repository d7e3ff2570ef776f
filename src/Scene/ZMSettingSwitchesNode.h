#pragma once
#include <memory>

#include "SMSDK/SMCheckbox.h"
#include "SMSDK/SMToggle.h"
#include "Scene/ZMPopupNode.h"

// A popup with the four settings switches (sound, music, vibration, left hand), each offered as
// a checkbox ("soundCb", ...), a toggle ("soundToggle", ...) or both, anywhere under the base
// node. A change is saved at once; sound and music also set the sound player's mutes at once,
// the left hand also swaps "leftHandIcon" to the toggle's "leftTexture" or "rightTexture".
// Without haptics the vibration switches are grey, untouchable and off. The switches join the
// keys' focus order; Enter on one presses it as a tap does.
class ZMSettingSwitchesNode : public ZMPopupNode {
public:
    static constexpr const char* slideSound = "Slide.mp3";
    static constexpr const char* toggleMask = "ZM_Setting_Bg_On_Off";
    static constexpr double toggleMoveTime = 0.3;  // seconds

    std::shared_ptr<SMCheckbox> soundCheckbox;
    std::shared_ptr<SMCheckbox> musicCheckbox;
    std::shared_ptr<SMCheckbox> vibrateCheckbox;
    std::shared_ptr<SMCheckbox> leftHandCheckbox;
    std::shared_ptr<SMToggle> soundToggle;
    std::shared_ptr<SMToggle> musicToggle;
    std::shared_ptr<SMToggle> vibrateToggle;
    std::shared_ptr<SMToggle> leftHandToggle;

    // The vibration value the switches show: vibrateOn where haptics are supported, else off.
    static bool vibrationValue();

protected:
    // Wires the eight switches in the order sound, music, vibration, left hand; checkbox first.
    void setupSwitches();
    // Puts every switch to the stored value; a toggle stores it again when its slide ends.
    void refreshSwitches();
    // The checkboxes leave their parents and the fields are cleared.
    void dropCheckboxes();

private:
    enum class Setting { sound, music, vibrate, leftHand };
    std::function<void(bool)> writer(Setting setting);
    void write(Setting setting, bool value);
    static bool storedValue(Setting setting);
    std::shared_ptr<SMCheckbox>& checkboxField(Setting setting);
    std::shared_ptr<SMToggle>& toggleField(Setting setting);
};
