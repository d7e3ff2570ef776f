/*
 * Produces broken variants of a JSON text. jsonMutations walks the parsed tree once to list a
 * pointer to every value. It then writes one replacement at one pointer per variant. truncations
 * cuts the raw text into prefixes instead.
 */
#include "JsonMutations.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace zmtest {

std::vector<std::string> jsonMutations(const std::string& text) {
    using nlohmann::json;
    const json original = json::parse(text);
    const json replacements[] = {nullptr, true, -1, 1e308, "x", json::array(), json::array({1, "a"}),
                                 json::object({{"type", "wait"}}), json::object({{"kind", "sprite"}})};
    std::vector<json::json_pointer> pointers;
    std::function<void(const json&, const json::json_pointer&)> walk = [&](const json& j, const json::json_pointer& p) {
        pointers.push_back(p);
        if (j.is_object())
            for (auto& [key, value] : j.items()) walk(value, p / key);
        if (j.is_array())
            for (size_t i = 0; i < j.size(); ++i) walk(j[i], p / i);
    };
    walk(original, json::json_pointer());
    std::vector<std::string> out;
    for (const auto& pointer : pointers)
        for (const auto& replacement : replacements) {
            // A fresh copy for each variant, so only one value differs; the root's empty pointer
            // replaces the whole document. {"a":[1]} gives 3 pointers, so 27 variants.
            json mangled = original;
            mangled[pointer] = replacement;
            out.push_back(mangled.dump());
        }
    return out;
}

std::vector<std::string> truncations(const std::string& text, size_t step) {
    std::vector<std::string> out;
    // A step of 0 counts as 1; the empty prefix is included but never the full text: "abcde" with
    // step 2 gives "", "ab", "abcd".
    for (size_t cut = 0; cut < text.size(); cut += step ? step : 1) out.push_back(text.substr(0, cut));
    return out;
}

} // namespace zmtest
