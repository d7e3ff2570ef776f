#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Files.h"
#include "Platform/Foundation/Value.h"

namespace fnd {

// JSON text <-> Value. Numbers written without a fraction or exponent read as integers, all
// others as fractions; fractions are always written with a fraction part ("1.0"), so a value
// survives a round trip with its kind. Integers beyond the 64-bit range read as fractions.
// Non-finite fractions are written as null.
class Json {
public:
    // nullopt (and a message in *error) for text that is not one JSON value.
    // Deepest nesting of arrays and objects that parse accepts.
    static constexpr int kMaxDepth = 256;
    static std::optional<Value> parse(std::string_view text, std::string* error = nullptr);
    // A bound on one array member of the top-level object: past `maxObjects` objects, its later
    // objects are dropped (counted in `dropped`) before the text becomes a Value. Its other
    // elements are kept.
    struct MemberCap {
        std::string key;
        size_t maxObjects = 0;
        size_t dropped = 0;
    };
    static std::optional<Value> parse(std::string_view text, std::string* error, MemberCap& cap);
    // Pretty: two-space indent, one member per line, keys sorted. Compact: no whitespace.
    static std::string write(const Value& value, bool pretty = true);

    // The parsed file; none when it holds more than `maxBytes` (never read) or cannot be read.
    static std::optional<Value> readFile(const std::string& path, std::string* error = nullptr,
                                         size_t maxBytes = std::numeric_limits<size_t>::max());
    // Pretty text and a final newline, written atomically as Files::writeTextAtomically writes
    // (`error` and `ownKind` as there).
    static bool writeFile(const std::string& path, const Value& value, std::string* error = nullptr,
                          const Files::Kind& ownKind = {});
};

} // namespace fnd
