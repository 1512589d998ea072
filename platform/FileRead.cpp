// Bounded reading of regular files.
#include "platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Paths.h"

namespace platform {

FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t limit) {
    return ReadRegularFileIn(AT_FDCWD, file, limit);
}

FileReadResult ReadRegularFileIn(int folder, const std::filesystem::path& file, std::size_t limit) {
    FileReadResult result;
    // Non-blocking, so that a pipe or a terminal device cannot hold the program at open.
    const DiskSyncCalls calls = DiskCalls();
    const int fd =
        calls.open(folder, NameIn(folder, file), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0);
    if (fd < 0) {
        // Only a name that leads to nothing counts as Missing; any other failure to open
        // (permissions, input/output error) is Unreadable.
        result.status = errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG
                            ? FileReadStatus::Missing
                            : FileReadStatus::Unreadable;
        return result;
    }
    struct stat st;
    if (calls.statOpen(fd, &st) != 0)
        result.status = FileReadStatus::Unreadable;
    else if (!S_ISREG(st.st_mode))
        result.status = FileReadStatus::NotRegular;
    else
        result = ReadOpenFile(fd, static_cast<std::uint64_t>(st.st_size), limit);
    // close may overwrite errno, and callers read errno after a failed result.
    const int error = errno;
    ::close(fd);
    errno = error;
    return result;
}

FileReadResult ReadOpenFile(int fd, std::uint64_t size, std::size_t limit) {
    FileReadResult result;
    // The size from fstat already exceeds the bound, so nothing is allocated or read.
    if (size > limit) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    const auto read = DiskCalls().read;
    std::string bytes;
    // One byte past the stated size, so a file that grew is noticed: with size 10 and limit 100, a
    // read that fills all 11 bytes grows the buffer to min(101, 22) = 22 and keeps reading.
    bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            // The buffer is already limit + 1 bytes and full, so more than limit bytes exist and
            // reading stops.
            if (bytes.size() > limit) break;
            bytes.resize(std::min(limit + 1, bytes.size() * 2));
        }
        const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
        // O_NONBLOCK may answer EAGAIN; an interrupted or not-ready read is simply tried again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            result.status = FileReadStatus::Unreadable;
            return result;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    // have can reach limit + 1 only when the file holds more than limit bytes.
    if (have > limit) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    bytes.resize(have);
    result.status = FileReadStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

bool ExistsButUnreadable(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // Only a missing name counts as absent; a refused or failing open means something stands
    // there.
    if (fd < 0) return !(errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG);
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    // A failed fstat, a folder or a device all count as unreadable.
    return !regular;
}

std::optional<FileStamp> StampOf(const std::filesystem::path& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    const auto ns = [](const timespec& t) {
        // Seconds and nanoseconds are joined into one count, so two writes within the same second
        // still give different stamps.
        return std::int64_t(t.tv_sec) * 1000000000LL + std::int64_t(t.tv_nsec);
    };
    return FileStamp{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::int64_t(st.st_size),
                     ns(st.st_mtim), ns(st.st_ctim)};
}

}  // namespace platform
