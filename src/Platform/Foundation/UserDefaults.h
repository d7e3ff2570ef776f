#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/Value.h"

namespace fnd {

// The persistent key-value store. Values are kept in memory and written as one JSON file at
// every synchronize() (temporary file, flush, fsync, rename), so the file always holds either
// the previous or the new state. While a frame is open (FrameScope), synchronize() only asks
// for the write, and the end of the frame hands each store that asked to the store's writer
// thread, so a frame never waits on the disk. A store has at most one write in flight; frames
// that end while it runs or waits are written once more, with the values as they are when that
// write starts. Registered defaults answer reads of keys that were never set and are never
// written. Every method is thread-safe.
//
// Keys the program declared at start-up, and keys this process registered, set or removed, are
// its own and always kept. The others, read from the file and never touched (another
// version's, or junk), are kept at a write only up to kUnknownKeysBytes of the file's text in
// all (as written: escapes and indentation counted), the smallest first; the rest are left out
// with one console line, so that a write takes a bounded time however large the file was.
//
// Reading rules of the typed getters (stored value first, then the registered default):
//   integerForKey: integer as is; fraction truncated toward zero (clamped to the 64-bit range);
//                  Bool 0/1; text its leading integer ("12abc" 12, "abc" 0); anything else 0.
//   doubleForKey:  number as is; Bool 0/1; text its leading number; anything else 0.
//   boolForKey:    number non-zero; text starting with y/Y/t/T or a non-zero integer; else false.
//   stringForKey:  text as is; numbers as decimal text; anything else nullopt.
//   arrayForKey / dictionaryForKey: only a value of that type, else nullptr.
// Values go in and come out as deep copies: changing a returned array changes nothing stored.
class UserDefaults {
public:
    static constexpr size_t kUnknownKeysBytes = 4 * 1024 * 1024;
    // A store file larger than this is not read (it is moved aside as unreadable): far more
    // than a write makes, the program's keys and kUnknownKeysBytes of others.
    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;

    // The store of the program: <data folder>/Preferences.json, loaded at first use.
    static UserDefaults& standard();

    // Posted (object: the store) at the first failed write of a store's file, after one console
    // line; the values stay in memory and the program goes on. A failure of a write on the
    // writer thread is reported on the main queue (line and notification at its next drain);
    // one of synchronize() outside a frame on the calling thread, before it returns.
    static constexpr const char* saveFailedNotification = "UserDefaultsSaveFailedNotification";

    // A store backed by the given file, loaded now; temporary files left by writes of a killed
    // process are removed first. An unreadable or foreign file is renamed aside to
    // "<file>.corrupt-<UTC timestamp>" (with "-2", "-3"... when that name is taken) with one
    // console line (which says so when the move failed); something other than a regular file (a folder, a FIFO) is left alone with
    // one console line. Either way the store starts empty.
    explicit UserDefaults(std::string path);
    // Waits for the write handed to the writer thread, then writes what is still dirty, so
    // nothing set before the store goes (at exit, for the standard one) is lost.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Waits for the write handed to the writer thread, then drops every value and registration
    // and loads the given file (start-up when the data folder is chosen; tests with a fresh
    // folder).
    void resetToFile(std::string path);
    const std::string& path() const { return path_; }

    // Merges into the registration domain (later registrations of a key replace earlier ones).
    void registerDefaults(const Dictionary& defaults);
    // Declares keys of the program, for every store of the process: they are its own whether or
    // not a session touches them (a list kept only by a screen this session never opens). The
    // program declares every key it owns at start-up, before the first write.
    static void declareProgramKeys(const std::vector<std::string>& keys);

    // Stored value, else registered default, else null.
    Value objectForKey(const std::string& key) const;
    // Only the stored value (null when never set or removed).
    Value storedObjectForKey(const std::string& key) const;

    int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    ArrayRef arrayForKey(const std::string& key) const;
    DictionaryRef dictionaryForKey(const std::string& key) const;

    // Stores integerForKey(key) + 1, staying at the largest integer once there; returns it.
    int64_t incrementInteger(const std::string& key);

    void setBool(bool value, const std::string& key);
    void setInteger(int64_t value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    // Any value; null removes the key.
    void setObject(const Value& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Writes the file when something changed since the last write. False when writing failed
    // (the values stay in memory and stay dirty; the first failure is reported, see
    // saveFailedNotification). Outside a frame it first waits for a write running on the
    // writer thread, then writes what is still dirty, on the calling thread. While a frame is
    // open the write waits for the frame's end and this returns true; a failed write there
    // leaves the values dirty for the next synchronize().
    bool synchronize();

    // The program is ending: from now on the store reports no failure itself (neither one queued
    // earlier nor the destructor's), since "playing on" would not be true any more; the program
    // reports what writeAtExit gives.
    void beginEnding();
    // The program's last write (writeAtExit again for what later steps of the ending changed):
    // begins the ending, waits for the writer thread, then writes what is still dirty on the
    // calling thread, frame or no frame. Nullopt once everything is on disk; else the failure
    // ("Cannot save preferences to <file> (<reason>)") for the caller to report.
    std::optional<std::string> writeAtExit();

    // Returns once no write is waiting for or running on the writer thread (before a data
    // folder is removed; tests that read the file after a frame).
    void waitForPendingWrite();

    // Where the end of a frame writes: on each store's writer thread (the default), or in line
    // on the main thread (a scripted headless run, whose output must not depend on how fast
    // the disk is). Takes effect at the next frame's end.
    static void setFrameWritesInBackground(bool background);

    // Called on the writing thread just before each write reaches the disk, with the file's
    // path (tests hold a write there); null for none.
    static void setBeforeWriteHook(std::function<void(const std::string& path)> hook);

    // One frame of the program (the view's step): the stores' writes wait for its end, so a
    // frame writes each store at most once. Scopes nest; the outermost one hands the writes
    // on. Main thread.
    class FrameScope {
    public:
        FrameScope();
        ~FrameScope();
        FrameScope(const FrameScope&) = delete;
        FrameScope& operator=(const FrameScope&) = delete;
    };

    // Stored values merged over the registered defaults (a deep copy).
    Dictionary dictionaryRepresentation() const;
    bool isDirty() const;

private:
    enum class Report { Here, OnMainQueue };
    // `failure`, when given, receives the reason of a failed write.
    bool write(Report report, std::string* failure = nullptr);
    void boundUnknownKeys();
    bool endingQuietly() const;
    void loadLocked();
    void handToWriter();
    void writerLoop();

    mutable std::mutex mutex_;
    std::mutex writeMutex_;  // orders concurrent synchronize() calls
    std::string path_;
    Dictionary values_;
    Dictionary registered_;
    bool dirty_ = false;
    bool failureReported_ = false;
    bool ending_ = false;  // the program ends: failures are writeAtExit's caller's to report
    std::set<std::string> own_;    // keys registered, set or removed by this process
    bool unknownBounded_ = false;  // the keys not its own were fitted into their bound
    uint64_t generation_ = 0;  // bumped by every change
    bool waiting_ = false;     // asked for a write at the end of the open frame (guarded by the frame lock)

    // The writer thread, started at the first write handed to it; guarded by writerMutex_.
    std::mutex writerMutex_;
    std::condition_variable wake_;  // a write queued, or stopping
    std::condition_variable idle_;  // a write finished
    bool queued_ = false;
    bool running_ = false;
    bool stopping_ = false;
    std::thread writer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // queued failure reports check it
};

} // namespace fnd
