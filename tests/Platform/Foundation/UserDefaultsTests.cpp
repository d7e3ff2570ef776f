#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Support/EventCapture.h"
#include "Support/ScopedDataDir.h"
#include "Support/TempDir.h"

using fnd::Array;
using fnd::Dictionary;
using fnd::UserDefaults;
using fnd::Value;

namespace {

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Holds every store write just before it reaches the disk until opened, and records each one:
// the thread it ran on, what the file held when it began, and how many ran at once. Writes on
// the thread that made the gate are never held (so a write done in line cannot hang the test).
class WriteGate {
public:
    struct Entry {
        std::thread::id thread;
        std::string fileBefore;
    };

    WriteGate() {
        UserDefaults::setBeforeWriteHook([this](const std::string& path) { hold(path); });
    }
    ~WriteGate() {
        open();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return active_ == 0; });
        UserDefaults::setBeforeWriteHook(nullptr);
    }

    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Until `count` writes have reached the gate; false after 20 s.
    bool waitUntilEntered(size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return entries_.size() >= count; });
    }
    std::vector<Entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    int mostAtOnce() const {
        std::lock_guard lock(mutex_);
        return mostAtOnce_;
    }
    bool anyOn(std::thread::id thread) const {
        for (const auto& e : entries())
            if (e.thread == thread) return true;
        return false;
    }

private:
    void hold(const std::string& path) {
        std::unique_lock lock(mutex_);
        entries_.push_back({std::this_thread::get_id(), fnd::Files::readText(path).value_or("")});
        mostAtOnce_ = std::max(mostAtOnce_, ++active_);
        changed_.notify_all();
        if (std::this_thread::get_id() != owner_) changed_.wait(lock, [this] { return open_; });
        --active_;
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    const std::thread::id owner_ = std::this_thread::get_id();
    bool open_ = false;
    int active_ = 0;
    int mostAtOnce_ = 0;
    std::vector<Entry> entries_;
};

// A store's file in the folder that cannot be made: a file stands where its folder would be.
std::string unwritableStorePath(const zmtest::TempDir& dir) {
    EXPECT_TRUE(fnd::Files::writeTextAtomically(dir.file("blocker"), "a file, not a folder"));
    return dir.file("blocker/Preferences.json");
}

// One frame that sets n and saves.
void saveInFrame(UserDefaults& store, int64_t n) {
    UserDefaults::FrameScope frame;
    store.setInteger(n, "n");
    store.synchronize();
}

int64_t savedN(const std::string& fileText) {
    auto root = fnd::Json::parse(fileText);
    return root ? (*root)["values"]["n"].intOr(-1) : -1;
}

} // namespace

TEST(UserDefaultsTest, ReadingRules) {
    struct Case {
        const char* what;
        Value stored;
        int64_t integer;
        double number;
        bool flag;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"absent", Value(), 0, 0, false, std::nullopt},
        {"integer", Value(42), 42, 42, true, "42"},
        {"negative integer", Value(-7), -7, -7, true, "-7"},
        {"fraction truncates", Value(3.9), 3, 3.9, true, "3.9"},
        {"negative fraction truncates toward zero", Value(-3.9), -3, -3.9, true, "-3.9"},
        {"huge fraction clamps", Value(1e300), INT64_MAX, 1e300, true, "1e+300"},
        {"true", Value(true), 1, 1, true, "1"},
        {"false", Value(false), 0, 0, false, "0"},
        {"numeric text", Value("12abc"), 12, 12, true, "12abc"},
        {"signed text with blanks", Value("  -15 apples"), -15, -15, true, "  -15 apples"},
        {"fraction text", Value("3.75"), 3, 3.75, true, "3.75"},
        {"word text", Value("abc"), 0, 0, false, "abc"},
        {"yes text", Value("YES"), 0, 0, true, "YES"},
        {"true text", Value("true"), 0, 0, true, "true"},
        {"zero text", Value("0"), 0, 0, false, "0"},
        {"overflowing text saturates", Value("99999999999999999999"), INT64_MAX, 1e20, true,
         "99999999999999999999"},
        {"array", Value(Array{1, 2}), 0, 0, false, std::nullopt},
        {"dictionary", Value(Dictionary{{"a", 1}}), 0, 0, false, std::nullopt},
    };
    zmtest::TempDir dir;
    UserDefaults store(dir.file("Preferences.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store.setObject(c.stored, "k");
        EXPECT_EQ(store.integerForKey("k"), c.integer);
        EXPECT_DOUBLE_EQ(store.doubleForKey("k"), c.number);
        EXPECT_EQ(store.boolForKey("k"), c.flag);
        EXPECT_EQ(store.stringForKey("k"), c.text);
        EXPECT_EQ(store.arrayForKey("k") != nullptr, c.stored.isArray());
        EXPECT_EQ(store.dictionaryForKey("k") != nullptr, c.stored.isDictionary());
    }
}

