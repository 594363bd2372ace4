// SPDX-License-Identifier: MIT
#include "tests/tempfolder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace velmora::test {

TempFolder::TempFolder()
{
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    std::mt19937_64 random(seed());
    // A name already taken makes create_directory return false and another is drawn; other errors
    // throw at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "velmora-test-%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFULL));
        // True means this call made the folder, so the destructor never deletes one that was there
        // before.
        if (std::filesystem::create_directory(base / name)) {
            path_ = (base / name).string();
            return;
        }
    }
    throw std::runtime_error("no fresh temporary folder");
}

TempFolder::~TempFolder()
{
    // With an error code remove_all reports failures there instead of throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here, for example when a parent folder is missing.
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

void TempFolder::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    Write(name, std::string(bytes.begin(), bytes.end()));
}

}  // namespace velmora::test
