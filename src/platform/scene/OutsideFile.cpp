/*
 * Reads a whole regular file into a string, up to the caller's limit. Read checks kind and size by
 * path, checks them again on the opened descriptor, and then counts the bytes it receives, since a
 * reported size may be zero or out of date. Refusals are thrown as DocumentErrors carrying the
 * path.
 */
#include "platform/scene/OutsideFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/scene/DocumentError.h"

namespace eng {
namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
    throw DocumentError(path, "file", what);
}

[[noreturn]] void TooLong(const std::string& path, unsigned long long size, std::size_t limit) {
    throw DocumentError(
        path, "size",
        std::to_string(size) + " bytes is longer than the limit of " + std::to_string(limit));
}

void CheckKindAndSize(const std::string& path, const struct stat& info, std::size_t maxBytes) {
    const std::string other = OutsideFile::KindOfOther(info.st_mode);
    if (!other.empty())
        Refuse(path, "is " + other + ", not a regular file");
    // A reported size of 0 passes here and is left to the count in Read.
    if (info.st_size > 0 && static_cast<unsigned long long>(info.st_size) > maxBytes)
        TooLong(path, static_cast<unsigned long long>(info.st_size), maxBytes);
}

// Closes the descriptor when the read ends, thrown or not.
struct Descriptor {
    int fd;
    ~Descriptor() {
        // A failed open leaves -1, which must not be closed.
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

std::string OutsideFile::KindOfOther(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return {};
        case S_IFDIR:
            return "a directory";
        case S_IFIFO:
            return "a FIFO (named pipe)";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFSOCK:
            return "a socket";
        default:
            return "not a regular file";
    }
}

std::string OutsideFile::Read(const std::string& path, std::size_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        Refuse(path, std::string("cannot be opened: ") + std::strerror(errno));
    CheckKindAndSize(path, info, maxBytes);

    // O_NONBLOCK keeps the open from waiting for a writer if the path has become a FIFO, and
    // O_NOCTTY keeps a terminal from becoming the controlling one.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        Refuse(path, std::string("cannot be opened: ") + std::strerror(errno));
    // The path may name something else by now.
    if (::fstat(file.fd, &info) != 0)
        Refuse(path, std::string("cannot be read: ") + std::strerror(errno));
    CheckKindAndSize(path, info, maxBytes);

    // Files whose size says nothing (those of /proc) are read up to one byte past the limit.
    std::string text;
    text.resize(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 4096);
    std::size_t got = 0;
    for (;;) {
        // A full buffer must grow before reading, since a read of zero bytes would look like the
        // end. With a limit of 5000, 4096 grows to 5001; filling that proves the file too long.
        if (got == text.size()) {
            if (text.size() > maxBytes)
                TooLong(path, text.size(), maxBytes);
            text.resize(std::min(maxBytes + 1, text.size() * 2));
        }
        const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            Refuse(path, std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // Still needed when the limit is below the first 4096-byte buffer: with a limit of 100, 200
    // bytes can arrive without the buffer filling.
    if (got > maxBytes)
        TooLong(path, got, maxBytes);
    text.resize(got);
    return text;
}

}  // namespace eng
