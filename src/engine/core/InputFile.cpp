/*
 * Checks what a path leads to before reading a byte of it. The path is opened first and fstat asks
 * the open descriptor, so the file that was checked is the file that is read. A regular file over
 * the bound is refused by its size; what passes is still counted while it is read, since a file
 * can grow and a pipe tells no size.
 */
#include "engine/core/InputFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "not a regular file";
}

// Whether `st` is the file that standard input reads.
bool IsStandardInput(const struct stat& st) {
    // Device and inode together identify a file, whatever name led to it. With standard input
    // closed, fstat fails and nothing matches.
    struct stat in {};
    return ::fstat(STDIN_FILENO, &in) == 0 && in.st_dev == st.st_dev && in.st_ino == st.st_ino;
}

} // namespace

// Takes a larger unit only when it divides the size exactly, so no limit is shown rounded: 65536
// gives "64 KiB", 1536 gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

// Only a true return makes `text` usable: refusals before the reading leave it as it was, and a
// read error leaves the part that had arrived.
bool ReadInputFile(const std::filesystem::path& file, std::string_view what, std::size_t maxBytes,
                   std::string& text, std::string& error) {
    const std::string name = std::string(what) + " " + file.string();
    const bool standardInput = file == "-";
    // Not blocking: opening a named pipe with no writer would wait for one.
    const int fd =
        standardInput ? STDIN_FILENO : ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return, but leaves standard input open, which belongs to the
    // process.
    struct Closer {
        int fd;
        bool own;
        ~Closer() {
            if (own) {
                ::close(fd);
            }
        }
    } closer{fd, !standardInput};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    const bool regular = S_ISREG(st.st_mode);
    if (!regular && !standardInput && !IsStandardInput(st)) {
        error = name + " is " + KindOf(st.st_mode) +
                ", not a file (give a regular file, or - for standard input)";
        return false;
    }
    if (regular && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        error = name + " is larger than " + SizeText(maxBytes);
        return false;
    }
    // One byte more than the bound tells a file that has grown (or an endless input) from one that fits.
    text.clear();
    char buffer[65536];
    while (text.size() <= maxBytes) {
        // With a bound of 10 and 10 bytes held, this asks for 1 more: end of file returns the
        // text, a byte makes 11 and ends the loop.
        const std::size_t want = std::min(sizeof buffer, maxBytes + 1 - text.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Sleeps until there is input or the other end closes; retrying at once would spin.
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, -1);
            continue;
        }
        if (n < 0) {
            error = "cannot read " + name + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) {
            return true;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    error = name + " is larger than " + SizeText(maxBytes);
    text.clear();
    return false;
}

} // namespace engine