TEST(UserDefaultsTest, RegisteredDefaultsAnswerOnlyUnsetKeysAndAreNeverWritten) {
    zmtest::TempDir dir;
    std::string path = dir.file("Preferences.json");
    {
        UserDefaults store(path);
        store.registerDefaults({{"egg", 300}, {"list", Array{0}}, {"sound", true}});
        EXPECT_EQ(store.integerForKey("egg"), 300);
        EXPECT_TRUE(store.boolForKey("sound"));
        EXPECT_TRUE(store.storedObjectForKey("egg").isNull());
        ASSERT_TRUE(store.arrayForKey("list"));
        EXPECT_EQ(*store.arrayForKey("list"), Array{0});

        store.setInteger(12, "egg");
        EXPECT_EQ(store.integerForKey("egg"), 12);
        store.removeObjectForKey("egg");
        EXPECT_EQ(store.integerForKey("egg"), 300);  // the default shows again

        store.setBool(false, "sound");
        ASSERT_TRUE(store.synchronize());
    }
    UserDefaults reread(path);
    EXPECT_TRUE(reread.objectForKey("egg").isNull());
    EXPECT_TRUE(reread.objectForKey("list").isNull());
    EXPECT_EQ(reread.objectForKey("sound"), Value(false));
}

TEST(UserDefaultsTest, ValuesSurviveARestartWithTheirKinds) {
    zmtest::TempDir dir;
    std::string path = dir.file("Preferences.json");
    Dictionary nested{{"n", 1}, {"f", 1.0}, {"s", "x"}};
    {
        UserDefaults store(path);
        store.setInteger(INT64_MIN, "min");
        store.setInteger(5, "five");
        store.setDouble(5.0, "fiveDouble");
        store.setDouble(0.1, "tenth");
        store.setString("Slice Fruit.wav", "text");
        store.setObject(Array{1, 2.5, "three", Array{}, nested}, "array");
        EXPECT_TRUE(store.isDirty());
        ASSERT_TRUE(store.synchronize());
        EXPECT_FALSE(store.isDirty());
    }
    UserDefaults store(path);
    EXPECT_EQ(store.integerForKey("min"), INT64_MIN);
    EXPECT_TRUE(store.objectForKey("five").isInteger());
    EXPECT_TRUE(store.objectForKey("fiveDouble").isDouble());
    EXPECT_EQ(store.doubleForKey("tenth"), 0.1);
    EXPECT_EQ(store.stringForKey("text"), "Slice Fruit.wav");
    EXPECT_EQ(store.objectForKey("array"), Value(Array{1, 2.5, "three", Array{}, nested}));
    EXPECT_EQ(store.dictionaryRepresentation().size(), 6u);
}

