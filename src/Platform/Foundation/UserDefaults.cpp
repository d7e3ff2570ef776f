/*
 * Keeps a key-value store in memory and saves it as one JSON document holding a format tag and a
 * values dictionary, written with Files::writeTextAtomically. Reads look in the stored values,
 * then the registered defaults, and return deep copies. Setters mark the store dirty and bump a
 * generation counter, so a write clears dirtiness only when nothing changed while it ran.
 * synchronize() writes at once outside a frame; inside an open FrameScope it joins a process-wide
 * waiting list, which the end of the outermost scope hands to each store's writer thread. Before a
 * write, keys that are neither the store's own nor declared are fitted into a byte bound, smallest
 * first.
 */
#include "Platform/Foundation/UserDefaults.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace fnd {

namespace {

// The root of a store file is a dictionary whose "format" member must equal kFormatName and whose
// "values" member holds the stored keys; storeValues rejects any other shape.
constexpr const char* kFormatKey = "format";
constexpr const char* kFormatName = "zmknife.preferences";
constexpr const char* kValuesKey = "values";

// Truncates toward zero but never casts an out-of-range value: NaN gives 0, and values at or
// beyond the int64 limits saturate; e.g. 1e30 gives INT64_MAX and -3.9 gives -3.
int64_t truncateDouble(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return int64_t(d);
}

// Leading integer of a text: optional blanks, optional sign, digits; saturates on overflow.
int64_t leadingInteger(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    uint64_t magnitude = 0;
    // A negative number may reach one past INT64_MAX in magnitude, so "-9223372036854775808"
    // parses exactly while the same digits without the sign saturate to INT64_MAX.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        uint64_t digit = uint64_t(s[i] - '0');
        // Saturates before magnitude*10+digit would pass limit; e.g. a positive text at magnitude
        // 922337203685477580 with next digit 8: (limit-8)/10 is 922337203685477579, smaller than
        // magnitude, so the result is INT64_MAX and the remaining digits are ignored.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    // A saturated negative goes straight to INT64_MIN, since its magnitude does not fit in
    // int64_t.
    if (negative) return magnitude == limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    return int64_t(magnitude);
}

// strtod skips leading blanks and reads the longest numeric prefix; when it reads nothing, end
// stays at begin and the result is 0, e.g. " 2.5kg" gives 2.5 and "abc" gives 0.
double leadingNumber(const std::string& s) {
    const char* begin = s.c_str();
    char* end = nullptr;
    double d = std::strtod(begin, &end);
    return end == begin ? 0.0 : d;
}

// The open frames and the stores waiting for their end.
struct Frames {
    // Guards open, waiting and every store's waiting_ flag; open counts nested FrameScopes, and
    // waiting_ keeps each store on the list at most once.
    std::mutex mutex;
    int open = 0;
    std::vector<UserDefaults*> waiting;
};

// Function-local statics are built on first use; the UserDefaults constructor touches each one so
// they outlive any static store.
Frames& frames() {
    static Frames f;
    return f;
}

// Read by handToWriter at each frame end; false makes the frame's end write in line instead of
// waking the writer thread.
std::atomic<bool> frameWritesInBackground{true};

struct BeforeWriteHook {
    std::mutex mutex;
    std::function<void(const std::string&)> hook;
};

BeforeWriteHook& beforeWriteHook() {
    static BeforeWriteHook h;
    return h;
}

// The program's declared keys.
struct ProgramKeys {
    std::mutex mutex;
    // Shared by every store: boundUnknownKeys keeps a key listed here even when this process never
    // touched it.
    std::set<std::string> keys;
};

ProgramKeys& programKeys() {
    static ProgramKeys k;
    return k;
}

// The bytes a value takes in the file, written as the file is (Json::write's pretty text: two
// spaces a level, one element or member a line) `depth` levels deep; containers are walked, so
// no text larger than one scalar is made.
size_t writtenSize(const Value& value, size_t depth) {
    // E.g. the array [1, 2] at depth 0 gives 2 + 2 digits + 2*(2+1) + 1 comma + 1 = 12, the length
    // of "[\n  1,\n  2\n]"; an empty container counts 2.
    auto container = [depth](size_t count, size_t elements) {
        // "[" or "{" and a line break, each element's indentation and line break, the commas
        // between them, and the closing bracket on its own indented line.
        return count == 0 ? 2 : 2 + elements + count * (2 * (depth + 1) + 1) + (count - 1) + 2 * depth + 1;
    };
    if (auto array = value.asArray()) {
        size_t elements = 0;
        for (const Value& element : *array) elements += writtenSize(element, depth + 1);
        return container(array->size(), elements);
    }
    if (auto dictionary = value.asDictionary()) {
        size_t members = 0;
        for (const auto& [key, element] : *dictionary)
            members += writtenSize(Value(key), 0) + 2 + writtenSize(element, depth + 1);
        return container(dictionary->size(), members);
    }
    if (value.isInteger()) {
        char buf[24];
        // Integers are measured with to_chars without building a string; 24 bytes hold any int64
        // text.
        return size_t(std::to_chars(buf, buf + sizeof buf, *value.asInt()).ptr - buf);
    }
    // Any other scalar is written by Json::write on its own and measured.
    return Json::write(value, false).size();
}

// The values of a store file's text; none when it is not one.
DictionaryRef storeValues(const std::string& text) {
    auto root = Json::parse(text);
    // A parse failure, a non-dictionary root or a wrong format tag gives nullptr, and so does a
    // "values" member that is not a dictionary.
    if (!root || !root->isDictionary() || (*root)[kFormatKey].stringOr("") != kFormatName) return nullptr;
    return (*root)[kValuesKey].asDictionary();
}

// A link at the store's name is written through only to another store.
bool isStoreFile(const std::string& path) {
    // Reads at most kMaxFileBytes; an unreadable, oversized or non-store file gives false.
    auto text = Files::readText(path, nullptr, UserDefaults::kMaxFileBytes);
    return text && storeValues(*text);
}

} // namespace

