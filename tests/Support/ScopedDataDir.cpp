#include "Support/ScopedDataDir.h"

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/UserDefaults.h"

namespace zmtest {

ScopedDataDir::ScopedDataDir() {
    previousStorePath_ = fnd::UserDefaults::standard().path();
    fnd::Files::setDataDirectory(dir_.path());
    fnd::UserDefaults::standard().resetToFile(preferencesPath());
}

ScopedDataDir::~ScopedDataDir() {
    // resetToFile waits for the store's pending write, so nothing lands in the folder once it is gone.
    fnd::Files::setDataDirectory("");
    fnd::UserDefaults::standard().resetToFile(previousStorePath_);
}

} // namespace zmtest
