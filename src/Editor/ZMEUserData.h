#pragma once
#include <algorithm>
#include <functional>
#include <unordered_set>
#include <vector>

// The editor's saved list of level numbers, kept in the standard store under
// "kZMEUserDefaultJsonFileNames" as an ascending array of integers. Callers change levelFiles
// and then call saveLevelFiles. Level files and the list are independent: a file may exist
// without its number on the list, and a listed number may have no file.
class ZMEUserData {
public:
    static constexpr const char* kZMEUserDefaultJsonFileNames = "kZMEUserDefaultJsonFileNames";

    // The one instance, made on first use; making it reads the stored list.
    static ZMEUserData& shared();
    // Forgets the instance; the next shared() reads the store afresh (tests, a new store).
    static void resetShared();

    // Registers the integer 0 as the key's default, then takes the stored list when it is an
    // array of integers that fit an Int (else the list stays empty).
    ZMEUserData();
    ZMEUserData(const ZMEUserData&) = delete;
    ZMEUserData& operator=(const ZMEUserData&) = delete;

    std::vector<int> levelFiles;

    // Sorts the list ascending, stores it and writes the store at once.
    void saveLevelFiles();
    // Whether the list holds the number.
    bool contains(int level) const;
};

// The numbers in ascending order, repeats kept: O(n log n) comparisons and no more than the one
// list in memory, whatever the order (a stored list is outside input). Any ordered type serves.
template <class Number>
std::vector<Number> quickSortLevelNumbers(std::vector<Number> numbers) {
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The smallest positive number that is neither listed nor has a file, in one pass over the list
// (in any order) and one `hasFile` question for each number below the answer that is not
// listed. Any list of integers serves.
template <class Number>
int firstFreeLevelNumber(const std::vector<Number>& listed, const std::function<bool(int)>& hasFile) {
    std::unordered_set<int> taken;
    taken.reserve(listed.size());
    for (const Number& n : listed) taken.insert(int(n));
    for (int n = 1;; ++n)
        if (!taken.count(n) && !hasFile(n)) return n;
}
