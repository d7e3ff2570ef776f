/*
 * Checks MailComposer by reading its output back with the independent EmlReader. format is checked
 * for headers, parts and line rules. Caller text is shown unable to add headers or path parts.
 * send is shown writing .eml files into the Outbox of a scoped data directory, with the clock
 * pinned so file names are predictable. The two helpers give a binary payload with all 256 byte
 * values and a feedback mail whose body is hard to encode.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "EmlReader.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Services/MailComposer.h"
#include "Support/ScopedDataDir.h"

using svc::MailComposer;

namespace {

// The values 0 through 255 in order, so a binary attachment round-trip covers every byte.
std::vector<uint8_t> everyByte() {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(uint8_t(i));
    return bytes;
}

svc::MailMessage feedback() {
    svc::MailMessage m;
    m.toRecipients = {"support@example.com"};
    m.subject = "[ZM Knife v1] Feedbacks";
    // UTF-8 stars, a run of blank lines, a blank before a newline, a 100-character line, an '='
    // and a trailing blank.
    m.body = "★★★" + std::string(9, '\n') + "App Name: ZM Knife \nModel: iPhone\n" + std::string(100, 'w') +
             " = end.\nDone ";
    return m;
}

} // namespace

TEST(MailComposerTest, MessageReadsBackWithHeadersBodyAndAttachments) {
    svc::MailMessage m = feedback();
    m.subject = "File json từ game Zeal Mark — a subject long enough to need more than one encoded word";
    m.attachments.push_back({"ZMELevel_12.json", "application/json", {'{', '"', 'a', '"', ':', '1', '}'}});
    m.attachments.push_back({"bytes.bin", "application/octet-stream", everyByte()});
    // The time given here is what the Date header is formatted from.
    std::string text = MailComposer::format(m, "player@localhost", 1700000000, "0123abcd");

    auto read = zmtest::readEml(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->header("from"), "player@localhost");
    EXPECT_EQ(read->header("to"), "support@example.com");
    // The non-ASCII subject is sent as encoded words, so it is compared after decodeWords.
    EXPECT_EQ(zmtest::eml::decodeWords(read->header("subject")), m.subject);
    EXPECT_EQ(read->header("date"), "Tue, 14 Nov 2023 22:13:20 +0000");
    EXPECT_EQ(read->header("mime-version"), "1.0");
    EXPECT_NE(read->header("message-id").find("@zmknife.localhost>"), std::string::npos);
    // rfind(prefix, 0) == 0 is a starts-with test: the boundary must begin with "=_zmknife_".
    EXPECT_EQ(read->top.param("content-type", "boundary").rfind("=_zmknife_", 0), 0u);

    ASSERT_EQ(read->parts.size(), 3u);
    EXPECT_EQ(read->parts[0].headers["content-type"], "text/plain; charset=UTF-8");
    EXPECT_EQ(read->parts[0].text(), m.body) << "trailing blanks, '=', long lines and UTF-8 survive";
    EXPECT_EQ(read->parts[1].param("content-disposition", "filename"), "ZMELevel_12.json");
    EXPECT_EQ(read->parts[1].headers["content-type"].rfind("application/json;", 0), 0u);
    EXPECT_EQ(read->parts[1].text(), "{\"a\":1}");
    EXPECT_EQ(read->parts[2].body, everyByte());

    // Walks every line. A line without CRLF ends the test through ASSERT before next + 2 is used.
    // Each line must be at most 78 characters without its CRLF and must hold no bare LF.
    for (size_t at = 0, next; at < text.size(); at = next + 2) {
        next = text.find("\r\n", at);
        ASSERT_NE(next, std::string::npos) << "every line ends in CRLF";
        EXPECT_LE(next - at, 78u) << text.substr(at, next - at);
        EXPECT_EQ(text.substr(at, next - at).find('\n'), std::string::npos);
    }
}

TEST(MailComposerTest, CallerTextCannotAddHeadersOrPaths) {
    svc::MailMessage m;
    // Only the first address should reach To: the one with CRLF, the one without '@' and the empty
    // one are left out.
    m.toRecipients = {"ok@example.com", "evil@example.com\r\nBcc: victim@example.com", "no-at-sign", ""};
    m.subject = "Hi\r\nBcc: victim@example.com";
    m.body = "x";
    m.attachments.push_back({"../../\"quoted\"\r\nX-Evil: 1.json", "text/plain\r\nX-Evil: 2", {'x'}});
    m.attachments.push_back({"niveau é.json", "", {'y'}});
    auto read = zmtest::readEml(MailComposer::format(m, "a@localhost", 0, "t"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->header("to"), "ok@example.com");
    EXPECT_EQ(read->top.headers.count("bcc"), 0u);
    // CR and LF each become a space, hence the two spaces after "Hi", and no Bcc header appears.
    EXPECT_EQ(read->header("subject"), "Hi  Bcc: victim@example.com");
    ASSERT_EQ(read->parts.size(), 3u);
    EXPECT_EQ(read->parts[1].headers.count("x-evil"), 0u);
    // Slashes and quotes are removed and CRLF becomes two spaces, so no path and no extra header
    // survive in the name.
    EXPECT_EQ(read->parts[1].param("content-disposition", "filename"), "....quoted  X-Evil: 1.json");
    EXPECT_EQ(read->parts[2].param("content-disposition", "filename"), "niveau é.json");
    // An empty content type falls back to application/octet-stream.
    EXPECT_EQ(read->parts[2].headers["content-type"].rfind("application/octet-stream", 0), 0u);
}

TEST(MailComposerTest, SendWritesANewEmlIntoTheOutbox) {
    zmtest::ScopedDataDir data;
    fnd::Clock::setNowForTesting(1700000000);
    auto first = MailComposer::send(feedback());
    auto second = MailComposer::send(feedback());
    // The clock is restored before any ASSERT, so an early exit cannot leave it pinned for later
    // tests.
    fnd::Clock::setNowForTesting(std::nullopt);
    ASSERT_TRUE(first.path && second.path) << first.error;
    EXPECT_EQ(MailComposer::outboxDirectory(), data.file("Outbox"));
    EXPECT_EQ(*first.path, data.file("Outbox/20231114-221320.eml"));
    // A second mail in the same second gets "-2" added to the name instead of replacing the first.
    EXPECT_EQ(*second.path, data.file("Outbox/20231114-221320-2.eml")) << "an earlier mail is never replaced";
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(data.file("Outbox"))) {
        EXPECT_EQ(e.path().extension(), ".eml") << "no temporary file is left";
        ++files;
    }
    EXPECT_EQ(files, 2u);
    auto read = zmtest::readEml(fnd::Files::readText(*first.path).value_or(""));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->parts.at(0).text(), feedback().body);

    std::filesystem::remove_all(data.file("Outbox"));
    // With a plain file where the Outbox folder belongs, send must fail and report an error.
    fnd::Files::writeTextAtomically(data.file("Outbox"), "a file where the folder belongs");
    auto failed = MailComposer::send(feedback());
    EXPECT_FALSE(failed.path);
    EXPECT_FALSE(failed.error.empty());
}

// Mails sent at once in one second (two games on a folder did so) each keep their own file:
// a name another writer took is never taken over.
TEST(MailComposerTest, MailsSentAtOnceAreEachKept) {
    zmtest::ScopedDataDir data;
    fnd::Clock::setNowForTesting(1700000000);
    // 8 writers × 10 mails = 80 sends, all in one pinned second, so every name after the first one
    // clashes.
    constexpr int kWriters = 8, kMailsEach = 10;
    std::mutex mutex;
    std::set<std::string> paths;
    int failed = 0;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&] {
            for (int i = 0; i < kMailsEach; ++i) {
                auto sent = MailComposer::send(feedback());
                // The lock guards both paths and failed, which all writers share.
                std::lock_guard lock(mutex);
                if (sent.path) paths.insert(*sent.path);
                else ++failed;
            }
        });
    for (auto& writer : writers) writer.join();
    fnd::Clock::setNowForTesting(std::nullopt);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(paths.size(), size_t(kWriters * kMailsEach)) << "two mails were given one name";
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(data.file("Outbox"))) ++files;
    EXPECT_EQ(files, size_t(kWriters * kMailsEach));
}

TEST(MailComposerTest, AccountIsConfiguredUnlessSwitchedOff) {
    zmtest::ScopedDataDir data;
    // In a fresh data directory a mail account counts as configured until it is switched off.
    EXPECT_TRUE(MailComposer::canSendMail());
    MailComposer::setMailAccountConfigured(false);
    EXPECT_FALSE(MailComposer::canSendMail());
    MailComposer::setMailAccountConfigured(true);
    EXPECT_TRUE(MailComposer::canSendMail());
}
