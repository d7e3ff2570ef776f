/*
 * Turns a MailMessage into MIME multipart text and writes it as a new .eml file in the data
 * folder's Outbox. send makes the folder and takes the time, a random token and the sender, then
 * has format build the text. format writes the headers, then a quoted-printable body part, then
 * one base64 part per attachment, each opened by a boundary made from the token. The helpers
 * flatten header values to one line and encode non-ASCII text, so no input can add headers or
 * break quoting.
 */
#include "Platform/Services/MailComposer.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <random>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Services/TimestampedFile.h"

namespace svc {

namespace {

constexpr const char* kCrlf = "\r\n";

// Any byte of 0x80 or above makes the text non-ASCII.
bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// A header value on one line: line breaks and other control characters become spaces, so no
// value can add a header of its own.
std::string oneLine(const std::string& s) {
    std::string out;
    for (unsigned char c : s) out += (c < 0x20 || c == 0x7f) ? ' ' : char(c);
    return out;
}

// RFC 2047: UTF-8 text as encoded words (base64), each at most 75 characters, split between
// whole characters.
std::string encodedWords(const std::string& text) {
    std::string value = oneLine(text);
    // A subject that is all ASCII after flattening goes out unchanged.
    if (isAscii(value)) return value;
    std::string out;
    size_t i = 0;
    while (i < value.size()) {
        size_t end = i;
        // 39 bytes of text make 52 of base64: with the frame and "Subject: " a line stays within 78.
        while (end < value.size()) {
            // Continuation bytes (10xxxxxx) are skipped, so a word always ends between whole UTF-8
            // characters.
            size_t next = end + 1;
            while (next < value.size() && (static_cast<unsigned char>(value[next]) & 0xC0) == 0x80) ++next;
            // With two-byte characters, 19 of them take 38 bytes and a 20th would take 40, so the
            // word ends at 19.
            if (next - i > 39) break;
            end = next;
        }
        // A single character longer than 39 bytes still moves on by one byte, so the loop always
        // ends.
        if (end == i) end = i + 1;
        // Each further encoded word starts a folded continuation line, a CRLF and a space.
        if (!out.empty()) out += std::string(kCrlf) + " ";
        // A line length of 0 keeps the base64 of one word unbroken.
        out += "=?UTF-8?B?" + MailComposer::base64({value.begin() + long(i), value.begin() + long(end)}, 0) + "?=";
        i = end;
    }
    return out;
}

// A parameter value (file names) quoted, or in RFC 2231 form when it is not ASCII.
std::string parameter(const std::string& name, const std::string& raw) {
    std::string value;
    // Quotes, backslashes and slashes are dropped, so the value cannot close its quotes or name a
    // path.
    for (unsigned char c : oneLine(raw))
        if (c != '"' && c != '\\' && c != '/') value += char(c);
    if (value.empty()) value = "attachment";
    if (isAscii(value)) return name + "=\"" + value + "\"";
    std::string encoded;
    char hex[4];
    for (unsigned char c : value) {
        // Every byte other than letters, digits, '.', '-' and '_' becomes %XX: the UTF-8 name
        // "é.txt" becomes "%C3%A9.txt".
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            encoded += char(c);
        } else {
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return name + "*=UTF-8''" + encoded;
}

// A blank that ends a line is encoded, so that transport cannot strip it.
void encodeTrailingBlank(std::string& line) {
    // Only the last character is encoded: "a " becomes "a=20".
    if (line.empty() || (line.back() != ' ' && line.back() != '\t')) return;
    char enc[4];
    std::snprintf(enc, sizeof enc, "=%02X", static_cast<unsigned char>(line.back()));
    line.pop_back();
    line += enc;
}

// Quoted-printable (RFC 2045) of UTF-8 text with its line breaks as CRLF; lines at most 76.
std::string quotedPrintable(const std::string& text) {
    std::string out, line;
    // A soft break ends the line with "=", which a decoder removes to join the lines again.
    auto flush = [&](bool soft) {
        out += line;
        if (soft) out += "=";
        out += kCrlf;
        line.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The CR of a CRLF is skipped, so CRLF, a lone LF and a lone CR each make exactly one hard
        // break.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') {
            encodeTrailingBlank(line);
            flush(false);
            continue;
        }
        std::string piece;
        // Printable ASCII other than '=' stays as it is; '=' becomes "=3D" and the byte 0xC3
        // becomes "=C3".
        if ((c >= 33 && c <= 126 && c != '=') || c == ' ' || c == '\t') {
            piece = std::string(1, char(c));
        } else {
            char enc[4];
            std::snprintf(enc, sizeof enc, "=%02X", c);
            piece = enc;
        }
        // A piece is added whole, so an "=XX" triplet is never split, and 75 characters plus the
        // soft "=" make at most 76.
        if (line.size() + piece.size() > 75) flush(true);
        line += piece;
    }
    encodeTrailingBlank(line);
    // The last line has no CRLF; format adds one after the body.
    out += line;
    return out;
}

std::string rfc5322Date(double seconds) {
    // Fractional seconds are dropped, and the time is written in UTC, hence "+0000".
    std::time_t t = std::time_t(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string randomToken() {
    std::random_device device;  // not the game's seeded random source
    char text[20];
    // Two 32-bit draws make 16 hex digits, which fit the 20-byte buffer with its terminator.
    std::snprintf(text, sizeof text, "%08x%08x", unsigned(device()), unsigned(device()));
    return text;
}

// An address fit for a header: no blanks, controls, commas or angle brackets.
bool plainAddress(const std::string& a) {
    // An address without '@', or with any refused character, is left out of the To header.
    if (a.empty() || a.find('@') == std::string::npos) return false;
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7f || c == ',' || c == '<' || c == '>' || c == '"' || c == ';') return false;
    return true;
}

} // namespace

bool MailComposer::canSendMail() {
    fnd::Value v = fnd::UserDefaults::standard().objectForKey(kAccountConfiguredKey);
    // A key that was never stored counts as configured; otherwise the stored bool decides.
    return v.isNull() ? true : fnd::UserDefaults::standard().boolForKey(kAccountConfiguredKey);
}

void MailComposer::setMailAccountConfigured(bool configured) {
    fnd::UserDefaults::standard().setBool(configured, kAccountConfiguredKey);
    // The setting is written to the store at once.
    fnd::UserDefaults::standard().synchronize();
}

std::string MailComposer::outboxDirectory() { return fnd::Files::join(fnd::Files::dataDirectory(), "Outbox"); }

std::string MailComposer::senderAddress() {
    std::string login;
    if (const char* user = std::getenv("USER")) login = user;
    std::string clean;
    for (unsigned char c : login)
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') clean += char(c);
    // Only letters, digits, '.', '-' and '_' of USER are kept; with no USER, or nothing left, the
    // sender is player@localhost.
    return (clean.empty() ? std::string("player") : clean) + "@localhost";
}

std::string MailComposer::base64(const std::vector<uint8_t>& data, size_t lineLength) {
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t column = 0;
    auto put = [&](char c) {
        // The break comes before a character once the column is full, so the text never ends with
        // CRLF; a line length of 0 never breaks.
        if (lineLength && column == lineLength) {
            out += kCrlf;
            column = 0;
        }
        out += c;
        ++column;
    };
    for (size_t i = 0; i < data.size(); i += 3) {
        // Each 3 bytes make 24 bits and four characters; a final group of 1 byte gives two
        // characters and "==", and 2 bytes give three and "=".
        uint32_t n = uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) n |= uint32_t(data[i + 1]) << 8;
        if (i + 2 < data.size()) n |= data[i + 2];
        put(kAlphabet[(n >> 18) & 63]);
        put(kAlphabet[(n >> 12) & 63]);
        put(i + 1 < data.size() ? kAlphabet[(n >> 6) & 63] : '=');
        put(i + 2 < data.size() ? kAlphabet[n & 63] : '=');
    }
    return out;
}

std::string MailComposer::format(const MailMessage& message, const std::string& from, double date,
                                 const std::string& token) {
    // "=_" never occurs in quoted-printable or base64 text, so the boundary cannot either.
    const std::string boundary = "=_zmknife_" + token;
    std::string to;
    for (const std::string& r : message.toRecipients) {
        // Refused recipients are skipped; when none are left, the To header is omitted.
        if (!plainAddress(r)) continue;
        if (!to.empty()) to += ", ";
        to += r;
    }
    std::string m;
    auto header = [&](const std::string& name, const std::string& value) { m += name + ": " + value + kCrlf; };
    header("From", from);
    if (!to.empty()) header("To", to);
    header("Subject", encodedWords(message.subject));
    header("Date", rfc5322Date(date));
    // The token and the whole seconds make the id.
    header("Message-ID", "<" + token + "." + std::to_string(int64_t(date)) + "@zmknife.localhost>");
    header("MIME-Version", "1.0");
    header("Content-Type", "multipart/mixed; boundary=\"" + boundary + "\"");
    header("X-Mailer", "zmknife");
    m += kCrlf;
    m += "This is a multi-part message in MIME format.";
    m += kCrlf;

    m += "--" + boundary + kCrlf;
    header("Content-Type", std::string(message.bodyIsHTML ? "text/html" : "text/plain") + "; charset=UTF-8");
    header("Content-Transfer-Encoding", "quoted-printable");
    m += kCrlf;
    m += quotedPrintable(message.body);
    m += kCrlf;

    for (const MailAttachment& a : message.attachments) {
        std::string type = oneLine(a.mimeType);
        // A type without a slash, or an empty one, becomes application/octet-stream.
        if (type.empty() || type.find('/') == std::string::npos) type = "application/octet-stream";
        m += "--" + boundary + kCrlf;
        header("Content-Type", type + "; " + parameter("name", a.fileName));
        header("Content-Disposition", "attachment; " + parameter("filename", a.fileName));
        header("Content-Transfer-Encoding", "base64");
        m += kCrlf;
        // Attachment data is wrapped at the default 76 characters.
        m += base64(a.data);
        m += kCrlf;
    }
    // The closing boundary ends the multipart body.
    m += "--" + boundary + "--" + kCrlf;
    return m;
}

MailComposer::Sent MailComposer::send(const MailMessage& message) {
    Sent sent;
    const std::string dir = outboxDirectory();
    // Without an outbox folder nothing is written, and only the error is set.
    if (!fnd::Files::createDirectories(dir)) {
        sent.error = "The outbox " + dir + " cannot be made.";
        return sent;
    }
    const double now = fnd::Clock::secondsSince1970();
    const std::string token = randomToken();
    std::string text = format(message, senderAddress(), now, token);
    std::string why;
    // The file gets a timestamped name in the outbox; when no path comes back, why holds the
    // reason given in the error.
    sent.path = createTimestampedFile(dir, "", ".eml", text.data(), text.size(), &why);
    if (!sent.path) sent.error = "The mail could not be written to the outbox " + dir + " (" + why + ").";
    return sent;
}

} // namespace svc
