/*
 * Collects every registered image in one shared store, which add() and the Registrar constructors
 * fill during static initialisation. Group functions are only queued at that point. all() runs and
 * empties that queue, then sorts the images by name, and it repeats the sort only after new adds.
 * A duplicate name ends the process with exit code 2.
 */
#include "Registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace art {

namespace {

struct Store {
    std::vector<Art> arts;
    std::vector<void (*)()> groups;
    bool sorted = false;
};

Store& store() {
    // The function-local static is built on first use, so registrars in any translation unit can
    // run first.
    static Store s;
    return s;
}

} // namespace

void add(std::string name, double width, double height, DrawFn draw) {
    store().arts.push_back({std::move(name), width, height, std::move(draw)});
    store().sorted = false;
}

const std::vector<Art>& all() {
    Store& s = store();
    // Groups run here, after static initialisation, so they may use any static data.
    std::vector<void (*)()> groups;
    // Swapping the queue out empties it, so a later all() call never reruns a group.
    groups.swap(s.groups);
    for (auto g : groups)
        g();
    if (!s.sorted) {
        std::sort(s.arts.begin(), s.arts.end(), [](const Art& a, const Art& b) { return a.name < b.name; });
        // After sorting, equal names sit next to each other, so checking neighbours finds every
        // duplicate.
        for (size_t i = 1; i < s.arts.size(); ++i) {
            if (s.arts[i].name == s.arts[i - 1].name) {
                std::fprintf(stderr, "artgen: image registered twice: %s\n", s.arts[i].name.c_str());
                std::exit(2);
            }
        }
        s.sorted = true;
    }
    return s.arts;
}

Registrar::Registrar(const char* name, double width, double height, void (*draw)(Canvas&)) {
    add(name, width, height, draw);
}

Registrar::Registrar(void (*group)()) { store().groups.push_back(group); }

} // namespace art
