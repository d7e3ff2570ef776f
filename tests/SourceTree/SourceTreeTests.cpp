/*
 * Finds using-directives at namespace scope with a small hand-written scanner that walks C++ text
 * once, keeping a stack of open braces (marked when they open a namespace) and the tokens since
 * the last ';', '{' or '}'. One test checks the scanner on short texts; another runs it over every
 * product source and every test header and lists each hit as "file:line". A third test caps
 * product sources at 800 lines. Product sources are the C++ files below src, bench and tools,
 * found by walking the tree from ZM_SOURCE_DIR.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Files.h"

// Rules every source file keeps. Unity batches paste several files into one unit, so a
// using-directive at namespace scope reaches every file after it in its batch.

namespace {

namespace fs = std::filesystem;

// The cast keeps a byte above 127 from reaching isalnum as a negative value, which the C library
// leaves undefined.
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the words before a '{' open a namespace or a linkage block (whose insides are
// namespace scope), not a class, a function body or an initialiser.
bool opensNamespace(const std::vector<std::string_view>& words) {
    if (words.empty()) return false;
    // Covers named, anonymous and nested names alike: "namespace b::c {" starts with this word.
    if (words[0] == "namespace") return true;
    if (words[0] == "inline") return words.size() > 1 && words[1] == "namespace";
    // A string literal is kept as the single word "\"", so `extern "C" {` gives exactly two words;
    // `extern "C" void f() {` has more and opens a function body.
    return words[0] == "extern" && words.size() == 2 && words[1] == "\"";
}

// The lines (from 1) of the using-directives at namespace scope in a C++ text. Comments,
// string and character literals and preprocessor lines are passed over.
std::vector<int> namespaceScopeUsings(std::string_view text) {
    std::vector<int> found;
    // A using-directive counts only while every entry here is true; an empty stack is file scope,
    // which all_of also accepts.
    std::vector<bool> braces;               // the open braces: true for a namespace's
    std::vector<std::string_view> words;    // the tokens since the last ';', '{' or '}'
    int line = 1;
    bool lineStart = true;
    size_t i = 0;
    const size_t n = text.size();
    const auto passTo = [&](size_t end) {
        end = std::min(end, n);
        line += int(std::count(text.begin() + std::ptrdiff_t(i), text.begin() + std::ptrdiff_t(end), '\n'));
        i = end;
    };
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // A backslash skips two characters, so a "\\\n" carries the directive onto the next line
        // and braces in a multi-line #define never reach the stack.
        if (c == '#' && lineStart) {  // a preprocessor line and the lines it continues on
            size_t end = i;
            while (end < n && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
            passTo(end);
            continue;
        }
        lineStart = false;
        if (text.substr(i, 2) == "//") {
            // On the last line find gives npos, which passTo clamps to the end of the text.
            passTo(text.find('\n', i));
            continue;
        }
        if (text.substr(i, 2) == "/*") {
            const size_t end = text.find("*/", i + 2);
            passTo(end == std::string_view::npos ? n : end + 2);
            continue;
        }
        if (isWordChar(c) && !std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < n && isWordChar(text[end])) ++end;
            const std::string_view word = text.substr(i, end - i);
            const bool rawPrefix = word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R";
            // The closer is ")" plus the tag plus '"': for R"x( it is ")x\"", so a ")\"" inside
            // the literal does not end it.
            if (rawPrefix && end < n && text[end] == '"') {  // R"tag( ... )tag"
                const size_t open = std::min(text.find('(', end), n);
                const std::string close = ")" + std::string(text.substr(end + 1, open - end - 1)) + "\"";
                const size_t stop = text.find(close, open);
                passTo(stop == std::string_view::npos ? n : stop + close.size());
                words.push_back("\"");
                continue;
            }
            const bool atNamespaceScope = std::all_of(braces.begin(), braces.end(), [](bool ns) { return ns; });
            // Only "using" may come before "namespace" since the last ';', '{' or '}', so "using
            // std::string" and "using Name = int" are not matched.
            if (word == "namespace" && words.size() == 1 && words[0] == "using" && atNamespaceScope)
                found.push_back(line);
            words.push_back(word);
            i = end;
            continue;
        }
        // 1'000 is taken whole, so its quote never opens a character literal; a sign after e, E, p
        // or P stays in the number, as in 1e-5.
        if (std::isdigit(static_cast<unsigned char>(c))) {  // a number, digit separators included
            size_t end = i + 1;
            while (end < n && (isWordChar(text[end]) || text[end] == '.' || text[end] == '\'' ||
                               ((text[end] == '+' || text[end] == '-') && std::strchr("eEpP", text[end - 1]))))
                ++end;
            words.push_back(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '"' || c == '\'') {
            size_t end = i + 1;
            while (end < n && text[end] != c && text[end] != '\n') end += text[end] == '\\' ? 2 : 1;
            passTo(end + 1);
            words.push_back("\"");
            continue;
        }
        if (c == '{') {
            // A lambda or initialiser brace sees words such as "=" or "[" before it and is marked
            // false, so nothing inside it counts.
            braces.push_back(opensNamespace(words));
            words.clear();
        } else if (c == '}') {
            // A stray '}' with nothing open is ignored, not a fault of the scan.
            if (!braces.empty()) braces.pop_back();
            words.clear();
        } else if (c == ';') {
            words.clear();
        } else {
            // Each other punctuation character is a word of its own, which keeps opensNamespace
            // from matching longer headers.
            words.push_back(text.substr(i, 1));
        }
        ++i;
    }
    return found;
}

