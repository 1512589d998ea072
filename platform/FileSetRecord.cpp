// A record is a text file of one entry a line, fields split by tabs ("\", tab and line end
// escaped in names): "S" target staged size hash, "R" target, "K" entry kept, and "C" once the
// renames begin. A folder lock keeps a start's clean-up from taking a record in the moment
// between its making and its locking.
#include "platform/FileSetRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "platform/ContentHash.h"
#include "platform/FileRead.h"
#include "platform/Paths.h"
#include "platform/RecordFields.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "MORVALEN FILE SET 1";
constexpr std::string_view kRecordPrefix = "set-";
constexpr std::string_view kRecordSuffix = ".rec";

fs::path& RecordFolder() {
    static fs::path folder;
    return folder;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// The folder lock: shared while a record is made and locked, exclusive while a clean-up takes
// the records no set holds.
class FolderLock {
public:
    FolderLock(const fs::path& folder, int how) {
        fd_ = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) (void)::flock(fd_, how);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool Exists(const fs::path& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

void SetFileSetRecordFolder(const fs::path& folder) {
    RecordFolder() = folder;
}

std::optional<FileSetRecord> FileSetRecord::Create() {
    const fs::path& folder = RecordFolder();
    if (folder.empty()) return std::nullopt;
    FolderLock lock(folder, LOCK_SH);
    if (!lock.Held()) return std::nullopt;
    std::string name =
        (folder / (std::string(kRecordPrefix) + "XXXXXX" + std::string(kRecordSuffix))).string();
    const int fd = ::mkostemps(name.data(), int(kRecordSuffix.size()), O_CLOEXEC | O_APPEND);
    if (fd < 0) return std::nullopt;
    FileSetRecord record(name, fd);
    if (::flock(fd, LOCK_EX) != 0) return std::nullopt;  // the destructor removes it
    record.Append(std::string(kHeader) + "\n");
    return record;
}

FileSetRecord::FileSetRecord(FileSetRecord&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), entries_(other.entries_) {
    other.path_.clear();
}

FileSetRecord& FileSetRecord::operator=(FileSetRecord&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        entries_ = other.entries_;
        other.path_.clear();
    }
    return *this;
}

FileSetRecord::~FileSetRecord() {
    Close();
}

void FileSetRecord::Close() {
    // Removed while still locked: a clean-up never sees it half gone.
    if (!path_.empty()) (void)::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void FileSetRecord::Append(const std::string& line) {
    if (fd_ < 0) return;
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A record that misses an entry would undo a set wrongly: none is better.
            Close();
            return;
        }
        done += size_t(n);
    }
}

void FileSetRecord::Staged(const fs::path& target, const fs::path& staged, std::string_view bytes) {
    ++entries_;
    Append("S\t" + EscapeField(target.string()) + "\t" + EscapeField(staged.string()) + "\t" +
           std::to_string(bytes.size()) + "\t" + std::to_string(ContentHash(bytes)) + "\n");
}

void FileSetRecord::Removed(const fs::path& target) {
    ++entries_;
    Append("R\t" + EscapeField(target.string()) + "\n");
}

void FileSetRecord::Kept(size_t entry, const fs::path& kept) {
    Append("K\t" + std::to_string(entry) + "\t" + EscapeField(kept.string()) + "\n");
}

void FileSetRecord::Committing() {
    Append("C\n");
    if (fd_ < 0) return;
    // The record, and its name in its folder, outlive a crash of the system as well.
    if (CurrentDiskSyncCalls().syncFile(fd_) != 0 ||
        CurrentDiskSyncCalls().syncFolder(path_.parent_path().c_str()) != 0)
        Close();
}

namespace {

struct RecordEntry {
    bool removal = false;
    fs::path target, staged;
    std::uint64_t size = 0, hash = 0;
    std::optional<fs::path> kept;  // empty path: no file was there
};

struct ParsedRecord {
    std::vector<RecordEntry> entries;
    bool committing = false;
};

// Nothing for a record without its header; an entry cut short by the crash is left out.
std::optional<ParsedRecord> ParseRecord(std::string_view text) {
    ParsedRecord record;
    size_t pos = 0;
    bool header = false;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) break;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!header) {
            if (line != kHeader) return std::nullopt;
            header = true;
            continue;
        }
        const std::vector<std::string_view> f = Fields(line);
        if (f[0] == "S" && f.size() == 5) {
            RecordEntry e;
            e.target = UnescapeField(f[1]);
            e.staged = UnescapeField(f[2]);
            e.size = std::strtoull(std::string(f[3]).c_str(), nullptr, 10);
            e.hash = std::strtoull(std::string(f[4]).c_str(), nullptr, 10);
            record.entries.push_back(std::move(e));
        } else if (f[0] == "R" && f.size() == 2) {
            RecordEntry e;
            e.removal = true;
            e.target = UnescapeField(f[1]);
            record.entries.push_back(std::move(e));
        } else if (f[0] == "K" && f.size() == 3) {
            const size_t entry = std::strtoull(std::string(f[1]).c_str(), nullptr, 10);
            if (entry < record.entries.size()) record.entries[entry].kept = UnescapeField(f[2]);
        } else if (f[0] == "C") {
            record.committing = true;
        }
    }
    if (!header) return std::nullopt;
    return record;
}

