/*
 * Splits URI text into URL's parts in a fixed order. First comes the scheme, when a colon comes
 * before any "/", "?" or "#", then the fragment, then the query, then an authority after "//", and
 * what is left is the path. wellFormed checks each part against its allowed characters, and any
 * failure gives no URL. Scheme and host are lowercased, while path, query and fragment keep their
 * escapes.
 */
#include "Platform/Services/URL.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "Platform/Foundation/AsciiCase.h"

namespace svc {

namespace {

bool isUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
bool isSubDelim(unsigned char c) {
    return c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' || c == ',' ||
           c == ';' || c == '=';
}
bool isHex(unsigned char c) { return std::isxdigit(c) != 0; }
// This is meaningful only for a hex digit, which callers check first: 'B' gives 11 and '7' gives
// 7.
int hexValue(unsigned char c) { return std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10; }

// Every character is allowed in a part whose extra characters are `extra`, and every "%" starts
// a complete escape.
bool wellFormed(const std::string& s, const char* extra) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '%') {
            // Both characters after "%" must exist and be hex digits: "%41" passes, while "%4" at
            // the end or "%G1" fails.
            if (i + 2 >= s.size() || !isHex(static_cast<unsigned char>(s[i + 1])) ||
                !isHex(static_cast<unsigned char>(s[i + 2])))
                return false;
            i += 2;
            continue;
        }
        if (isUnreserved(c) || isSubDelim(c)) continue;
        if (c != 0 && std::strchr(extra, c)) continue;
        return false;
    }
    return true;
}

bool parseAuthority(const std::string& authority, URL& url) {
    std::string hostPort = authority;
    // The last "@" ends the userinfo, so "a@b@host" tests "a@b" as userinfo and fails on its "@".
    if (auto at = authority.rfind('@'); at != std::string::npos) {
        if (!wellFormed(authority.substr(0, at), ":")) return false;
        hostPort = authority.substr(at + 1);
    }
    std::string host = hostPort, port;
    // A bracketed literal keeps its brackets in host. The inside may hold only hex digits, ":" and
    // ".", and only ":port" may follow the "]".
    if (!hostPort.empty() && hostPort[0] == '[') {  // IP literal
        auto close = hostPort.find(']');
        if (close == std::string::npos) return false;
        host = hostPort.substr(0, close + 1);
        std::string inner = hostPort.substr(1, close - 1);
        if (inner.empty() || !std::all_of(inner.begin(), inner.end(), [](unsigned char c) {
                return isHex(c) || c == ':' || c == '.';
            }))
            return false;
        std::string rest = hostPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            port = rest.substr(1);
        }
    } else if (auto colon = hostPort.rfind(':'); colon != std::string::npos) {
        host = hostPort.substr(0, colon);
        port = hostPort.substr(colon + 1);
        if (!wellFormed(host, "")) return false;
    } else if (!wellFormed(host, "")) {
        return false;
    }
    if (!port.empty()) {
        // Allowing at most five digits keeps stoi in range. "70000" passes this test and is
        // refused by the 65535 check.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return false;
        int value = std::stoi(port);
        if (value > 65535) return false;
        url.port = value;
    }
    url.host = fnd::asciiLowercased(host);
    return true;
}

} // namespace

std::optional<URL> URL::parse(const std::string& text) {
    if (text.empty()) return std::nullopt;
    URL url;
    url.absoluteString = text;
    std::string rest = text;

    // Scheme: a letter, then letters, digits, "+", "-", "."; ends at the first ":" before any
    // "/", "?" or "#".
    auto colon = rest.find(':');
    auto firstDelimiter = rest.find_first_of("/?#");
    // A colon after the first delimiter belongs to the path or query, so "a/b:c" is a relative
    // reference with no scheme.
    if (colon != std::string::npos && (firstDelimiter == std::string::npos || colon < firstDelimiter)) {
        std::string scheme = rest.substr(0, colon);
        if (scheme.empty() || !std::isalpha(static_cast<unsigned char>(scheme[0])) ||
            !std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '+' || c == '-' || c == '.';
            }))
            return std::nullopt;
        url.scheme = fnd::asciiLowercased(scheme);
        rest = rest.substr(colon + 1);
    }

    // The fragment is cut off before the query is looked for, so a "?" inside the fragment stays
    // in the fragment.
    if (auto hash = rest.find('#'); hash != std::string::npos) {
        url.fragment = rest.substr(hash + 1);
        rest = rest.substr(0, hash);
        if (!wellFormed(url.fragment, ":@/?")) return std::nullopt;
    }
    if (auto question = rest.find('?'); question != std::string::npos) {
        url.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
        if (!wellFormed(url.query, ":@/?")) return std::nullopt;
    }
    if (rest.rfind("//", 0) == 0) {
        url.hasAuthority = true;
        rest = rest.substr(2);
        auto slash = rest.find('/');
        std::string authority = rest.substr(0, slash);
        rest = slash == std::string::npos ? std::string() : rest.substr(slash);
        if (!parseAuthority(authority, url)) return std::nullopt;
    }
    if (!wellFormed(rest, ":@/")) return std::nullopt;
    url.path = rest;
    return url;
}

bool URL::isWeb() const { return (scheme == "http" || scheme == "https") && hasAuthority && !host.empty(); }

std::string URL::lastPathComponent() const {
    // Trailing slashes are dropped first, so "/a/b/" gives "b" and "/" gives an empty string.
    std::string p = path;
    while (!p.empty() && p.back() == '/') p.pop_back();
    auto slash = p.rfind('/');
    return percentDecode(slash == std::string::npos ? p : p.substr(slash + 1));
}

std::string URL::percentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (isUnreserved(c)) {
            out += char(c);
        } else {
            out += '%';
            // The high nibble comes first, then the low one, in upper case: a space (32) becomes
            // "%20".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string URL::percentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A "%" needs two hex digits after it; "%2" at the end or "%zz" is copied as written.
        if (text[i] == '%' && i + 2 < text.size() && isHex(static_cast<unsigned char>(text[i + 1])) && isHex(static_cast<unsigned char>(text[i + 2]))) {
            out += char(hexValue(static_cast<unsigned char>(text[i + 1])) * 16 +
                        hexValue(static_cast<unsigned char>(text[i + 2])));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace svc