// A store grown large by keys that are not the program's is written at a bounded size: such
// keys are kept up to their bound, the smallest first; the program's own keys stay whatever
// their size.
TEST(UserDefaultsTest, UnknownKeysOverTheirBoundAreLeftOutOfWrites) {
    zmtest::TempDir dir;
    const std::string path = dir.file("Preferences.json");
    const std::string big(UserDefaults::kUnknownKeysBytes / 2, 'x');
    {
        UserDefaults store(path);
        for (const char* key : {"junk1", "junk2", "junk3", "registered"}) store.setString(big, key);
        store.setInteger(7, "small");
        store.setInteger(1, "other");
        ASSERT_TRUE(store.synchronize());
    }
    zmtest::EventCapture console;
    UserDefaults store(path);
    store.registerDefaults({{"registered", ""}});
    EXPECT_EQ(store.stringForKey("junk3"), big);  // read, not taken as its own
    store.setInteger(2, "other");
    ASSERT_TRUE(store.synchronize());
    const auto lines = console.texts("console");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("left out 2 unknown keys"), std::string::npos);
    const size_t fileSize = std::filesystem::file_size(path);
    EXPECT_LT(fileSize, UserDefaults::kUnknownKeysBytes + 2 * big.size() + 1000);

    UserDefaults again(path);
    EXPECT_EQ(again.integerForKey("small"), 7);
    EXPECT_EQ(again.integerForKey("other"), 2);
    EXPECT_EQ(again.stringForKey("registered"), big);
    EXPECT_EQ(again.stringForKey("junk1"), big);  // with "small", what fits the bound
    EXPECT_EQ(again.stringForKey("junk2"), std::nullopt);
    EXPECT_EQ(again.stringForKey("junk3"), std::nullopt);
}

// The bound counts the keys as the file holds them: 200,000 one-digit numbers take 1.8 MB
// there and stay; 700,000 control characters, each written as a six-byte escape, take 4.2 MB
// and are left out.
TEST(UserDefaultsTest, TheBoundOfUnknownKeysCountsTheirTextAsWritten) {
    zmtest::TempDir dir;
    const std::string path = dir.file("Preferences.json");
    const Value digits(Array(200000, Value(7)));
    const std::string controls(700000, '\x01');
    {
        UserDefaults store(path);
        store.setObject(digits, "digits");
        store.setString(controls, "controls");
        ASSERT_TRUE(store.synchronize());
    }
    zmtest::EventCapture console;
    {
        UserDefaults store(path);
        store.setInteger(1, "own");
        ASSERT_TRUE(store.synchronize());
    }
    const auto lines = console.texts("console");
    ASSERT_EQ(lines.size(), 1u);
    // The member's line: indentation, "controls", ": ", six bytes a character and the quotes, ",\n".
    EXPECT_NE(lines[0].find("left out 1 unknown key (4200020 bytes)"), std::string::npos) << lines[0];
    UserDefaults again(path);
    EXPECT_EQ(again.objectForKey("digits"), digits);
    EXPECT_TRUE(again.objectForKey("controls").isNull());
}

// Keys the program declares are its own in every store from then on, as registered ones are.
TEST(UserDefaultsTest, DeclaredKeysOfTheProgramAreAlwaysKept) {
    zmtest::TempDir dir;
    const std::string path = dir.file("Preferences.json");
    const std::string big(UserDefaults::kUnknownKeysBytes + 1, 'x');
    {
        UserDefaults store(path);
        store.setString(big, "test.declared");
        ASSERT_TRUE(store.synchronize());
    }
    UserDefaults::declareProgramKeys({"test.declared"});
    {
        UserDefaults store(path);
        store.setInteger(1, "own");
        ASSERT_TRUE(store.synchronize());
    }
    EXPECT_EQ(UserDefaults(path).stringForKey("test.declared"), big);
}