UserDefaults& UserDefaults::standard() {
    // Built on the first call and destroyed at exit, when its destructor writes what is still
    // dirty.
    static UserDefaults store(Files::join(Files::dataDirectory(), "Preferences.json"));
    return store;
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {
    // Built first, so a store kept until exit (the standard one) goes before them.
    frames();
    beforeWriteHook();
    programKeys();
    DispatchQueue::main();
    // loadLocked expects mutex_ to be held.
    std::lock_guard lock(mutex_);
    loadLocked();
}

UserDefaults::~UserDefaults() {
    {
        // Leaves the waiting list first, so a later frame end cannot call handToWriter on a
        // destroyed store.
        Frames& f = frames();
        std::lock_guard lock(f.mutex);
        std::erase(f.waiting, this);
    }
    {
        std::lock_guard lock(writerMutex_);
        // Set under writerMutex_ so writerLoop's predicate sees it; a write already queued still
        // runs first, because the loop checks queued_ before returning.
        stopping_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();  // after the write it was handed
    // The final write runs on this thread, and a failure is reported here unless beginEnding was
    // called.
    if (isDirty()) write(Report::Here);
}

void UserDefaults::setFrameWritesInBackground(bool background) { frameWritesInBackground = background; }

void UserDefaults::setBeforeWriteHook(std::function<void(const std::string& path)> hook) {
    BeforeWriteHook& h = beforeWriteHook();
    std::lock_guard lock(h.mutex);
    h.hook = std::move(hook);
}

UserDefaults::FrameScope::FrameScope() {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    ++f.open;
}

UserDefaults::FrameScope::~FrameScope() {
    Frames& f = frames();
    std::lock_guard lock(f.mutex);
    // Only the outermost scope goes on. handToWriter runs with the frame lock held, so a
    // synchronize() on another thread waits here, and waiting_ is cleared under the lock it is set
    // under.
    if (--f.open > 0) return;
    for (UserDefaults* store : f.waiting) {
        store->waiting_ = false;
        store->handToWriter();
    }
    f.waiting.clear();
}

void UserDefaults::handToWriter() {
    // A store that a synchronize() outside the frame already wrote is skipped.
    if (!isDirty()) return;
    if (!frameWritesInBackground) {
        write(Report::Here);
        return;
    }
    {
        std::lock_guard lock(writerMutex_);
        if (queued_) return;  // that write takes the values as they are when it starts
        queued_ = true;
        try {
            // The thread is started lazily, once, and lives until the destructor joins it.
            if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
        } catch (const std::system_error&) {
            queued_ = false;  // no thread to be had: write here instead
        }
    }
    // If the thread could not start, queued_ was reset and the write runs in line, reporting on
    // this thread.
    if (writer_.joinable())
        wake_.notify_one();
    else
        write(Report::Here);
}

void UserDefaults::writerLoop() {
    std::unique_lock lock(writerMutex_);
    for (;;) {
        // Sleeps until a write is queued or stopping. mutex_ is released across write() so
        // handToWriter can queue the next write meanwhile, and running_ tells waitForPendingWrite
        // that a write is under way.
        wake_.wait(lock, [this] { return queued_ || stopping_; });
        if (!queued_) return;
        queued_ = false;
        running_ = true;
        lock.unlock();
        // A failure is posted to the main queue, not told on this thread.
        write(Report::OnMainQueue);
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
}

void UserDefaults::waitForPendingWrite() {
    std::unique_lock lock(writerMutex_);
    // Woken by idle_ after each write; if no writer thread was ever started, queued_ and running_
    // are false and this returns at once.
    idle_.wait(lock, [this] { return !queued_ && !running_; });
}

void UserDefaults::resetToFile(std::string path) {
    // Waits for the writer, then takes writeMutex_ before mutex_, the order write() uses, so no
    // write of the old path overlaps the switch.
    waitForPendingWrite();
    std::lock_guard writeLock(writeMutex_);
    std::lock_guard lock(mutex_);
    path_ = std::move(path);
    values_.clear();
    registered_.clear();
    own_.clear();
    unknownBounded_ = false;
    dirty_ = false;
    failureReported_ = false;
    ending_ = false;
    ++generation_;
    loadLocked();
}

void UserDefaults::loadLocked() {
    // Leftover temporaries next to path_ go first; readOwnFile then passes the text to the lambda,
    // whose false marks the file as not a store.
    Files::removeStaleTemporaries(path_);
    Files::readOwnFile(
        path_, kMaxFileBytes,
        [this](const std::string& text) {
            DictionaryRef values = storeValues(text);
            // values_ is replaced only by a valid file; otherwise it stays empty.
            if (values) values_ = *values;
            return values != nullptr;
        },
        "Preferences file", "starting from defaults");
}

void UserDefaults::declareProgramKeys(const std::vector<std::string>& keys) {
    ProgramKeys& k = programKeys();
    std::lock_guard lock(k.mutex);
    // The set absorbs duplicates; declared keys are never removed.
    k.keys.insert(keys.begin(), keys.end());
}

void UserDefaults::registerDefaults(const Dictionary& defaults) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : defaults) {
        // Deep copied so that later changes to the caller's containers don't reach the defaults;
        // own_ then keeps a stored value of this key from being dropped by boundUnknownKeys.
        registered_[key] = value.deepCopy();
        own_.insert(key);
    }
}

Value UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // Stored values are shared containers, so every answer is a deep copy; a removed key falls
    // back to its default.
    if (auto it = values_.find(key); it != values_.end()) return it->second.deepCopy();
    if (auto it = registered_.find(key); it != registered_.end()) return it->second.deepCopy();
    return Value();
}

