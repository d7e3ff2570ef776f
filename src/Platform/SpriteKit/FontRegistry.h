#pragma once
#include <mutex>
#include <string>

#include "Platform/Foundation/Value.h"

namespace sk {

// The font alias table, Fonts/fonts.json in the bundle:
//   { "fonts": { "<alias>": "<font file>", ... }, "fallback": "<font file>",
//     "bitmapFonts": { "<name>": { ... }, ... } }
// Font files are paths of Debian font packages. An unknown alias, or one whose file is
// absent, resolves to the fallback.
class FontRegistry {
public:
    static FontRegistry& shared();

    // The font file for an alias (the fallback when unknown); empty when nothing is usable.
    std::string fontPath(const std::string& alias) const;
    bool hasAlias(const std::string& alias) const;
    std::string fallbackPath() const;
    // One top-level section of the table (e.g. "bitmapFonts"); null when absent.
    fnd::Value section(const std::string& key) const;

    // Reads the table again from the bundle.
    void reload();

private:
    FontRegistry();
    mutable std::mutex mutex_;
    fnd::Value table_;
};

} // namespace sk
