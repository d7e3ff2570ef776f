#pragma once
#include <string>

#include "Support/TempDir.h"

namespace zmtest {

// Points the program's data folder at a fresh temporary folder and the standard store at a new
// empty file in it, for the object's lifetime; afterwards both return to what they were, and
// values the test left unsynchronised are dropped.
class ScopedDataDir {
public:
    ScopedDataDir();
    ~ScopedDataDir();
    ScopedDataDir(const ScopedDataDir&) = delete;
    ScopedDataDir& operator=(const ScopedDataDir&) = delete;

    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    std::string preferencesPath() const { return dir_.file("Preferences.json"); }

private:
    TempDir dir_;
    std::string previousStorePath_;
};

} // namespace zmtest