Value UserDefaults::storedObjectForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) return it->second.deepCopy();
    return Value();
}

int64_t UserDefaults::integerForKey(const std::string& key) const {
    Value v = objectForKey(key);
    // Doubles are checked first so they saturate through truncateDouble instead of going through
    // asInt.
    if (v.isDouble()) return truncateDouble(*v.asDouble());
    if (auto i = v.asInt()) return *i;
    if (auto s = v.asString()) return leadingInteger(*s);
    return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const {
    Value v = objectForKey(key);
    // asDouble already converts integers and bools, so only text needs parsing.
    if (auto d = v.asDouble()) return *d;
    if (auto s = v.asString()) return leadingNumber(*s);
    return 0;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    Value v = objectForKey(key);
    if (auto b = v.asBool()) return *b;
    if (auto s = v.asString()) {
        // Leading blanks are skipped; e.g. " yes" and "12" give true, while "no" and "  0" give
        // false, because leadingInteger reads 0.
        size_t i = s->find_first_not_of(" \t\n\r");
        if (i == std::string::npos) return false;
        char c = (*s)[i];
        if (c == 'y' || c == 'Y' || c == 't' || c == 'T') return true;
        return leadingInteger(*s) != 0;
    }
    return false;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    Value v = objectForKey(key);
    if (auto s = v.asString()) return *s;
    if (v.isBool()) return std::string(*v.asBool() ? "1" : "0");
    if (v.isInteger()) return std::to_string(*v.asInt());
    if (v.isDouble()) {
        char buf[64];
        // to_chars without a precision gives the shortest text that reads back to the same double,
        // e.g. 0.1 as "0.1".
        auto res = std::to_chars(buf, buf + sizeof buf, *v.asDouble());
        return std::string(buf, res.ptr);
    }
    return std::nullopt;
}

ArrayRef UserDefaults::arrayForKey(const std::string& key) const { return objectForKey(key).asArray(); }

DictionaryRef UserDefaults::dictionaryForKey(const std::string& key) const {
    return objectForKey(key).asDictionary();
}

int64_t UserDefaults::incrementInteger(const std::string& key) {
    // Goes through integerForKey, so a stored text "41" or a double 41.7 becomes the integer 42.
    const int64_t current = integerForKey(key);
    const int64_t next = current == std::numeric_limits<int64_t>::max() ? current : current + 1;
    setInteger(next, key);
    return next;
}

void UserDefaults::setBool(bool value, const std::string& key) { setObject(Value(value), key); }
void UserDefaults::setInteger(int64_t value, const std::string& key) { setObject(Value(int64_t(value)), key); }
void UserDefaults::setDouble(double value, const std::string& key) { setObject(Value(value), key); }
void UserDefaults::setString(const std::string& value, const std::string& key) { setObject(Value(value), key); }

void UserDefaults::setObject(const Value& value, const std::string& key) {
    // Null is never stored; it removes the key.
    if (value.isNull()) {
        removeObjectForKey(key);
        return;
    }
    // Copied before locking, so a large deep copy does not hold mutex_.
    Value copy = value.deepCopy();
    std::lock_guard lock(mutex_);
    values_[key] = std::move(copy);
    own_.insert(key);
    dirty_ = true;
    // generation_ tells write() whether a change came in while it was writing.
    ++generation_;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // Marked as own even when absent; removing an absent key leaves dirty_ as it is.
    own_.insert(key);
    if (values_.erase(key) > 0) {
        dirty_ = true;
        ++generation_;
    }
}

bool UserDefaults::synchronize() {
    {
        Frames& f = frames();
        std::lock_guard lock(f.mutex);
        // In a frame the store is enlisted once and this reports success, though nothing is on
        // disk yet.
        if (f.open > 0) {
            if (!waiting_) f.waiting.push_back(this);
            waiting_ = true;
            return true;
        }
    }
    // write() waits on writeMutex_ behind a writer-thread write that is already running.
    return write(Report::Here);
}

void UserDefaults::beginEnding() {
    std::lock_guard lock(mutex_);
    ending_ = true;
}

std::optional<std::string> UserDefaults::writeAtExit() {
    beginEnding();
    // The ending begins before the wait, so a failure of the writer thread's write is not reported
    // by the store.
    waitForPendingWrite();
    std::string failure;
    // Because ending_ is set, write() fills in failure but tells nothing itself.
    if (write(Report::Here, &failure)) return std::nullopt;
    return failure;
}

bool UserDefaults::write(Report report, std::string* failure) {
    // Held for the whole write: a synchronize() waits here for a write on the writer thread.
    std::lock_guard writeLock(writeMutex_);
    // Unknown keys are fitted into their bound under writeMutex_, before the snapshot.
    boundUnknownKeys();
    Dictionary values;
    std::string path;
    uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        // A clean store needs no write and counts as success.
        if (!dirty_) return true;
        values = values_;  // stored values are never changed in place, so sharing them is a snapshot
        path = path_;
        generation = generation_;
    }
    Dictionary root{{kFormatKey, kFormatName}, {"version", 1}, {kValuesKey, std::move(values)}};
    const std::string text = Json::write(Value(std::move(root))) + "\n";
    {
        BeforeWriteHook& h = beforeWriteHook();
        std::unique_lock lock(h.mutex);
        // Copied, so the hook runs without h.mutex held and a concurrent setBeforeWriteHook cannot
        // swap it out during the call.
        if (auto hook = h.hook) {
            lock.unlock();
            hook(path);
        }
    }
    std::string why;
    if (!Files::writeTextAtomically(path, text, &why, isStoreFile)) {
        const std::string line = "Cannot save preferences to " + path + " (" + why + ")";
        if (failure) *failure = line;
        bool tellNow = false;
        {
            std::lock_guard lock(mutex_);
            // Only a store's first failure is told, and none once ending; failureReported_ is
            // still set, so later failures stay quiet until resetToFile.
            tellNow = !failureReported_ && !ending_;
            failureReported_ = true;
        }
        if (!tellNow) return false;
        // The task may run on the main queue after the store is gone; the weak pointer to alive_
        // says whether self may still be used, and once it has expired only the console line is
        // written.
        auto tell = [line = line + "; playing on, changes kept in memory", alive = std::weak_ptr<bool>(alive_),
                     self = this] {
            if (!alive.expired() && self->endingQuietly()) return;  // the program ends: its caller says so
            consoleLog(line);
            if (!alive.expired()) NotificationCenter::defaultCenter().post(saveFailedNotification, self);
        };
        if (report == Report::Here)
            tell();
        else
            DispatchQueue::main().async(std::move(tell));
        return false;
    }
    std::lock_guard lock(mutex_);
    // E.g. a setObject during the disk write bumps generation_, so the store stays dirty for the
    // next write.
    if (generation_ == generation) dirty_ = false;
    return true;
}

