#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace fnd {

class Value;
using Array = std::vector<Value>;
using Dictionary = std::map<std::string, Value>;
using ArrayRef = std::shared_ptr<Array>;
using DictionaryRef = std::shared_ptr<Dictionary>;

// A property-list value. Integers and fractions stay apart; arrays and dictionaries are
// held by reference, so copies of a Value share them ("the same object").
class Value {
public:
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, ArrayRef, DictionaryRef>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : storage_(v) {}
    Value(int v) : storage_(int64_t(v)) {}
    Value(long v) : storage_(int64_t(v)) {}
    Value(long long v) : storage_(int64_t(v)) {}
    Value(unsigned v) : storage_(int64_t(v)) {}
    Value(double v) : storage_(v) {}
    Value(const char* v) : storage_(std::string(v)) {}
    Value(std::string v) : storage_(std::move(v)) {}
    Value(Array v) : storage_(std::make_shared<Array>(std::move(v))) {}
    Value(Dictionary v) : storage_(std::make_shared<Dictionary>(std::move(v))) {}
    Value(ArrayRef v) : storage_(std::move(v)) {}
    Value(DictionaryRef v) : storage_(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    bool isBool() const { return std::holds_alternative<bool>(storage_); }
    bool isInteger() const { return std::holds_alternative<int64_t>(storage_); }
    bool isDouble() const { return std::holds_alternative<double>(storage_); }
    bool isNumber() const { return isInteger() || isDouble() || isBool(); }
    bool isString() const { return std::holds_alternative<std::string>(storage_); }
    bool isArray() const { return std::holds_alternative<ArrayRef>(storage_); }
    bool isDictionary() const { return std::holds_alternative<DictionaryRef>(storage_); }

    // Lenient readers: numbers convert between each other (doubles truncate), bools read 0/1.
    std::optional<int64_t> asInt() const;
    std::optional<double> asDouble() const;
    std::optional<bool> asBool() const;
    const std::string* asString() const { return std::get_if<std::string>(&storage_); }
    ArrayRef asArray() const;
    DictionaryRef asDictionary() const;

    int64_t intOr(int64_t fallback) const { return asInt().value_or(fallback); }
    double doubleOr(double fallback) const { return asDouble().value_or(fallback); }
    bool boolOr(bool fallback) const { return asBool().value_or(fallback); }
    std::string stringOr(std::string fallback) const { auto s = asString(); return s ? *s : fallback; }

    // Dictionary member, or null when absent or not a dictionary.
    const Value& operator[](const std::string& key) const;

    // Structural equality (arrays and dictionaries compared by contents).
    bool operator==(const Value& other) const;

    const Storage& storage() const { return storage_; }

    // Deep copy: new arrays and dictionaries all the way down.
    Value deepCopy() const;

private:
    Storage storage_;
};

} // namespace fnd
