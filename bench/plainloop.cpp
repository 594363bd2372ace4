// SPDX-License-Identifier: MIT
// The yardstick for velmora-cli batch: a plain loop writing COUNT ready BMP files of 117654 bytes
// into FOLDER the same way the batch does (a new temporary file, then a rename that never replaces
// an existing file), flushing the file system once at the end.
//
// Usage: velmora-bench-plainloop FOLDER COUNT
// Prints the number of files, the seconds taken and the files per second.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/barcode/drawing.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "system/filesaver.h"

namespace {

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteOne(const std::string& folder, int index, const std::vector<std::uint8_t>& bytes)
{
    const std::string temporary = folder + "/.loop-" + std::to_string(index) + ".tmp";
    const std::string final_name = folder + "/" + std::to_string(index) + ".bmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, bytes);
    return (::close(fd) == 0) && written &&
           ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final_name.c_str(),
                       RENAME_NOREPLACE) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Usage : velmora-bench-plainloop DOSSIER NOMBRE\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const std::vector<std::uint8_t> bytes =
        velmora::EncodeBmp(velmora::DrawPicture(velmora::CodeNumbers(1, 2, 3)));

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        if (!WriteOne(folder, i, bytes)) {
            std::perror(folder.c_str());
            return 1;
        }
    }
    if (!velmora::FlushFileSystemOf(folder))
        return 1;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d fichiers en %.3f s : %.0f fichiers/s\n", count, seconds, count / seconds);
    return 0;
}
