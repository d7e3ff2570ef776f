#pragma once
// Internal to the scene-file and action-file loaders (never included by a public header):
// typed reads of JSON fields that collect faults instead of throwing.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Core/Color.h"
#include "Platform/Core/Geometry.h"
#include "Platform/Foundation/Value.h"

namespace sk::detail {

using Json = nlohmann::json;

// Deepest nesting the loaders follow (nodes, actions, user data); deeper input is a fault.
constexpr int kMaxDepth = 64;

// Faults found in one file, each reported as an "error" event: "<file>: <where>: <text>".
class Problems {
public:
    explicit Problems(std::string file) : file_(std::move(file)) {}
    void add(const std::string& where, const std::string& text);
    bool empty() const { return messages_.empty(); }
    const std::vector<std::string>& messages() const { return messages_; }
    const std::string& file() const { return file_; }
    void report() const;

private:
    std::string file_;
    std::vector<std::string> messages_;
};

// Parses JSON text; a syntax fault is added to problems (with its place) and gives nullopt.
std::optional<Json> parseJson(const std::string& text, Problems& problems);

// "a string", "an array", ... for messages.
std::string describe(const Json& value);

// Whether arrays and objects nest more than `limit` levels below this value.
bool nestedDeeperThan(const Json& value, int limit);

// Typed access to the members of one JSON object. Every read marks the key as known; a
// present member of the wrong type is a fault and reads as absent.
class Fields {
public:
    Fields(const Json& object, Problems& problems, std::string where)
        : object_(object), problems_(problems), where_(std::move(where)) {}

    const std::string& where() const { return where_; }
    bool has(const char* key) const { return object_.contains(key); }
    void fail(const std::string& text) { problems_.add(where_, text); }

    // The member itself (null when absent), marked as known.
    const Json* raw(const char* key);
    std::optional<double> number(const char* key);  // finite
    std::optional<double> nonNegative(const char* key);
    std::optional<int64_t> integer(const char* key);
    std::optional<bool> boolean(const char* key);
    std::optional<std::string> string(const char* key);
    std::optional<Point> point(const char* key);  // [x, y]
    std::optional<Size> size(const char* key);    // [width, height], not negative
    std::optional<Point> scale(const char* key);  // a number or [x, y]
    std::optional<Color> color(const char* key);  // "#RRGGBB", "#RRGGBBAA", "#RGB"
    std::optional<std::vector<std::string>> strings(const char* key);
    std::optional<std::vector<double>> numbers(const char* key, size_t count);  // exactly `count`
    std::optional<std::vector<Point>> points(const char* key);                  // [[x, y], ...]
    const Json* object(const char* key);
    const Json* array(const char* key);
    // An object as user data: integers stay integers, fractions doubles.
    std::optional<fnd::DictionaryRef> dictionary(const char* key);

    template <class E>
    std::optional<E> choice(const char* key, std::initializer_list<std::pair<const char*, E>> options) {
        auto text = string(key);
        if (!text) return std::nullopt;
        std::string known;
        for (auto& [name, value] : options) {
            if (*text == name) return value;
            known += known.empty() ? name : std::string(", ") + name;
        }
        fail("field '" + std::string(key) + "' is '" + *text + "', expected one of: " + known);
        return std::nullopt;
    }

    // Reports every member that no read asked for.
    void rejectUnknown();

private:
    std::nullopt_t wrongType(const char* key, const Json& value, const char* expected);
    const Json& object_;
    Problems& problems_;
    std::string where_;
    std::set<std::string> known_;
};

} // namespace sk::detail
