/*
 * Implements Value's lenient readers, dictionary lookup, structural equality and deep copy over
 * its variant storage. The number readers convert among bool, int64 and double, while asArray and
 * asDictionary return the shared container itself, so a caller that must not alias stored data
 * uses deepCopy.
 */
#include "Platform/Foundation/Value.h"

namespace fnd {

std::optional<int64_t> Value::asInt() const {
    if (auto i = std::get_if<int64_t>(&storage_)) return *i;
    if (auto d = std::get_if<double>(&storage_)) return int64_t(*d);
    if (auto b = std::get_if<bool>(&storage_)) return *b ? 1 : 0;
    return std::nullopt;
}

std::optional<double> Value::asDouble() const {
    if (auto d = std::get_if<double>(&storage_)) return *d;
    if (auto i = std::get_if<int64_t>(&storage_)) return double(*i);
    if (auto b = std::get_if<bool>(&storage_)) return *b ? 1.0 : 0.0;
    return std::nullopt;
}

std::optional<bool> Value::asBool() const {
    if (auto b = std::get_if<bool>(&storage_)) return *b;
    if (auto i = std::get_if<int64_t>(&storage_)) return *i != 0;
    if (auto d = std::get_if<double>(&storage_)) return *d != 0;
    return std::nullopt;
}

ArrayRef Value::asArray() const {
    if (auto a = std::get_if<ArrayRef>(&storage_)) return *a;
    return nullptr;
}

DictionaryRef Value::asDictionary() const {
    if (auto d = std::get_if<DictionaryRef>(&storage_)) return *d;
    return nullptr;
}

const Value& Value::operator[](const std::string& key) const {
    // A missing key returns one static null, so the reference stays valid and chained lookups such
    // as v["a"]["b"] give null.
    static const Value none;
    auto d = std::get_if<DictionaryRef>(&storage_);
    if (!d || !*d) return none;
    auto it = (*d)->find(key);
    return it == (*d)->end() ? none : it->second;
}

bool Value::operator==(const Value& other) const {
    // Values of different alternatives are never equal, so the integer 1 and the double 1.0
    // differ.
    if (storage_.index() != other.storage_.index()) return false;
    if (auto a = std::get_if<ArrayRef>(&storage_)) {
        auto b = std::get<ArrayRef>(other.storage_);
        // A null container reference equals only another null reference.
        if (!*a || !b) return *a == b;
        return **a == *b;
    }
    if (auto a = std::get_if<DictionaryRef>(&storage_)) {
        auto b = std::get<DictionaryRef>(other.storage_);
        if (!*a || !b) return *a == b;
        return **a == *b;
    }
    return storage_ == other.storage_;
}

Value Value::deepCopy() const {
    if (auto a = std::get_if<ArrayRef>(&storage_)) {
        Array copy;
        if (*a)
            for (auto& v : **a) copy.push_back(v.deepCopy());
        return Value(std::move(copy));
    }
    if (auto d = std::get_if<DictionaryRef>(&storage_)) {
        Dictionary copy;
        if (*d)
            for (auto& [k, v] : **d) copy.emplace(k, v.deepCopy());
        return Value(std::move(copy));
    }
    // Scalars and strings have no shared parts, so a plain copy is already deep.
    return *this;
}

} // namespace fnd