TEST(UserDefaultsTest, ValuesGoInAndComeOutAsCopies) {
    zmtest::TempDir dir;
    UserDefaults store(dir.file("Preferences.json"));
    auto mine = std::make_shared<Array>(Array{1, 2});
    store.setObject(Value(mine), "list");
    *mine = Array{1, 2, 3};
    auto read = store.arrayForKey("list");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 2u);
    *read = Array{1, 2, 3, 4};
    EXPECT_EQ(store.arrayForKey("list")->size(), 2u);
}

TEST(UserDefaultsTest, UnreadableOrForeignFilesAreMovedAsideAndTheStoreStartsEmpty) {
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", "{\"format\": \"zmknife.preferences\", \"values\": {\"a\": "},
        {"empty", ""},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"foreign object", "{\"a\": 1}"},
        {"array", "[1, 2, 3]"},
        {"values not an object", "{\"format\": \"zmknife.preferences\", \"values\": [1]}"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        zmtest::TempDir dir;
        std::string path = dir.file("Preferences.json");
        ASSERT_TRUE(fnd::Files::writeTextAtomically(path, content));
        zmtest::EventCapture console;
        UserDefaults store(path);
        store.registerDefaults({{"egg", 300}});
        EXPECT_EQ(store.integerForKey("egg"), 300);
        EXPECT_TRUE(store.dictionaryRepresentation().size() == 1);
        auto lines = console.texts("console");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("unreadable"), std::string::npos);

        auto names = filesIn(dir.path());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("Preferences.json.corrupt-", 0), 0u);
        EXPECT_EQ(fnd::Files::readText(dir.file(names[0])), content);  // kept as it was

        store.setInteger(1, "egg");
        ASSERT_TRUE(store.synchronize());
        EXPECT_EQ(UserDefaults(path).integerForKey("egg"), 1);
    }
}

// A file far larger than any store (sparse, so that it takes no disk) is moved aside unread: it
// was read whole, and the allocation of its size ended the program before its first frame.
TEST(UserDefaultsTest, AFileLargerThanAnyStoreIsMovedAsideUnread) {
    zmtest::TempDir dir;
    const std::string path = dir.file("Preferences.json");
    const uint64_t size = uint64_t(64) << 30;
    ASSERT_TRUE(fnd::Files::writeTextAtomically(path, "{"));
    ASSERT_EQ(::truncate(path.c_str(), off_t(size)), 0);
    zmtest::EventCapture console;
    UserDefaults store(path);
    const auto lines = console.texts("console");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Preferences file " + path + " is unreadable: too large (" + std::to_string(size) +
                                 " bytes; at most " + std::to_string(UserDefaults::kMaxFileBytes) +
                                 " are read); moved it to " + path + ".corrupt-",
                             0),
              0u)
        << lines[0];
    const auto names = filesIn(dir.path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(dir.file(names[0])), size);
    store.setInteger(1, "egg");
    EXPECT_TRUE(store.synchronize());
}

// A move that fails (here the aside name is too long for the file system) is said as such.
TEST(UserDefaultsTest, AnUnreadableFileThatCannotBeMovedIsSaidToStay) {
    zmtest::TempDir dir;
    const std::string path = dir.file(std::string(240, 'p'));
    ASSERT_TRUE(fnd::Files::writeTextAtomically(path, "garbage"));
    zmtest::EventCapture console;
    UserDefaults store(path);
    auto lines = console.texts("console");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(" is unreadable and could not be moved aside ("), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("moved it to"), std::string::npos);
    EXPECT_EQ(fnd::Files::readText(path), "garbage");
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
}

