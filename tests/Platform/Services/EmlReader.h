/*
 * Parses MIME message text into an EmlMessage. readEml reads the whole text as the top part
 * through eml::readPart, which unfolds headers into a map keyed by lower-case names and undoes
 * base64 or quoted-printable on the body. When the top content-type has a boundary, readEml cuts
 * the raw body at each CRLF-prefixed delimiter and reads each piece with readPart again. Header
 * values stay raw, so callers decode encoded words with decodeWords and parameters with
 * EmlPart::param. Only CRLF counts as a line break; a bare LF never splits a header or a part.
 */
#pragma once
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zmtest {

// Reads back a MIME message written as a .eml file: unfolded headers (names lower case), and
// for multipart messages the parts with their bodies decoded. Independent of the writer, so a
// test can check what another mail program would see.
struct EmlPart {
    // Keyed by lower-cased name; a name seen twice keeps its last value, and values keep encoded
    // words and parameters as written.
    std::map<std::string, std::string> headers;
    std::vector<uint8_t> body;  // transfer encoding undone
    std::string text() const { return std::string(body.begin(), body.end()); }
    // A parameter of a header ("boundary" of content-type), quotes removed; RFC 2231 undone.
    std::string param(const std::string& header, const std::string& name) const;
};

// top holds the message's own headers and its whole body; parts is filled only for multipart
// messages, in the order they appear.
struct EmlMessage {
    EmlPart top;
    std::vector<EmlPart> parts;
    // Takes a lower-case name, as readPart stores them; an absent header and an empty one both
    // give an empty string.
    std::string header(const std::string& name) const {
        auto it = top.headers.find(name);
        return it == top.headers.end() ? std::string() : it->second;
    }
};

namespace eml {

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values, which
// would be undefined behaviour.
inline std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Strips only spaces and tabs, so a stray CR or LF stays; on an all-blank string a is npos and the
// result is empty.
inline std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Gathers 6 bits per alphabet character and emits a byte once 8 are held; '=' padding, CRLF and
// any other character are skipped, and fewer than 8 leftover bits are dropped. For "TWE=" the 18
// bits give the bytes 'M' and 'a' with 2 bits left. Each byte is masked out of buffer, so bits
// shifted off its top do no harm.
inline std::vector<uint8_t> decodeBase64(const std::string& text) {
    std::vector<uint8_t> out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char ch : text) {
        int v = -1;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        if (v < 0) continue;
        buffer = (buffer << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// Undoes "=CRLF" soft breaks and "=XX" hex escapes and turns CRLF into LF; an '=' without two hex
// digits after it is copied as is. For "a=3D=\r\nb\r\n" the result is "a=b\n".
inline std::vector<uint8_t> decodeQuotedPrintable(const std::string& text) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
            i += 2;  // soft break
        } else if (text[i] == '=' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(uint8_t(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // This lets a decoded text part compare equal to the LF-only text it was composed
            // from.
            out.push_back('\n');  // line breaks read back as LF
            ++i;
        } else {
            out.push_back(uint8_t(text[i]));
        }
    }
    return out;
}

// RFC 2047 encoded words (B and Q) in a header value.
inline std::string decodeWords(const std::string& value) {
    // Replaces each =?charset?X?payload?= with its decoded bytes; the charset is skipped, so UTF-8
    // passes through as bytes. "=?UTF-8?Q?a_b?= =?UTF-8?B?Yw==?=" gives "a bc".
    std::string out;
    size_t i = 0;
    bool lastWasWord = false;
    while (i < value.size()) {
        size_t start = value.find("=?", i);
        if (start == std::string::npos) {
            out += value.substr(i);
            break;
        }
        std::string between = value.substr(i, start - i);
        // Whitespace between two encoded words is dropped, so a subject split over several words
        // joins up again.
        if (!(lastWasWord && trim(between).empty())) out += between;
        // The end is searched only after q2, so the "?=" closing the word is not confused with the
        // '?' marks inside it.
        size_t q1 = value.find('?', start + 2), q2 = q1 == std::string::npos ? q1 : value.find('?', q1 + 1);
        size_t end = q2 == std::string::npos ? q2 : value.find("?=", q2 + 1);
        // An unterminated word and everything after it are kept verbatim.
        if (end == std::string::npos) {
            out += value.substr(start);
            break;
        }
        // Any letter other than B, in either case, is decoded as Q.
        char encoding = char(std::toupper(static_cast<unsigned char>(value[q1 + 1])));
        std::string payload = value.substr(q2 + 1, end - q2 - 1);
        std::vector<uint8_t> bytes;
        if (encoding == 'B') {
            bytes = decodeBase64(payload);
        } else {
            // '_' is turned into a space before the quoted-printable step, so an escaped =5F still
            // reads back as a literal underscore.
            for (char& c : payload)
                if (c == '_') c = ' ';
            bytes = decodeQuotedPrintable(payload);
        }
        out += std::string(bytes.begin(), bytes.end());
        i = end + 2;
        lastWasWord = true;
    }
    return out;
}

// Splits a block at its first empty line into headers (unfolded) and body.
inline EmlPart readPart(const std::string& block) {
    EmlPart part;
    // Without a blank line the whole block is headers and the body is empty.
    size_t split = block.find("\r\n\r\n");
    std::string head = split == std::string::npos ? block : block.substr(0, split);
    std::string body = split == std::string::npos ? std::string() : block.substr(split + 4);
    std::string current;
    // A line without a colon is dropped, and a repeated name overwrites the earlier value.
    auto commit = [&] {
        auto colon = current.find(':');
        if (colon != std::string::npos)
            part.headers[lower(trim(current.substr(0, colon)))] = trim(current.substr(colon + 1));
        current.clear();
    };
    size_t pos = 0;
    // Using <= lets a head that ends in CRLF read one final empty line, which commits the header
    // before it.
    while (pos <= head.size()) {
        size_t eol = head.find("\r\n", pos);
        std::string line = head.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos);
        // A continuation is appended without its CRLF but with its leading blank, so "Subject: a"
        // followed by " b" gives "a b".
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) current += line;
        else {
            if (!current.empty()) commit();
            current = line;
        }
        if (eol == std::string::npos) break;
        pos = eol + 2;
    }
    if (!current.empty()) commit();
    // count is checked first because operator[] would insert an entry. Any other or missing
    // encoding leaves the body bytes untouched.
    std::string encoding = lower(part.headers.count("content-transfer-encoding") ? part.headers["content-transfer-encoding"] : "");
    if (encoding == "base64") part.body = decodeBase64(body);
    else if (encoding == "quoted-printable") part.body = decodeQuotedPrintable(body);
    else part.body.assign(body.begin(), body.end());
    return part;
}

} // namespace eml

