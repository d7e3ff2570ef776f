#pragma once
#include <optional>
#include <string>

namespace svc {

// An absolute URL, or a relative reference, as RFC 3986 writes it. Text that is not one (a
// space, a stray "%", a character outside the URI set, the empty string) makes no URL.
struct URL {
    std::string absoluteString;
    std::string scheme;  // lower case; empty for a relative reference
    bool hasAuthority = false;  // "//" follows the scheme
    std::string host;           // lower case
    std::optional<int> port;
    std::string path;   // as written (percent escapes kept)
    std::string query;  // after "?", without it
    std::string fragment;

    static std::optional<URL> parse(const std::string& text);
    static bool isValid(const std::string& text) { return parse(text).has_value(); }

    // http or https with a host: what this program fetches and opens.
    bool isWeb() const;
    // The path's last segment, percent escapes decoded; empty for "" and "/".
    std::string lastPathComponent() const;

    // Every byte but the unreserved characters (letters, digits, "-._~") as %XX: safe as a
    // query value or a path segment.
    static std::string percentEncode(const std::string& text);
    // %XX escapes decoded; a malformed escape is kept as it stands.
    static std::string percentDecode(const std::string& text);
};

} // namespace svc