TEST(UserDefaultsTest, FilesSetAsideInTheSameSecondKeepTheirOwnNames) {
    zmtest::TempDir dir;
    const std::string path = dir.file("Preferences.json");
    zmtest::EventCapture console;
    for (const char* content : {"first", "second", "third"}) {
        ASSERT_TRUE(fnd::Files::writeTextAtomically(path, content));
        UserDefaults store(path);
    }
    auto names = filesIn(dir.path());
    ASSERT_EQ(names.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& name : names) contents.push_back(fnd::Files::readText(dir.file(name)).value_or("?"));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(UserDefaultsTest, AMissingFileIsAFreshStartWithoutComplaint) {
    zmtest::TempDir dir;
    zmtest::EventCapture console;
    UserDefaults store(dir.file("sub/Preferences.json"));
    EXPECT_TRUE(store.dictionaryRepresentation().empty());
    EXPECT_TRUE(console.texts("console").empty());
    EXPECT_TRUE(store.synchronize());  // nothing to write
    store.setBool(true, "x");
    EXPECT_TRUE(store.synchronize());  // creates the folder
    EXPECT_TRUE(fnd::Files::exists(dir.file("sub/Preferences.json")));
}

TEST(UserDefaultsTest, AFailedWriteKeepsTheValuesDirty) {
    zmtest::TempDir dir;
    UserDefaults store(unwritableStorePath(dir));
    store.setInteger(3, "x");
    EXPECT_FALSE(store.synchronize());
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(store.integerForKey("x"), 3);
}

// What sits at the store's name instead of a store is said at launch with its true reason, and
// the store starts from defaults. A link there, found at launch or put there later, is written
// through only to another store: one to another file, to nothing or to itself is refused with
// its reason, and nothing outside the folder is written or made.
TEST(UserDefaultsTest, OnlyAStoreIsReadOrWrittenThroughALink) {
    namespace fs = std::filesystem;
    zmtest::TempDir dir;
    const std::string path = dir.file("Preferences.json");
    const std::string foreign = "{\"a\": 1}\n";
    ASSERT_TRUE(fnd::Files::writeTextAtomically(dir.file("other.json"), foreign));
    {
        UserDefaults elsewhere(dir.file("store.json"));
        elsewhere.setInteger(1, "egg");
        ASSERT_TRUE(elsewhere.synchronize());
    }
    const std::pair<std::string, std::string> atLaunch[] = {
        {path, std::strerror(ELOOP)},
        {dir.file("nothing.json"), "a link to a missing file"},
        {"/dev/null", "not a regular file (a device)"},
    };
    for (const auto& [target, why] : atLaunch) {
        SCOPED_TRACE(target);
        fs::create_symlink(target, path);
        zmtest::EventCapture console;
        UserDefaults store(path);
        EXPECT_EQ(console.texts("console"),
                  std::vector<std::string>{"Preferences file " + path + " cannot be read: " + why + "; starting from defaults"});
        fs::remove(path);
    }
    const std::pair<std::string, std::string> later[] = {
        {dir.file("other.json"), "a link to a file of another kind"},
        {dir.file("nothing.json"), "a link to a missing file"},
        {path, std::strerror(ELOOP)},
        {dir.file("store.json"), ""},
    };
    for (const auto& [target, why] : later) {
        SCOPED_TRACE(target);
        fs::remove(path);  // what the store of the case before wrote as it went
        UserDefaults store(path);
        fs::create_symlink(target, path);
        zmtest::EventCapture console;
        store.setInteger(2, "egg");
        EXPECT_EQ(store.synchronize(), why.empty());
        const std::vector<std::string> said{"Cannot save preferences to " + path + " (" + why +
                                            "); playing on, changes kept in memory"};
        EXPECT_EQ(console.texts("console"), why.empty() ? std::vector<std::string>{} : said);
        EXPECT_TRUE(fs::is_symlink(path));
        fs::remove(path);
    }
    EXPECT_EQ(fnd::Files::readText(dir.file("other.json")), foreign);
    EXPECT_FALSE(fs::exists(dir.file("nothing.json")));
    EXPECT_EQ(UserDefaults(dir.file("store.json")).integerForKey("egg"), 2) << "a link to a store is written through";
}

TEST(UserDefaultsTest, ResetToFileDropsValuesAndRegistrations) {
    zmtest::TempDir dir;
    UserDefaults store(dir.file("a.json"));
    store.registerDefaults({{"d", 1}});
    store.setInteger(2, "v");
    store.synchronize();
    store.resetToFile(dir.file("b.json"));
    EXPECT_TRUE(store.dictionaryRepresentation().empty());
    store.resetToFile(dir.file("a.json"));
    EXPECT_EQ(store.integerForKey("v"), 2);
    EXPECT_EQ(store.integerForKey("d"), 0);
}

// A writer killed at any moment leaves the file holding a whole state: the one before the write
// in progress or the one after it, never a mixture or a broken file.
TEST(UserDefaultsTest, AWriterKilledAtRandomMomentsLeavesAWholeState) {
    zmtest::TempDir dir;
    std::string path = dir.file("Preferences.json");
    auto stateFor = [](int64_t n) {
        Array payload(2000);
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = Value(n * 1000 + int64_t(i));
        return payload;
    };
    {
        UserDefaults store(path);
        store.setInteger(0, "n");
        store.setObject(stateFor(0), "payload");
        ASSERT_TRUE(store.synchronize());
    }
    std::mt19937 rng(1);
    int64_t lastSeen = 0;
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            UserDefaults store(path);
            for (int64_t n = store.integerForKey("n") + 1;; ++n) {
                store.setObject(stateFor(n), "payload");
                store.setInteger(n, "n");
                store.synchronize();
            }
        }
        // Let the child finish one write of its own first, so that every round kills it while
        // it is rewriting a state it has already written (however slow the machine is).
        for (int wait = 0; wait < 5000; ++wait) {
            if (UserDefaults(path).integerForKey("n") > lastSeen) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        zmtest::EventCapture console;
        UserDefaults store(path);
        ASSERT_TRUE(console.texts("console").empty()) << console.texts("console")[0];
        int64_t n = store.integerForKey("n");
        ASSERT_GE(n, lastSeen);
        ASSERT_EQ(store.objectForKey("payload"), Value(stateFor(n))) << "round " << round;
        lastSeen = n;
    }
    EXPECT_GT(lastSeen, 0);
}

