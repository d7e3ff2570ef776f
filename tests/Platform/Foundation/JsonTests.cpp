/*
 * Exercises the JSON layer: Json::parse turns text into Value trees, Json::write turns them back,
 * compact or pretty, and writeFile and readFile go through disk. Numbers must keep their integer
 * or fraction kind through a round trip. Broken or overly deep text gives no value and an error
 * message. A MemberCap passed to parse trims one top-level member's array and counts what it
 * dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Support/TempDir.h"

using fnd::Array;
using fnd::Dictionary;
using fnd::Json;
using fnd::Value;

TEST(JsonTest, NumbersKeepTheirKind) {
    struct Case {
        const char* text;
        Value expected;
    };
    // "1.0" and "1e2" stay fractions although whole. INT64_MAX and INT64_MIN stay integers.
    // 18446744073709551615 is past int64, so it becomes a fraction.
    const Case cases[] = {
        {"0", Value(0)},
        {"-12", Value(-12)},
        {"1.0", Value(1.0)},
        {"1e2", Value(100.0)},
        {"-0.5", Value(-0.5)},
        {"9223372036854775807", Value(int64_t(INT64_MAX))},
        {"-9223372036854775808", Value(int64_t(INT64_MIN))},
        {"18446744073709551615", Value(18446744073709551615.0)},
        {"143.33333333333334", Value(143.33333333333334)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = Json::parse(c.text);
        ASSERT_TRUE(v);
        // The kind is checked apart from the value, so a fraction read back as an integer fails
        // here.
        EXPECT_EQ(v->isInteger(), c.expected.isInteger());
        EXPECT_EQ(*v, c.expected);
        // and back again with the same kind and value
        auto again = Json::parse(Json::write(*v));
        ASSERT_TRUE(again);
        // 143.33333333333334 needs 17 significant digits, so the writer must print enough to give
        // back the same double.
        EXPECT_EQ(*again, c.expected);
    }
}

TEST(JsonTest, NestedValuesRoundTrip) {
    // The name mixes UTF-8 bytes, a quote, a backslash and a newline, each of which the writer
    // must escape or pass through so that parse returns it unchanged.
    Value v(Dictionary{{"class", "ZMGameScene"},
                       {"size", Array{768, 1024}},
                       {"anchor", Array{0.5, 0.5}},
                       {"userData", Dictionary{{"autoConvertDropShadow", true}, {"none", nullptr}}},
                       {"name", "Th\xe1\xbb\x9bt 1 \"quoted\" \\ \n"}});
    for (bool pretty : {true, false}) {
        auto back = Json::parse(Json::write(v, pretty));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, v);
    }
}

TEST(JsonTest, PrettyAndCompactLayout) {
    Value v(Dictionary{{"b", Array{1, 2.5}}, {"a", true}});
    // Keys come out sorted: "b" was given first but "a" is written first.
    EXPECT_EQ(Json::write(v, false), R"({"a":true,"b":[1,2.5]})");
    // Pretty layout indents two spaces per level and puts each array element on its own line.
    EXPECT_EQ(Json::write(v, true), "{\n  \"a\": true,\n  \"b\": [\n    1,\n    2.5\n  ]\n}");
}

TEST(JsonTest, NonFiniteFractionsAreWrittenAsNull) {
    Value v(Array{std::numeric_limits<double>::infinity(), std::nan("")});
    // JSON has no spelling for infinity or NaN.
    EXPECT_EQ(Json::write(v, false), "[null,null]");
}

TEST(JsonTest, BrokenTextIsRejectedWithAMessage) {
    // In order: empty text, an unclosed object, a trailing comma, a missing colon, a cut literal,
    // two top-level values, and an extra closing brace.
    for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "nul", "1 2", "{\"a\":1}}"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Json::parse(text, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(JsonTest, FilesAreWrittenPrettyAndReadBack) {
    zmtest::TempDir dir;
    std::string path = dir.file("level/L1.json");
    Value v(Dictionary{{"knives", 7}, {"scale", 1.0}});
    ASSERT_TRUE(Json::writeFile(path, v));
    auto text = fnd::Files::readText(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->back(), '\n');
    EXPECT_NE(text->find("\n  \"knives\": 7"), std::string::npos);
    auto back = Json::readFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);

    std::string error;
    EXPECT_FALSE(Json::readFile(dir.file("missing.json"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(JsonTest, DeepNestingIsRefusedNotACrash) {
    auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
    // Exactly kMaxDepth levels still parse, so the limit is inclusive.
    EXPECT_TRUE(Json::parse(nested(Json::kMaxDepth)).has_value());
    std::string error;
    EXPECT_FALSE(Json::parse(nested(100000), &error).has_value());
    EXPECT_NE(error.find("nested deeper"), std::string::npos);
    // Brackets inside strings do not count.
    EXPECT_TRUE(Json::parse("\"" + std::string(100000, '[') + "\"").has_value());
}

// A capped member of the top-level object keeps its first objects and drops the later ones as
// they are parsed; what is not an object, other members and deeper arrays of that name keep all.
TEST(JsonTest, ACappedMemberKeepsItsFirstObjects) {
    // kept is compared with compact output, and dropped with what parse counted into the cap.
    struct Case {
        const char* text;
        const char* kept;  // the value as written compactly
        size_t dropped;
    };
    // The third case shows that a repeated "o" is capped on its own count: its three objects give
    // two kept, one dropped. The last two cases show that an "o" below the top level, or a
    // top-level array, is left whole.
    const Case cases[] = {
        {R"({"o": [{"a": 1}, {"a": 2}, {"a": 3}, {"a": {"b": [4]}}], "p": [{}, {}, {}]})",
         R"({"o":[{"a":1},{"a":2}],"p":[{},{},{}]})", 2},
        {R"({"o": [{}, 1, {}, [{}], {}, "x"]})", R"({"o":[{},1,{},[{}],"x"]})", 1},
        {R"({"o": [{}], "o": [{}, {}, {}]})", R"({"o":[{},{}]})", 1},
        {R"({"q": {"o": [{}, {}, {}]}})", R"({"q":{"o":[{},{},{}]}})", 0},
        {R"([{"o": [{}, {}, {}]}, {}, {}])", R"([{"o":[{},{},{}]},{},{}])", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh cap is made for each case because parse adds its drops to cap.dropped.
        Json::MemberCap cap{"o", 2};
        auto value = Json::parse(c.text, nullptr, cap);
        ASSERT_TRUE(value);
        EXPECT_EQ(Json::write(*value, false), c.kept);
        EXPECT_EQ(cap.dropped, c.dropped);
    }
    Json::MemberCap cap{"o", 2};
    std::string error;
    // Dropping objects does not hide broken text; the cut input still fails.
    EXPECT_FALSE(Json::parse(R"({"o": [{}, {}, {}, {)", &error, cap));
    EXPECT_FALSE(error.empty());
}
