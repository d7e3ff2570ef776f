/*
 * Builds the rating board in code. The constructor lays out the icon, two labels, five star
 * buttons and a later button, scaling every size from the 340-wide design to the frame's width,
 * and fills weak outlets for the parts a caller needs. loadFromNib picks that width from the
 * screen, and appIconImage reads the icon's file name from the bundle's info dictionary.
 */
#include "SMSDK/SMRatingView.h"

#include <algorithm>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Services/Device.h"

namespace {

const sk::Color kInk = sk::Color::rgb255(84, 46, 16);
const sk::Color kSoftInk = sk::Color::rgb255(120, 92, 66);

std::shared_ptr<ui::Label> label(sk::Rect frame, const std::string& text, double size, sk::Color color, const char* font) {
    auto l = ui::Label::create(frame);
    l->text = text;
    l->fontSize = size;
    l->fontName = font;
    l->textColor = color;
    l->textAlignment = ui::TextAlignment::Center;
    l->userInteractionEnabled = false;
    return l;
}

// Falls back to a fixed phrase when the bundle has no display name or the value is not a string.
std::string displayName() {
    fnd::Value value = fnd::Bundle::main().objectForInfoDictionaryKey("CFBundleDisplayName");
    if (const std::string* name = value.asString()) return *name;
    return "the game";
}

} // namespace

SMRatingView::SMRatingView(sk::Rect frame) : ui::View(frame) {
    // Every coordinate below is a design coordinate times s; for a frame 459 wide, s = 1.35, so
    // the icon is 97.2 points square.
    const double s = frame.width() / kWidth;  // the layout's scale

    auto iconView = ui::ImageView::create({bounds().midX() - 36 * s, 18 * s, 72 * s, 72 * s});
    addSubview(iconView);
    icon = iconView;

    addSubview(label({16 * s, 96 * s, bounds().width() - 32 * s, 30 * s}, "Enjoying " + displayName() + "?", 22 * s, kInk,
                     "Aachen-Regular"));
    addSubview(label({16 * s, 126 * s, bounds().width() - 32 * s, 20 * s}, "Tap a star to rate it.", 15 * s, kSoftInk,
                     "HelveticaNeue"));

    const double star = 46 * s, gap = 8 * s;
    // Centres the row: five stars and four gaps span 5 x 46 + 4 x 8 = 262 design units, so the
    // first star starts half of that left of the middle.
    const double starsLeft = bounds().midX() - (5 * star + 4 * gap) / 2;
    // Pointers to the five outlets let the loop fill outlet i with the button of star i + 1, in
    // order.
    std::weak_ptr<ui::Button>* outlets[] = {&btn1Star, &btn2Star, &btn3Star, &btn4Star, &btn5Star};
    for (int i = 0; i < 5; ++i) {
        auto button = ui::Button::create({starsLeft + i * (star + gap), 152 * s, star, star});
        button->setImage(sk::Texture::named(kStarImage), ui::ControlState::Normal);
        addSubview(button);
        *outlets[i] = button;
    }

    auto later = ui::Button::create({bounds().midX() - 66 * s, 208 * s, 132 * s, 56 * s});
    later->setImage(sk::Texture::named("ZM_Button_Grey_Small"), ui::ControlState::Normal);
    later->setImage(sk::Texture::named("ZM_Button_Grey_Small_Hover"), ui::ControlState::Highlighted);
    later->title = "Later";
    later->fontSize = 20 * s;
    addSubview(later);
    btnLater = later;
}

std::shared_ptr<SMRatingView> SMRatingView::loadFromNib() {
    const sk::Size screen = svc::Device::current().screenSize;
    // Screen width less a 24-point margin on each side, held between 260 and 1.35 x kWidth = 459;
    // a 390-wide screen gives 342. The height keeps the 340:272 aspect, so 342 wide gives 273.6
    // high.
    const double width = std::clamp(screen.width - 48, 260.0, kWidth * 1.35);
    auto view = std::make_shared<SMRatingView>(sk::Rect{0, 0, width, width * kHeight / kWidth});
    view->backgroundColor = sk::Color::clear();
    return view;
}

sk::TexturePtr SMRatingView::appIconImage() {
    fnd::Value icons = fnd::Bundle::main().objectForInfoDictionaryKey("CFBundleIcons");
    auto primary = icons["CFBundlePrimaryIcon"].asDictionary();
    if (!primary) return nullptr;
    auto it = primary->find("CFBundleIconFiles");
    if (it == primary->end()) return nullptr;
    auto files = it->second.asArray();
    if (!files || files->empty()) return nullptr;
    // The last listed file is taken; an empty list or a non-string entry gives no icon.
    const std::string* name = files->back().asString();
    if (!name) return nullptr;
    auto texture = sk::Texture::named(*name);
    if (!texture || texture->isEmpty()) return nullptr;
    return texture;
}