// While a frame is open, saves only ask for a write; the outermost frame's end writes each store
// that asked once, with its last values. A store that goes away first writes itself.
TEST(UserDefaultsTest, AFrameWritesEachStoreOnceAtItsEnd) {
    zmtest::TempDir dir;
    UserDefaults a(dir.file("a.json")), b(dir.file("b.json"));
    {
        UserDefaults::FrameScope frame;
        a.setInteger(1, "n");
        EXPECT_TRUE(a.synchronize());
        {
            UserDefaults::FrameScope nested;
            a.setInteger(2, "n");
            a.synchronize();
            b.setInteger(5, "m");
            b.synchronize();
        }
        EXPECT_FALSE(fnd::Files::exists(a.path()));
        EXPECT_FALSE(fnd::Files::exists(b.path()));
        {
            UserDefaults c(dir.file("c.json"));
            c.setInteger(3, "k");
            c.synchronize();
        }
        EXPECT_EQ(UserDefaults(dir.file("c.json")).integerForKey("k"), 3);
    }
    a.waitForPendingWrite();
    b.waitForPendingWrite();
    EXPECT_FALSE(a.isDirty());
    EXPECT_EQ(UserDefaults(a.path()).integerForKey("n"), 2);
    EXPECT_EQ(UserDefaults(b.path()).integerForKey("m"), 5);
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"a.json", "b.json", "c.json"}));
    // Without a frame, a save writes at once again.
    a.setInteger(4, "n");
    a.synchronize();
    EXPECT_EQ(UserDefaults(a.path()).integerForKey("n"), 4);
}

