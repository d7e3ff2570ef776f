/*
 * Maps the phone screen's longer side, in points, to a size class by exact match: any side under
 * 568 gives iphone4; non-phones and unmatched sides give unknown.
 */
#include "SMSDK/Display.h"

#include <algorithm>

#include "Platform/Services/Device.h"

DisplayType Display::displayType() {
    const svc::Device& device = svc::Device::current();
    if (!device.isPhone()) return DisplayType::unknown;
    const double m = std::max(device.screenSize.width, device.screenSize.height);
    if (m < 568) return DisplayType::iphone4;
    if (m == 568) return DisplayType::iphone5;
    if (m == 667) return DisplayType::iphone6;
    if (m == 736) return DisplayType::iphone6plus;
    if (m == 812) return DisplayType::iphoneX;
    if (m == 896) return DisplayType::iphoneXSMax;
    return DisplayType::unknown;
}
