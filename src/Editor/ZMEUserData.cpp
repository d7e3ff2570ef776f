/*
 * Keeps the editor's list of level numbers in the standard user-defaults store. One shared
 * instance reads the list when it is made, callers edit levelFiles directly, and saveLevelFiles
 * sorts the list and writes it back.
 */
#include "Editor/ZMEUserData.h"

#include <algorithm>
#include <climits>

#include "Platform/Foundation/SharedSlot.h"
#include "Platform/Foundation/UserDefaults.h"

ZMEUserData& ZMEUserData::shared() { return fnd::SharedSlot<ZMEUserData>::instance(); }

void ZMEUserData::resetShared() { fnd::SharedSlot<ZMEUserData>::reset(); }

ZMEUserData::ZMEUserData() {
    auto& store = fnd::UserDefaults::standard();
    store.registerDefaults({{kZMEUserDefaultJsonFileNames, 0}});
    auto array = store.arrayForKey(kZMEUserDefaultJsonFileNames);
    if (!array) return;
    std::vector<int> numbers;
    for (const auto& element : *array) {
        // Returning before the move below leaves levelFiles empty rather than partly filled
        // whenever any element is not an integer or does not fit an int.
        if (!element.isInteger()) return;
        int64_t n = *element.asInt();
        if (n < INT_MIN || n > INT_MAX) return;
        numbers.push_back(int(n));
    }
    levelFiles = std::move(numbers);
}

void ZMEUserData::saveLevelFiles() {
    // Sorting happens here, so the stored array is always ascending, with any repeats kept.
    levelFiles = quickSortLevelNumbers(std::move(levelFiles));
    fnd::Array array;
    for (int n : levelFiles) array.emplace_back(n);
    auto& store = fnd::UserDefaults::standard();
    store.setObject(fnd::Value(std::move(array)), kZMEUserDefaultJsonFileNames);
    store.synchronize();
}

bool ZMEUserData::contains(int level) const {
    // A linear search, so it stays correct even when levelFiles was edited and not yet saved, and
    // so is unsorted.
    return std::find(levelFiles.begin(), levelFiles.end(), level) != levelFiles.end();
}