// The end of a frame hands the write to the store's writer and returns while it is held. Frames
// that end meanwhile add one write, which takes the values as they are when it starts.
TEST(UserDefaultsTest, AFrameDoesNotWaitForItsWriteAndLaterFramesAreWrittenOnce) {
    zmtest::TempDir dir;
    UserDefaults store(dir.file("Preferences.json"));
    WriteGate gate;
    saveInFrame(store, 1);
    ASSERT_TRUE(gate.waitUntilEntered(1)) << "no write reached the writer";
    EXPECT_FALSE(fnd::Files::exists(store.path()));
    for (int n = 2; n <= 5; ++n) saveInFrame(store, n);
    EXPECT_TRUE(store.isDirty());
    gate.open();
    store.waitForPendingWrite();

    auto writes = gate.entries();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].fileBefore, "");
    EXPECT_EQ(savedN(writes[1].fileBefore), 1);  // the first write kept the values it started with
    EXPECT_EQ(gate.mostAtOnce(), 1);
    EXPECT_FALSE(gate.anyOn(std::this_thread::get_id()));
    EXPECT_FALSE(store.isDirty());
    EXPECT_EQ(UserDefaults(store.path()).integerForKey("n"), 5);

    // In line (a scripted headless run), the frame's end writes before it returns.
    UserDefaults::setFrameWritesInBackground(false);
    saveInFrame(store, 6);
    UserDefaults::setFrameWritesInBackground(true);
    EXPECT_EQ(UserDefaults(store.path()).integerForKey("n"), 6);
    EXPECT_TRUE(gate.anyOn(std::this_thread::get_id()));
}

// synchronize() outside a frame waits for the write in flight, then writes what is still dirty;
// so does the destructor, on whatever thread the store goes away.
TEST(UserDefaultsTest, SynchronizeAndTheDestructorWaitForTheWriterThenWriteTheRest) {
    zmtest::TempDir dir;
    const std::string path = dir.file("Preferences.json");
    WriteGate gate;
    auto store = std::make_unique<UserDefaults>(path);

    saveInFrame(*store, 1);
    ASSERT_TRUE(gate.waitUntilEntered(1)) << "no write reached the writer";
    store->setInteger(2, "n");
    bool written = false;
    std::thread saver([&] { written = store->synchronize(); });
    gate.open();
    saver.join();
    EXPECT_TRUE(written);
    EXPECT_FALSE(store->isDirty());
    EXPECT_EQ(UserDefaults(path).integerForKey("n"), 2);
    EXPECT_EQ(gate.mostAtOnce(), 1);

    WriteGate second;
    saveInFrame(*store, 3);
    ASSERT_TRUE(second.waitUntilEntered(1)) << "no write reached the writer";
    store->setInteger(4, "m");  // never synchronized
    std::thread closer([&] { store.reset(); });
    second.open();
    closer.join();
    UserDefaults reread(path);
    EXPECT_EQ(reread.integerForKey("n"), 3);
    EXPECT_EQ(reread.integerForKey("m"), 4);
    EXPECT_EQ(second.entries().size(), 2u);
    EXPECT_EQ(second.mostAtOnce(), 1);
}

