/*
 * Tests svc::URL: syntax validity, parsing into parts with scheme and host lowercased, the web
 * check, and percent encoding and decoding.
 */
#include <gtest/gtest.h>

#include "Platform/Services/URL.h"

using svc::URL;

// Any scheme, and a relative path, is valid. Invalid inputs are empty text, spaces, quotes,
// control characters, bad or cut-short percent escapes, a port out of range or not all digits, a
// scheme starting with a digit, and an unclosed IPv6 bracket.
TEST(URLTest, ValidityFollowsTheUriSyntax) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"https://www.example.com/zmknife/facebook", true},
        {"http://127.0.0.1:8080/a?b=c#d", true},
        {"fb://profile/123456", true},
        {"instagram://user?username=zm.knife", true},
        {"gamecenter:", true},
        {"itms-apps://apps.example.com/app/id1", true},
        {"https://[::1]:80/", true},
        {"relative/path", true},
        {"", false},
        {"https://exa mple.com", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://example.com/\"quoted\"", false},
        {"https://example.com:99999/", false},
        {"https://example.com:8o/", false},
        {"1http://example.com", false},
        {"fb://profile/\n", false},
        {"https://[::1/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(URL::isValid(c.text), c.valid) << c.text;
}

TEST(URLTest, PartsAndWebSchemes) {
    // The user part is dropped from the host and the path keeps its escapes; lastPathComponent
    // decodes them and ignores the trailing slash, so "/a/b%20c/" gives "b c".
    auto url = URL::parse("HTTPS://User@WWW.Example.com:8443/a/b%20c/?q=1#top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, "https");
    EXPECT_EQ(url->host, "www.example.com");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->path, "/a/b%20c/");
    EXPECT_EQ(url->query, "q=1");
    EXPECT_EQ(url->fragment, "top");
    EXPECT_EQ(url->lastPathComponent(), "b c");
    EXPECT_TRUE(url->isWeb());

    // isWeb needs http or https and a host, so an empty host fails, as does a scheme with no "//".
    EXPECT_FALSE(URL::parse("https:///no-host")->isWeb());
    EXPECT_FALSE(URL::parse("https:no-slashes")->isWeb());
    EXPECT_FALSE(URL::parse("ftp://example.com/")->isWeb());
    EXPECT_FALSE(URL::parse("file:///etc/passwd")->isWeb());
    EXPECT_EQ(URL::parse("http://example.com")->lastPathComponent(), "");
}

TEST(URLTest, PercentEncodingRoundTrips) {
    // Only unreserved characters survive encoding, and é becomes its two UTF-8 bytes. Decoding
    // leaves a cut-short or non-hex escape as written.
    const std::string text = "a b&c=d/é?#%";
    std::string encoded = URL::percentEncode(text);
    EXPECT_EQ(encoded, "a%20b%26c%3Dd%2F%C3%A9%3F%23%25");
    EXPECT_TRUE(URL::isValid("https://example.com/?q=" + encoded));
    EXPECT_EQ(URL::percentDecode(encoded), text);
    EXPECT_EQ(URL::percentDecode("100%"), "100%");
    EXPECT_EQ(URL::percentDecode("%zz"), "%zz");
}
