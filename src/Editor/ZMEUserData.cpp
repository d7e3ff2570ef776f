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
        if (!element.isInteger()) return;
        int64_t n = *element.asInt();
        if (n < INT_MIN || n > INT_MAX) return;
        numbers.push_back(int(n));
    }
    levelFiles = std::move(numbers);
}

void ZMEUserData::saveLevelFiles() {
    levelFiles = quickSortLevelNumbers(levelFiles);
    fnd::Array array;
    for (int n : levelFiles) array.emplace_back(n);
    auto& store = fnd::UserDefaults::standard();
    store.setObject(fnd::Value(std::move(array)), kZMEUserDefaultJsonFileNames);
    store.synchronize();
}

bool ZMEUserData::contains(int level) const {
    return std::find(levelFiles.begin(), levelFiles.end(), level) != levelFiles.end();
}

std::vector<int> quickSortLevelNumbers(const std::vector<int>& numbers) {
    if (numbers.size() < 2) return numbers;
    const int pivot = numbers[numbers.size() / 2];
    std::vector<int> less, equal, greater;
    for (int n : numbers) (n < pivot ? less : n == pivot ? equal : greater).push_back(n);
    std::vector<int> sorted = quickSortLevelNumbers(less);
    sorted.insert(sorted.end(), equal.begin(), equal.end());
    auto tail = quickSortLevelNumbers(greater);
    sorted.insert(sorted.end(), tail.begin(), tail.end());
    return sorted;
}
