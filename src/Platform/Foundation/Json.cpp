/*
 * Converts between nlohmann::json and Value in both directions. parse first rejects text nested
 * beyond kMaxDepth and then parses. An optional shaping step can trim the parsed tree before it is
 * converted. write dumps with invalid UTF-8 replaced rather than thrown on, and the file helpers
 * wrap this around Files.
 */
#include "Platform/Foundation/Json.h"

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Files.h"

namespace fnd {

namespace {

using nlohmann::json;

Value fromJson(const json& j) {
    switch (j.type()) {
    case json::value_t::boolean: return Value(j.get<bool>());
    case json::value_t::number_integer: return Value(int64_t(j.get<int64_t>()));
    // Unsigned values up to INT64_MAX stay integers. Larger ones, such as 2^63, become doubles and
    // lose exactness above 2^53.
    case json::value_t::number_unsigned: {
        uint64_t u = j.get<uint64_t>();
        if (u <= uint64_t(std::numeric_limits<int64_t>::max())) return Value(int64_t(u));
        return Value(double(u));
    }
    case json::value_t::number_float: return Value(j.get<double>());
    case json::value_t::string: return Value(j.get<std::string>());
    case json::value_t::array: {
        Array out;
        out.reserve(j.size());
        for (const auto& e : j) out.push_back(fromJson(e));
        return Value(std::move(out));
    }
    case json::value_t::object: {
        Dictionary out;
        for (auto it = j.begin(); it != j.end(); ++it) out.emplace(it.key(), fromJson(it.value()));
        return Value(std::move(out));
    }
    // Null and any other JSON type become an empty Value.
    default: return Value();
    }
}

json toJson(const Value& v) {
    struct Visitor {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(bool b) const { return b; }
        json operator()(int64_t i) const { return i; }
        json operator()(double d) const {
            // JSON has no NaN or Infinity, so these are written as null and read back as an empty
            // Value.
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        json operator()(const std::string& s) const { return s; }
        json operator()(const ArrayRef& a) const {
            json out = json::array();
            // A null array or dictionary reference is written as an empty array or object.
            if (a)
                for (const auto& e : *a) out.push_back(toJson(e));
            return out;
        }
        json operator()(const DictionaryRef& d) const {
            json out = json::object();
            if (d)
                for (const auto& [k, e] : *d) out[k] = toJson(e);
            return out;
        }
    };
    return std::visit(Visitor{}, v.storage());
}

// Nesting deeper than kMaxDepth is refused before parsing, whose conversion recurses.
bool nestsDeeperThan(std::string_view text, int limit) {
    // The text is scanned once, counting brackets only outside strings. The escaped flag keeps \"
    // from ending a string. The text is not validated here: with a limit of 256, the 257th
    // consecutive '[' returns true even if the text would fail to parse anyway.
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

namespace {

// The parsed text, handed to `shape` before it becomes a Value.
std::optional<Value> parseShaped(std::string_view text, std::string* error, const std::function<void(json&)>& shape) {
    if (nestsDeeperThan(text, Json::kMaxDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(Json::kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        json parsed = json::parse(text);
        // Shaping runs on the json tree, so dropped elements are never converted.
        if (shape) shape(parsed);
        return fromJson(parsed);
    } catch (const json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

} // namespace

std::optional<Value> Json::parse(std::string_view text, std::string* error) { return parseShaped(text, error, nullptr); }

std::optional<Value> Json::parse(std::string_view text, std::string* error, MemberCap& cap) {
    return parseShaped(text, error, [&cap](json& parsed) {
        // When the top level is not an object, or the key is missing or not an array, the text is
        // left as it is and `dropped` is untouched.
        if (!parsed.is_object()) return;
        auto member = parsed.find(cap.key);
        if (member == parsed.end() || !member->is_array()) return;
        json kept = json::array();
        size_t objects = 0;
        for (json& element : *member) {
            // Only objects count toward the cap. With maxObjects 2, [{},{},1,{}] keeps {},{},1 and
            // adds 1 to `dropped`. `dropped` is added to, not reset, so a reused cap accumulates.
            if (element.is_object() && ++objects > cap.maxObjects) {
                ++cap.dropped;
                continue;
            }
            kept.push_back(std::move(element));
        }
        *member = std::move(kept);
    });
}

std::string Json::write(const Value& value, bool pretty) {
    // Passing false for ensure_ascii leaves non-ASCII text unescaped. The replace handler
    // substitutes U+FFFD for invalid UTF-8 instead of throwing.
    return toJson(value).dump(pretty ? 2 : -1, ' ', false, json::error_handler_t::replace);
}

std::optional<Value> Json::readFile(const std::string& path, std::string* error, size_t maxBytes) {
    // The reason given by Files is discarded; the error only names the path.
    auto text = Files::readText(path, nullptr, maxBytes);
    if (!text) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    return parse(*text, error);
}

bool Json::writeFile(const std::string& path, const Value& value, std::string* error, const Files::Kind& ownKind) {
    return Files::writeTextAtomically(path, write(value, true) + "\n", error, ownKind);
}

} // namespace fnd
