/*
 * Drives the four settings switches from the stored user settings. The Setting enum's order
 * (sound, music, vibrate, leftHand) matches the index i used by the loops and both name tables, so
 * Setting(i) and names[i] describe the same switch. setupSwitches finds each checkbox and toggle
 * by name under the base node, stores it in its field and gives it a writer. refreshSwitches
 * pushes the stored values back into them, and dropCheckboxes undoes the checkbox half. Writes go
 * straight to ZMUserSetting; only the left-hand setting also changes what is drawn.
 */
#include "Scene/ZMSettingSwitchesNode.h"

#include "GameItem/ZMUserSetting.h"
#include "Platform/Audio/SoundPlayer.h"
#include "Platform/SpriteKit/SpriteNode.h"
#include "Platform/SpriteKit/Texture.h"
#include "SMSDK/SKNodeGrayScale.h"
#include "SMSDK/SMVibrateSystem.h"

namespace {

const char* checkboxName(int i) {
    static const char* names[] = {"soundCb", "musicCb", "vibrateCb", "leftHandCb"};
    return names[i];
}

const char* toggleName(int i) {
    static const char* names[] = {"soundToggle", "musicToggle", "vibrateToggle", "leftHandToggle"};
    return names[i];
}

void playSlide() {
    if (auto* player = audio::SoundPlayer::shared()) player->playEffect(ZMSettingSwitchesNode::slideSound, 1, 1, 0, false);
}

} // namespace

bool ZMSettingSwitchesNode::vibrationValue() {
    // Both must hold: on a device without haptics this reads off even when the stored setting is
    // on.
    return ZMUserSetting::shared().vibrateOn() && SMVibrateSystem::isSupportHaptic();
}

bool ZMSettingSwitchesNode::storedValue(Setting setting) {
    auto& settings = ZMUserSetting::shared();
    switch (setting) {
    case Setting::sound: return settings.soundOn();
    case Setting::music: return settings.musicOn();
    case Setting::vibrate: return vibrationValue();
    case Setting::leftHand: return settings.leftHandOn();
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

std::shared_ptr<SMCheckbox>& ZMSettingSwitchesNode::checkboxField(Setting setting) {
    switch (setting) {
    case Setting::sound: return soundCheckbox;
    case Setting::music: return musicCheckbox;
    case Setting::vibrate: return vibrateCheckbox;
    case Setting::leftHand: break;
    }
    return leftHandCheckbox;
}

std::shared_ptr<SMToggle>& ZMSettingSwitchesNode::toggleField(Setting setting) {
    switch (setting) {
    case Setting::sound: return soundToggle;
    case Setting::music: return musicToggle;
    case Setting::vibrate: return vibrateToggle;
    case Setting::leftHand: break;
    }
    return leftHandToggle;
}

void ZMSettingSwitchesNode::write(Setting setting, bool value) {
    auto& settings = ZMUserSetting::shared();
    switch (setting) {
    case Setting::sound: settings.setSoundOn(value); return;
    case Setting::music: settings.setMusicOn(value); return;
    case Setting::vibrate: settings.setVibrateOn(value); return;
    case Setting::leftHand: break;
    }
    settings.setLeftHandOn(value);
    // Only the left-hand write reaches here. The texture names come from the toggle's user data
    // even when the checkbox made the change, so a layout with only the checkbox saves the setting
    // but swaps no icon.
    auto icon = baseNode ? sk::nodeCast<sk::SpriteNode>(baseNode->childNodeWithName("//leftHandIcon")) : nullptr;
    if (!icon || !leftHandToggle) return;
    const std::string* name = leftHandToggle->userValue(value ? "leftTexture" : "rightTexture").asString();
    if (!name) return;
    if (auto texture = sk::Texture::named(*name)) icon->texture = texture;
}

std::function<void(bool)> ZMSettingSwitchesNode::writer(Setting setting) {
    // Captures the popup weakly, so a switch that outlives the popup writes nothing.
    std::weak_ptr<sk::Node> weak = weak_from_this();
    return [weak, setting](bool value) {
        if (auto self = std::dynamic_pointer_cast<ZMSettingSwitchesNode>(weak.lock())) self->write(setting, value);
    };
}

void ZMSettingSwitchesNode::setupSwitches() {
    if (!baseNode) return;
    const bool haptics = SMVibrateSystem::isSupportHaptic();
    for (int i = 0; i < 4; ++i) {
        const auto setting = Setting(i);
        if (auto box = sk::nodeCast<SMCheckbox>(baseNode->childNodeWithName(std::string("//") + checkboxName(i)))) {
            box->userInteractionEnabled = true;
            box->textureNormal = box->texture;
            if (auto check = sk::nodeCast<sk::SpriteNode>(box->childNodeWithName("check"))) {
                // The check mark takes no touches of its own, so a tap on it lands on the box.
                check->userInteractionEnabled = false;
                box->checkSprite = check;
            }
            box->onChangedValue = writer(setting);
            box->didSelected = [](SMButton&) { playSlide(); };
            checkboxField(setting) = box;
            keyboardFocus().addButton(box);
        }
        if (auto toggle = sk::nodeCast<SMToggle>(baseNode->childNodeWithName(std::string("//") + toggleName(i)))) {
            toggle->setupToggle(toggleMask, writer(setting), toggleMoveTime, {1, 0});
            toggle->didToogleSelected = [](bool) { playSlide(); };
            toggleField(setting) = toggle;
            keyboardFocus().addButton(toggle);
        }
    }
    // With haptics the wiring is complete. Without them, the vibration switches are disabled,
    // greyed and forced off only after being wired, so they still sit in the focus order.
    if (haptics) return;
    if (vibrateCheckbox) {
        vibrateCheckbox->userInteractionEnabled = false;
        setGrayScale(*vibrateCheckbox, true);
        vibrateCheckbox->setIsOn(false);
    }
    if (vibrateToggle) {
        vibrateToggle->userInteractionEnabled = false;
        setGrayScale(*vibrateToggle, true);
        vibrateToggle->isOn = false;
        vibrateToggle->animateToState();
    }
}

void ZMSettingSwitchesNode::refreshSwitches() {
    for (int i = 0; i < 4; ++i) {
        const auto setting = Setting(i);
        const bool value = storedValue(setting);
        // A checkbox takes the value directly; a toggle has isOn set and then animates to that
        // state.
        if (auto& box = checkboxField(setting)) box->setIsOn(value);
        if (auto& toggle = toggleField(setting)) {
            toggle->isOn = value;
            toggle->animateToState();
        }
    }
}

void ZMSettingSwitchesNode::dropCheckboxes() {
    for (int i = 0; i < 4; ++i) {
        auto& box = checkboxField(Setting(i));
        // Each checkbox leaves its parent as well as its field; the toggles are left in place.
        if (box) box->removeFromParent();
        box.reset();
    }
}
