/*
 * Checks sk::Color's hex text both ways and its float-to-byte conversion: fromHex takes 3-, 6- or
 * 8-digit forms with or without '#' and gives nullopt for other lengths, non-hex digits or empty
 * text, while hexString prints uppercase and adds an alpha pair when alpha is below 1.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Color.h"

using sk::Color;

TEST(Color, ParsesHexForms) {
    struct Case { const char* text; std::optional<Color> expected; };
    const Case cases[] = {
        {"#FF0000", Color(1, 0, 0)},
        {"00ff00", Color(0, 1, 0)},
        {"#fff", Color(1, 1, 1)},
        {"#00000080", Color(0, 0, 0, 128 / 255.0f)},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = Color::fromHex(c.text);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.text;
        }
    }
}

TEST(Color, HexTextRoundTrips) {
    EXPECT_EQ(Color::rgb255(18, 52, 86).hexString(), "#123456");
    EXPECT_EQ(Color(1, 0, 0, 0.5f).hexString(), "#FF000080");
    EXPECT_EQ(Color::fromHex(Color::rgb255(200, 100, 7).hexString()), Color::rgb255(200, 100, 7));
}

TEST(Color, AComponentBecomesTheNearestByteWithinRange) {
    // toByte clamps and rounds to the nearest byte: 0.5 is 127.5 and becomes 128, 254.4/255
    // becomes 254, while -0.5 and 3 clamp to 0 and 255.
    const std::pair<float, int> cases[] = {{-0.5f, 0}, {0, 0}, {0.6f / 255, 1}, {0.5f, 128},
                                           {254.4f / 255, 254}, {1, 255}, {3, 255}};
    for (auto [component, byte] : cases) EXPECT_EQ(Color::toByte(component), byte) << component;
}
