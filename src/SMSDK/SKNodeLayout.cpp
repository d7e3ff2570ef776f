/*
 * Computes how far a node must shift so that edge-anchored elements stay at the screen's edges
 * when the screen's aspect ratio differs from the scene's design size.
 */
#include "SMSDK/SKNodeLayout.h"

#include "Platform/Services/Device.h"

sk::Size ConversionPosition::layoutSize() { return {576, 1024}; }

sk::Size ConversionPosition::sceneDesignSize() {
    const svc::Device& device = svc::Device::current();
    const sk::Size screen = device.screenSize;
    // 11/6 is about 1.83, so a 375 x 812 phone screen (ratio about 2.17) counts as tall and a 375
    // x 667 one (about 1.78) does not.
    const bool tall = device.isPhone() && screen.width > 0 && screen.height / screen.width > 11.0 / 6.0;
    return {768, tall ? 1248.0 : 1024.0};
}

void alignToScreen(sk::Node& node, HorizontalAnchorType horizontal, VerticalAnchorType vertical) {
    const sk::Size screen = svc::Device::current().screenSize;
    const sk::Size design = ConversionPosition::sceneDesignSize();
    const sk::Size layout = ConversionPosition::layoutSize();
    // This guard avoids dividing by a zero height.
    if (screen.height <= 0 || design.height <= 0) return;
    // The vertical shift is worked out the same way. Example: a 768 x 1024 screen on the 768 x
    // 1024 design gives e 1, a visible width of 768 and dx (768 - 576) / 2 = 96, so a
    // left-anchored node moves 96 left.
    const double e = (screen.width / screen.height) / (design.width / design.height);
    const double vw = e >= 1 ? design.width : design.width * e;
    const double vh = e >= 1 ? design.height / e : design.height;
    const double dx = (vw - layout.width) / 2, dy = (vh - layout.height) / 2;
    if (horizontal == HorizontalAnchorType::left) node.position.x -= dx;
    if (horizontal == HorizontalAnchorType::right) node.position.x += dx;
    if (vertical == VerticalAnchorType::bottom) node.position.y -= dy;
    if (vertical == VerticalAnchorType::top) node.position.y += dy;
}
