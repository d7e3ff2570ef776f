#pragma once

// Registers the kit's classes with the scene-file loader: SMButton, SMToggle and SMCheckbox
// (sprites), SMCheckboxGroup (node), SKDropShadowLabelNode (label) and SMScene (scene).
// Calling it again changes nothing.
void registerSMSceneClasses();
