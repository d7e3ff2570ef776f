/*
 * Provides JSON reading for loaders that collect faults instead of stopping at the first. Problems
 * gathers messages for one file, and report sends them out as error events. Fields wraps one JSON
 * object; each typed read goes through raw, which marks the key as known, and returns nullopt when
 * the member is absent or has the wrong type, recording the wrong type as a fault. rejectUnknown
 * then reports every member that no read asked for, so it has to run after all reads of that
 * object.
 */
#include "Platform/SpriteKit/JsonFields.h"

#include <cmath>

#include "Platform/Foundation/EventLog.h"
#include "Platform/Foundation/Json.h"

namespace sk::detail {

void Problems::add(const std::string& where, const std::string& text) {
    // With file "a.json", where "root" and text "x" the message is "a.json: root: x"; an empty
    // where gives "a.json: x".
    messages_.push_back(file_ + ": " + (where.empty() ? text : where + ": " + text));
}

void Problems::report() const {
    for (const auto& message : messages_) fnd::EventLog::emit("error", {{"text", message}, {"file", file_}});
}

std::optional<Json> parseJson(const std::string& text, Problems& problems) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "parse error".
        auto at = what.find("] ");
        problems.add("", "not valid JSON (" + (at == std::string::npos ? what : what.substr(at + 2)) + ")");
        return std::nullopt;
    }
}

std::string describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a Boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

// A structured value counts as one level. With limit 1, [] passes but [[]] fails, because the
// inner array is checked with limit 0. Scalars never fail.
bool nestedDeeperThan(const Json& value, int limit) {
    if (!value.is_structured()) return false;
    if (limit <= 0) return true;
    for (const auto& item : value)
        if (nestedDeeperThan(item, limit - 1)) return true;
    return false;
}

const Json* Fields::raw(const char* key) {
    // The key is marked even when absent, so an optional field that is not present is not reported
    // later.
    known_.insert(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

std::nullopt_t Fields::wrongType(const char* key, const Json& value, const char* expected) {
    fail("field '" + std::string(key) + "' must be " + expected + ", not " + describe(value));
    return std::nullopt;
}

std::optional<double> Fields::number(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    if (!v->is_number()) return wrongType(key, *v, "a number");
    double d = v->get<double>();
    // A number that converts to a non-finite double is rejected.
    if (!std::isfinite(d)) return wrongType(key, *v, "a finite number");
    return d;
}

std::optional<double> Fields::nonNegative(const char* key) {
    auto d = number(key);
    if (d && *d < 0) {
        fail("field '" + std::string(key) + "' must not be negative");
        return std::nullopt;
    }
    return d;
}

// Only values JSON holds as integers pass, so 2.0 is rejected. Unsigned values above INT64_MAX are
// rejected instead of wrapping.
std::optional<int64_t> Fields::integer(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    if (v->is_number_integer() && !(v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)))
        return v->get<int64_t>();
    return wrongType(key, *v, "an integer");
}

std::optional<bool> Fields::boolean(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) return wrongType(key, *v, "true or false");
    return v->get<bool>();
}

std::optional<std::string> Fields::string(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) return wrongType(key, *v, "a string");
    return v->get<std::string>();
}

namespace {
std::optional<std::pair<double, double>> numberPair(const Json& v) {
    // Both entries must be finite numbers and there must be exactly two.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return std::nullopt;
    double a = v[0].get<double>(), b = v[1].get<double>();
    if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    return std::pair{a, b};
}
} // namespace

std::optional<Point> Fields::point(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    auto pair = numberPair(*v);
    if (!pair) return wrongType(key, *v, "[x, y] (two numbers)");
    return Point(pair->first, pair->second);
}

std::optional<Size> Fields::size(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    auto pair = numberPair(*v);
    if (!pair || pair->first < 0 || pair->second < 0)
        return wrongType(key, *v, "[width, height] (two numbers, not negative)");
    return Size(pair->first, pair->second);
}

std::optional<Point> Fields::scale(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    // A single finite number sets both axes, so 2 gives (2, 2). Anything else must be a pair.
    if (v->is_number()) {
        double s = v->get<double>();
        if (std::isfinite(s)) return Point(s, s);
    }
    auto pair = numberPair(*v);
    if (!pair) return wrongType(key, *v, "a number or [x, y]");
    return Point(pair->first, pair->second);
}

std::optional<Color> Fields::color(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    // Whether a string is accepted is left to Color::fromHex; any other type is a fault.
    if (v->is_string())
        if (auto c = Color::fromHex(v->get<std::string>())) return c;
    return wrongType(key, *v, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}

std::optional<std::vector<std::string>> Fields::strings(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    std::vector<std::string> out;
    if (v->is_array()) {
        for (const auto& item : *v) {
            // One non-string item fails the whole field, and the message describes the array.
            if (!item.is_string()) return wrongType(key, *v, "an array of strings");
            out.push_back(item.get<std::string>());
        }
        return out;
    }
    return wrongType(key, *v, "an array of strings");
}

std::optional<std::vector<double>> Fields::numbers(const char* key, size_t count) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    std::vector<double> out;
    if (v->is_array() && v->size() == count) {
        for (const auto& item : *v)
            if (item.is_number() && std::isfinite(item.get<double>())) out.push_back(item.get<double>());
        // A wrong length, or any non-number or non-finite item, leaves out short, so the field
        // fails.
        if (out.size() == count) return out;
    }
    return wrongType(key, *v, ("an array of " + std::to_string(count) + " numbers").c_str());
}

std::optional<std::vector<Point>> Fields::points(const char* key) {
    auto v = raw(key);
    if (!v) return std::nullopt;
    std::vector<Point> out;
    if (v->is_array()) {
        for (const auto& item : *v) {
            auto pair = numberPair(item);
            // Stopping at the first bad item leaves out shorter than the array, which the size
            // check turns into a fault.
            if (!pair) break;
            out.emplace_back(pair->first, pair->second);
        }
        if (out.size() == v->size()) return out;
    }
    return wrongType(key, *v, "an array of [x, y] points");
}

const Json* Fields::object(const char* key) {
    auto v = raw(key);
    // A member of the wrong type reads as absent after the fault is recorded.
    if (v && !v->is_object()) { wrongType(key, *v, "an object"); return nullptr; }
    return v;
}

const Json* Fields::array(const char* key) {
    auto v = raw(key);
    if (v && !v->is_array()) { wrongType(key, *v, "an array"); return nullptr; }
    return v;
}

std::optional<fnd::DictionaryRef> Fields::dictionary(const char* key) {
    auto v = object(key);
    if (!v) return std::nullopt;
    // Depth is checked before the value is converted.
    if (nestedDeeperThan(*v, kMaxDepth)) {
        fail("field '" + std::string(key) + "' is nested too deeply");
        return std::nullopt;
    }
    // The value is converted by serialising it and parsing it again with fnd::Json, so number
    // kinds follow that parser.
    auto value = fnd::Json::parse(v->dump());
    return value ? value->asDictionary() : nullptr;
}

void Fields::rejectUnknown() {
    // has() does not mark keys, so a member only tested with has() is still reported here.
    for (const auto& [key, value] : object_.items())
        if (!known_.count(key)) fail("unknown field '" + key + "'");
}

} // namespace sk::detail
