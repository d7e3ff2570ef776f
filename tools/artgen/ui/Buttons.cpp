/*
 * Builds button images from three tables, one per kind, through addPressable. Each of its drawing
 * callbacks takes a pressed flag. Colour pills come in three sizes. Round buttons put a white icon
 * on a coloured disc, and word buttons draw their words with an optional leading icon.
 */
#include "UiKit.h"

#include <string>

// Buttons shared by every screen, each with its pressed look ("_Hover"):
// plain coloured pills for scene labels to sit on, round icon buttons, and buttons with their
// words drawn in.

namespace art::ui {
namespace {

struct Colour {
    // Appended to ZM_Button_ to form the image names.
    const char* name;
    RGBA rgba;
};
const Colour kColours[] = {{"Green", style::green}, {"Orange", style::orange}, {"Blue", style::blue},
                           {"Purple", style::purple}, {"Red", style::red}, {"Yellow", style::gold},
                           {"Grey", style::grey}};

// What a round button shows, and its colour.
struct RoundButton {
    const char* name;
    Icon icon;
    // The body colour; the icon's holes use this colour 25% darker.
    RGBA colour;
};
const RoundButton kRound[] = {
    {"Home", Icon::home, style::blue},           {"Restart", Icon::restart, style::green},
    {"Settings", Icon::settings, style::purple}, {"Leaderboard", Icon::leaderboard, style::teal},
    {"Rate", Icon::star, style::orange},         {"Shop", Icon::knife, style::red},
    {"Share", Icon::share, style::blue},         {"Back", Icon::back, style::orange},
    {"Pause", Icon::pause, style::orange},       {"Close", Icon::close, style::red},
    {"Play", Icon::play, style::green},          {"Video", Icon::video, style::purple},
    {"Next", Icon::next, style::green},          {"More", Icon::grid, style::teal},
    {"Like", Icon::like, style::blueDark},       {"Chat", Icon::chat, style::teal},
    {"Camera", Icon::camera, style::pink},       {"Gift", Icon::gift, style::gold},
    {"FromStart", Icon::fromStart, style::green},
};

// Words drawn into a button: name, words, colour, leading icon (or none), size.
struct WordButton {
    const char* name;
    const char* words;
    RGBA colour;
    // When false, the icon field is ignored.
    bool hasIcon;
    Icon icon;
    double w, h;
};
const WordButton kWords[] = {
    {"ZM_Home_Play", "PLAY", style::green, true, Icon::play, 280, 116},
    {"ZM_Home_Challenge", "CHALLENGE", style::orange, true, Icon::flag, 280, 96},
    {"ZM_Button_Yes", "YES", style::green, false, Icon::check, 200, 86},
    {"ZM_Button_No", "NO", style::red, false, Icon::close, 200, 86},
    {"ZM_Button_TryAgain", "TRY AGAIN", style::green, true, Icon::restart, 300, 100},
    {"ZM_Button_NextChallenge", "NEXT", style::green, true, Icon::next, 280, 100},
    {"ZM_Button_Claim", "CLAIM", style::green, false, Icon::check, 260, 96},
    {"ZM_Button_NoThanks", "NO, THANKS", style::grey, false, Icon::close, 240, 80},
    {"ZM_Button_Double", "x2", style::purple, true, Icon::video, 220, 90},
    {"ZM_Button_Retry", "RETRY", style::green, true, Icon::restart, 280, 100},
};

ART_GROUP {
    for (const Colour& col : kColours) {
        // Captured by value, so each callback holds its own colour.
        RGBA rgba = col.rgba;
        addPressable(std::string("ZM_Button_") + col.name, 260, 100,
                     [rgba](Canvas& c, bool pressed) { buttonBody(c, whole(c), rgba, pressed); });
        addPressable(std::string("ZM_Button_") + col.name + "_Small", 190, 80,
                     [rgba](Canvas& c, bool pressed) { buttonBody(c, whole(c), rgba, pressed); });
        addPressable(std::string("ZM_Button_") + col.name + "_Square", 120, 124,
                     [rgba](Canvas& c, bool pressed) { buttonBody(c, whole(c), rgba, pressed, 26); });
    }
    for (const RoundButton& b : kRound) {
        RoundButton copy = b;
        addPressable(std::string("ZM_Button_") + b.name, 112, 122, [copy](Canvas& c, bool pressed) {
            Box face = roundBody(c, whole(c), copy.colour, pressed);
            // The icon spans half the face width and sits at the face centre.
            icon(c, copy.icon, face.centre(), face.w * 0.5, {.flat = style::white, .hole = copy.colour.darker(0.25)});
        });
    }
    for (const WordButton& b : kWords) {
        WordButton copy = b;
        addPressable(b.name, b.w, b.h, [copy](Canvas& c, bool pressed) {
            Box face = buttonBody(c, whole(c), copy.colour, pressed);
            // room is the width the words may take. With an icon, the words move right by 0.3 of
            // the face height and room shrinks by a further 0.6 of it. For a face 260×100, room is
            // 190 without an icon; with one, the icon is centred 62 from the face's left edge at
            // size 56, and room becomes 130.
            double textX = face.centre().x, room = face.w - face.h * 0.7;
            if (copy.hasIcon) {
                const double size = face.h * 0.56;
                icon(c, copy.icon, {face.x + face.h * 0.62, face.centre().y}, size,
                     {.flat = style::white, .hole = copy.colour.darker(0.25)});
                textX += face.h * 0.3;
                room -= face.h * 0.6;
            }
            // The text height is 0.46 of the face height.
            buttonText(c, copy.words, {textX, face.centre().y}, face.h * 0.46, room);
        });
    }
}

} // namespace
} // namespace art::ui