bool Holds(const fs::path& file, std::uint64_t size, std::uint64_t hash) {
    const FileReadResult read = ReadRegularFile(file, kDocumentFileLimit);
    return read.ok() && read.bytes.size() == size && ContentHash(read.bytes) == hash;
}

// One file under two names, or two files with the same bytes (a copy where there are no hard
// links).
bool SameBytes(const fs::path& a, const fs::path& b) {
    struct stat sa, sb;
    if (::lstat(a.c_str(), &sa) != 0 || ::lstat(b.c_str(), &sb) != 0) return false;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
    const FileReadResult ra = ReadRegularFile(a, kDocumentFileLimit);
    const FileReadResult rb = ReadRegularFile(b, kDocumentFileLimit);
    return ra.ok() && rb.ok() && ra.bytes == rb.bytes;
}

void RemoveName(const std::optional<fs::path>& name) {
    if (name && !name->empty()) (void)::unlink(name->c_str());
}

// Finishes one set (see FinishCutShortFileSets); false when its files cannot be reached now.
bool FinishSet(const ParsedRecord& record, FinishedFileSets& finished) {
    std::set<fs::path> folders;
    for (const RecordEntry& e : record.entries) {
        fs::path folder = e.target.parent_path();
        if (folder.empty()) folder = ".";
        struct stat st;
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
        folders.insert(std::move(folder));
    }
    const auto rename = CurrentDiskSyncCalls().rename;
    // A staged name goes only by its rename: where none is left, every file is in place.
    bool allInPlace = true;
    for (const RecordEntry& e : record.entries)
        if (!e.removal && Exists(e.staged)) allInPlace = false;
    if (!record.committing) {
        for (const RecordEntry& e : record.entries) {
            if (!e.removal) (void)::unlink(e.staged.c_str());
            RemoveName(e.kept);
        }
    } else if (allInPlace) {
        for (const RecordEntry& e : record.entries) {
            // A file to remove goes only while it is still the one the set kept.
            if (e.removal && e.kept && !e.kept->empty() && SameBytes(e.target, *e.kept))
                (void)::unlink(e.target.c_str());
            RemoveName(e.kept);
        }
        ++finished.completed;
    } else {
        for (size_t i = record.entries.size(); i-- > 0;) {
            const RecordEntry& e = record.entries[i];
            if (e.removal || Exists(e.staged)) {
                if (!e.removal) (void)::unlink(e.staged.c_str());
                RemoveName(e.kept);
                continue;
            }
            // In place. Only the set's own bytes are taken back: a file another program wrote
            // since keeps them, and the old bytes stay beside it, named.
            if (!e.kept) continue;
            const bool ours = Holds(e.target, e.size, e.hash);
            if (e.kept->empty()) {
                if (ours) (void)::unlink(e.target.c_str());
            } else if (!ours || rename(e.kept->c_str(), e.target.c_str()) != 0) {
                finished.notRestored.insert(finished.notRestored.begin(), {e.target, *e.kept});
            }
        }
        ++finished.undone;
    }
    for (const fs::path& folder : folders) (void)CurrentDiskSyncCalls().syncFolder(folder.c_str());
    return true;
}

}  // namespace

FinishedFileSets FinishCutShortFileSets(const fs::path& folder) {
    FinishedFileSets finished;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return finished;
    // The records no running set holds, locked while the folder lock keeps new ones from being
    // made half way.
    std::vector<std::pair<fs::path, int>> records;
    {
        FolderLock lock(folder, LOCK_EX);
        if (!lock.Held()) return finished;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(kRecordPrefix) || !name.ends_with(kRecordSuffix)) continue;
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0) continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                continue;
            }
            records.emplace_back(entry.path(), fd);
        }
    }
    for (const auto& [path, fd] : records) {
        const FileReadResult read = ReadRegularFile(path, kDocumentFileLimit);
        const std::optional<ParsedRecord> record =
            read.ok() ? ParseRecord(read.bytes) : std::nullopt;
        // A record without its header was cut short before it named any file.
        if (!record || FinishSet(*record, finished)) (void)::unlink(path.c_str());
        ::close(fd);
    }
    return finished;
}

}  // namespace platform
