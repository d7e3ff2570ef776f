/*
 * Headless platform that gives its view a NullRenderer, so each rendered frame is recorded there
 * instead of shown.
 */
#include "Platform/Backend/Null/NullPlatform.h"

#include "Platform/Backend/Null/NullRenderer.h"
#include "Platform/SpriteKit/View.h"

namespace backend::null {

NullPlatform::NullPlatform(sk::DevicePreset device)
    : Platform(std::move(device)), renderer_(std::make_shared<NullRenderer>()) {
    view().setRenderer(renderer_);
}

void NullPlatform::renderFrame() { view().render(); }

} // namespace backend::null
