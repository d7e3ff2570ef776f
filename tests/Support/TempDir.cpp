/*
 * Makes a uniquely named folder with mkdtemp, which fills in the pattern's X's in place; the
 * destructor deletes it recursively and ignores errors.
 */
#include "Support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace zmtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zmtest-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

} // namespace zmtest