// A failed write on the writer thread is reported once, on the main queue: one console line and
// the notification, both on the thread that drains it. The values stay dirty.
TEST(UserDefaultsTest, AFailedBackgroundWriteIsReportedOnceOnTheMainQueue) {
    zmtest::TempDir dir;
    auto& mainQueue = fnd::DispatchQueue::main();
    mainQueue.reset();
    zmtest::EventCapture console;
    UserDefaults store(unwritableStorePath(dir));
    std::vector<std::thread::id> postedOn;
    auto token = fnd::NotificationCenter::defaultCenter().addObserver(
        UserDefaults::saveFailedNotification, &store,
        [&](const fnd::Notification&) { postedOn.push_back(std::this_thread::get_id()); });

    for (int n = 1; n <= 3; ++n) {
        saveInFrame(store, n);
        store.waitForPendingWrite();
    }
    EXPECT_TRUE(console.texts("console").empty());
    EXPECT_TRUE(postedOn.empty());
    mainQueue.drain(mainQueue.now());
    auto lines = console.texts("console");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Cannot save preferences to " + store.path(), 0), 0u);
    EXPECT_EQ(postedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(store.integerForKey("n"), 3);
    EXPECT_FALSE(store.synchronize());
    mainQueue.drain(mainQueue.now());
    EXPECT_EQ(console.texts("console").size(), 1u);
    EXPECT_EQ(postedOn.size(), 1u);
    mainQueue.reset();
}

// Once the program ends, the store's failures are told by the program alone, once: "playing on"
// is no longer told, neither from a report still queued, nor by a write of the ending's steps,
// nor by the store's last write as it goes. The write at exit gives the failure to its caller.
TEST(UserDefaultsTest, AStoreThatFailsAsTheProgramEndsLeavesTheTellingToIt) {
    zmtest::TempDir dir;
    auto& mainQueue = fnd::DispatchQueue::main();
    for (bool queued : {true, false}) {
        SCOPED_TRACE(queued ? "a report queued before the end" : "a write of the ending");
        mainQueue.reset();
        zmtest::EventCapture console;
        {
            UserDefaults store(unwritableStorePath(dir));
            if (queued) saveInFrame(store, 1);  // fails on the writer thread; its report waits on the main queue
            store.beginEnding();
            store.setInteger(2, "n");
            EXPECT_FALSE(store.synchronize());
            const auto failure = store.writeAtExit();
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->rfind("Cannot save preferences to " + store.path() + " (", 0), 0u) << *failure;
            EXPECT_EQ(failure->back(), ')');
            mainQueue.drain(mainQueue.now());
            store.setInteger(3, "n");  // a last change: written, and failing, as the store goes
        }
        EXPECT_TRUE(console.texts("console").empty()) << console.texts("console").front();
    }
    mainQueue.reset();

    UserDefaults store(dir.file("Preferences.json"));
    store.setInteger(4, "n");
    EXPECT_FALSE(store.writeAtExit());
    EXPECT_EQ(UserDefaults(store.path()).integerForKey("n"), 4);
}

TEST(UserDefaultsTest, ConcurrentWritersAndReadersSeeConsistentValues) {
    zmtest::TempDir dir;
    std::string path = dir.file("Preferences.json");
    UserDefaults store(path);
    store.registerDefaults({{"shared", 0}});
    std::vector<std::thread> threads;
    std::atomic<bool> bad{false};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            std::string key = std::string("k") + std::to_string(t);
            for (int i = 1; i <= 200; ++i) {
                store.setInteger(i, key);
                if (store.integerForKey(key) != i) bad = true;
                store.setObject(Array{i, i}, "shared");
                auto a = store.arrayForKey("shared");
                if (a && (*a)[0] != (*a)[1]) bad = true;
                if (i % 50 == 0 && !store.synchronize()) bad = true;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_FALSE(bad);
    ASSERT_TRUE(store.synchronize());
    UserDefaults reread(path);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(reread.integerForKey(std::string("k") + std::to_string(t)), 200);
}

TEST(UserDefaultsTest, TheStandardStoreLivesInTheDataFolder) {
    std::string before = UserDefaults::standard().path();
    {
        zmtest::ScopedDataDir data;
        auto& store = UserDefaults::standard();
        EXPECT_EQ(store.path(), data.preferencesPath());
        EXPECT_EQ(fnd::Files::dataDirectory(), data.path());
        store.setInteger(7, "kZMUserDefaultEgg");
        ASSERT_TRUE(store.synchronize());
        EXPECT_EQ(UserDefaults(data.preferencesPath()).integerForKey("kZMUserDefaultEgg"), 7);
        store.setInteger(8, "unsaved");
    }
    EXPECT_EQ(UserDefaults::standard().path(), before);
    EXPECT_EQ(UserDefaults::standard().integerForKey("unsaved"), 0);
}