void UserDefaults::boundUnknownKeys() {
    std::vector<std::pair<size_t, std::string>> unknown;
    std::string path;
    {
        ProgramKeys& program = programKeys();
        std::scoped_lock lock(mutex_, program.mutex);
        // Runs at most once per load, and only on a dirty store; resetToFile enables it again.
        if (unknownBounded_ || !dirty_) return;
        unknownBounded_ = true;  // no key becomes unknown later
        // A member of the file's values: indentation, the key, ": ", the value, ",\n".
        for (const auto& [key, value] : values_)
            if (!own_.contains(key) && !program.keys.contains(key))
                unknown.emplace_back(4 + writtenSize(Value(key), 0) + 2 + writtenSize(value, 2) + 2, key);
        path = path_;
    }
    // Sorted by size, then key. E.g. with the 4 MiB bound, unknown members of 1, 2 and 3 MiB keep
    // 1 and 2 (3 MiB in all) and drop the 3 MiB one.
    std::sort(unknown.begin(), unknown.end());
    size_t kept = 0, dropped = 0, droppedBytes = 0;
    // mutex_ was released while sorting, so keys set meanwhile are checked against own_ again.
    std::lock_guard lock(mutex_);
    for (const auto& [size, key] : unknown) {
        if (own_.contains(key)) continue;  // set meanwhile
        if (kept + size <= kUnknownKeysBytes) {
            kept += size;
        } else {
            values_.erase(key);
            ++dropped;
            droppedBytes += size;
        }
    }
    if (dropped == 0) return;
    // Bumped before write() takes its snapshot of generation_, so the write that follows still
    // clears dirty_.
    ++generation_;
    consoleLog("Preferences file " + path + ": left out " + std::to_string(dropped) +
               (dropped == 1 ? " unknown key (" : " unknown keys (") +
               std::to_string(droppedBytes) + " bytes) over the size bound");
}

Dictionary UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    Dictionary out;
    for (const auto& [k, v] : registered_) out[k] = v.deepCopy();
    // Stored values replace registered ones under the same key.
    for (const auto& [k, v] : values_) out[k] = v.deepCopy();
    return out;
}

bool UserDefaults::endingQuietly() const {
    std::lock_guard lock(mutex_);
    return ending_;
}

bool UserDefaults::isDirty() const {
    std::lock_guard lock(mutex_);
    return dirty_;
}

} // namespace fnd