// Tries name*= before name=, matching on a lower-cased copy of the value. lower keeps the length,
// so the offset found also cuts the original v.
inline std::string EmlPart::param(const std::string& header, const std::string& name) const {
    auto it = headers.find(header);
    if (it == headers.end()) return "";
    const std::string& v = it->second;
    for (const std::string& key : {name + "*=", name + "="}) {
        size_t at = eml::lower(v).find(key);
        if (at == std::string::npos) continue;
        std::string rest = v.substr(at + key.size());
        // A quoted value ends at the next quote and skips the RFC 2231 step; without a closing
        // quote the rest of the value is returned.
        if (!rest.empty() && rest[0] == '"') return rest.substr(1, rest.find('"', 1) - 1);
        rest = rest.substr(0, rest.find(';'));
        // Only the name*= key reaches this branch. Text up to '' is dropped and each %XX becomes
        // one byte, so UTF-8''niveau%20%C3%A9.json reads as "niveau é.json".
        if (key.back() == '=' && key[key.size() - 2] == '*') {  // RFC 2231: charset''%XX
            rest = rest.substr(rest.find("''") + 2);
            std::string decoded;
            for (size_t i = 0; i < rest.size(); ++i) {
                if (rest[i] == '%' && i + 2 < rest.size()) {
                    decoded += char(std::stoi(rest.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    decoded += rest[i];
                }
            }
            return decoded;
        }
        return eml::trim(rest);
    }
    return "";
}

inline std::optional<EmlMessage> readEml(const std::string& text) {
    if (text.find("\r\n\r\n") == std::string::npos) return std::nullopt;
    EmlMessage message;
    message.top = eml::readPart(text);
    std::string boundary = message.top.param("content-type", "boundary");
    if (boundary.empty()) return message;
    // The raw body is cut from text again because readPart may have decoded top.body.
    std::string body = text.substr(text.find("\r\n\r\n") + 4);
    const std::string delimiter = "--" + boundary;
    // Any preamble before the first delimiter is skipped.
    size_t pos = body.find(delimiter);
    while (pos != std::string::npos) {
        size_t start = pos + delimiter.size();
        // Anything after the closing delimiter is ignored.
        if (body.compare(start, 2, "--") == 0) break;  // the closing delimiter
        start += 2;                                    // CRLF after the delimiter
        // The CRLF before the next delimiter belongs to that delimiter, not to the part: for
        // "--B\r\nX\r\n--B--" the part read is "X".
        size_t next = body.find("\r\n" + delimiter, start);
        // A part with no delimiter after it makes the whole message unreadable.
        if (next == std::string::npos) return std::nullopt;
        message.parts.push_back(eml::readPart(body.substr(start, next - start)));
        // Steps past the CRLF onto the delimiter, so the next pass sees it either as the start of
        // a part or as the closing one.
        pos = next + 2;
    }
    return message;
}

} // namespace zmtest