// A file that cannot be read scans as empty and yields nothing.
std::string readFile(const fs::path& path) { return fnd::Files::readText(path.string()).value_or(""); }

// The C++ files below the source tree's folder `folder`, relative to the tree, sorted; only
// the headers when headersOnly.
std::vector<std::string> sourcesIn(const std::string& folder, bool headersOnly = false) {
    const fs::path root = ZM_SOURCE_DIR;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        const bool header = ext == ".h" || ext == ".hpp";
        if (entry.is_regular_file() && (header || (!headersOnly && (ext == ".cpp" || ext == ".cc" || ext == ".c"))))
            files.push_back(fs::relative(entry.path(), root).string());
    }
    // Sorted so the list of hits comes in the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> productSources() {
    std::vector<std::string> files;
    for (const char* folder : {"src", "bench", "tools"}) {
        const std::vector<std::string> more = sourcesIn(folder);
        files.insert(files.end(), more.begin(), more.end());
    }
    return files;
}

} // namespace

TEST(SourceTree, UsingDirectivesCountAtNamespaceScopeOnly) {
    struct Case {
        const char* text;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"using namespace std;", {1}},
        {"namespace a {\nnamespace b::c {\n\nusing namespace d;\n}\n}", {4}},
        {"namespace {\nusing namespace d;\n}\ninline namespace v1 { using namespace e; }", {2, 4}},
        {"extern \"C\" {\nusing namespace d;\n}", {2}},
        {"void f() {\n    using namespace d;\n}\nusing namespace e;", {4}},
        {"namespace a {\nstruct S {\n    void f() { if (x) { using namespace d; } }\n};\nusing namespace e;\n}", {5}},
        {"auto g = [] { using namespace d; };\nint v{[] { using namespace e; return 1; }()};", {}},
        {"namespace fs = std::filesystem;\nusing std::string;\nusing Name = int;", {}},
        {"// using namespace d;\n/* {\nusing namespace e; */\nconst char* s = \"{ using namespace f;\";", {}},
        {"auto r = R\"x(}\n\" using namespace d; )\")x\";\nusing namespace e;", {3}},
        {"char c = '{';\nchar q = '\\'';\nint n = 1'000;\nusing namespace d;", {4}},
        {"#define OPEN { \\\n  {\nusing namespace d;", {3}},
    };
    // Printing the case text shows which input failed.
    for (const Case& c : cases) EXPECT_EQ(namespaceScopeUsings(c.text), c.lines) << c.text;
}

// The headers of the tests too: a test's batch holds several test files.
TEST(SourceTree, NoUsingDirectiveAtNamespaceScope) {
    std::vector<std::string> files = productSources();
    const std::vector<std::string> testHeaders = sourcesIn("tests", true);
    files.insert(files.end(), testHeaders.begin(), testHeaders.end());
    // A floor on the file count, so a wrong root with few or no files cannot pass by finding
    // nothing.
    ASSERT_GT(files.size(), 100u);
    std::vector<std::string> found;
    for (const std::string& file : files)
        for (int line : namespaceScopeUsings(readFile(fs::path(ZM_SOURCE_DIR) / file)))
            found.push_back(file + ":" + std::to_string(line));
    // Comparing with an empty list prints every hit when the test fails.
    EXPECT_EQ(found, std::vector<std::string>{});
}

TEST(SourceTree, NoSourceFilePasses800Lines) {
    std::vector<std::string> found;
    for (const std::string& file : productSources()) {
        const std::string text = readFile(fs::path(ZM_SOURCE_DIR) / file);
        // Counts newlines, so a file whose last line has no newline counts one line fewer.
        const auto lines = std::count(text.begin(), text.end(), '\n');
        if (lines > 800) found.push_back(file + ": " + std::to_string(lines) + " lines");
    }
    EXPECT_EQ(found, std::vector<std::string>{});
}
