// A record is a text file of one entry a line, fields split by tabs ("\", tab and line end escaped
// in names), each line ending with a field that holds the hash of the line before it:
//   S entry target staged size hash     staged bytes renamed onto target
//   R entry target                      target removed once every file is in place
//   K entry target kept kind size hash  the name that keeps target's old bytes (kind F: a file's
//                                       bytes, L: a symbolic link's text)
//   N entry target                      no file stood at target
//   C                                   the renames begin
//   U / D                               the set is undone from here / every file is in place
//   B / A / Z                           the way a finishing took: back, ahead, or left alone
// A folder lock keeps a finishing from taking a record in the moment between its making and its
// locking.
#include "platform/FileSetRecord.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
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

constexpr std::string_view kHeader = "MORVALEN FILE SET 2";
// The first version's records: no line hashes, no old bytes. Only what they prove is finished.
constexpr std::string_view kHeaderVersion1 = "MORVALEN FILE SET 1";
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

std::string LineCheck(std::string_view line) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx",
                  static_cast<unsigned long long>(ContentHash(line) ^ 0x5EA1ED5E7ull));
    return hex;
}

std::optional<std::uint64_t> Number(std::string_view field) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size() || field.empty())
        return std::nullopt;
    return value;
}

// The folder lock: shared while a record is made and locked, exclusive while a finishing takes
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

// One write of the line, retried where the system wrote part of it.
bool WriteLine(int fd, std::string_view line) {
    const auto write = DiskCalls().write;
    while (!line.empty()) {
        const ssize_t n = write(fd, line.data(), line.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        line.remove_prefix(size_t(n));
    }
    return true;
}

std::string RecordLine(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
    return line + "\t" + LineCheck(line) + "\n";
}

}  // namespace

void SetFileSetRecordFolder(const fs::path& folder) {
    RecordFolder() = folder;
}

const fs::path& FileSetRecordFolder() {
    return RecordFolder();
}

std::optional<FileSetRecord> FileSetRecord::Create() {
    const fs::path& folder = RecordFolder();
    if (folder.empty()) return std::nullopt;
    FolderLock lock(folder, LOCK_SH);
    if (!lock.Held()) return std::nullopt;
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path name = TempFile::FreshName(folder, kRecordPrefix, kRecordSuffix);
        const int fd = DiskCalls().createFile(name.c_str());
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::nullopt;
        FileSetRecord record(name, fd);
        // Where it cannot be locked or begun, the destructor removes it.
        if (::flock(fd, LOCK_EX) != 0 || !WriteLine(fd, std::string(kHeader) + "\n"))
            return std::nullopt;
        return record;
    }
    return std::nullopt;
}

FileSetRecord::FileSetRecord(FileSetRecord&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {
    other.path_.clear();
}

FileSetRecord& FileSetRecord::operator=(FileSetRecord&& other) noexcept {
    if (this != &other) {
        Close();
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        other.path_.clear();
    }
    return *this;
}

FileSetRecord::~FileSetRecord() {
    Close();
}

void FileSetRecord::Close() {
    // Removed while still locked: a finishing never sees it half gone.
    if (!path_.empty()) (void)DiskCalls().unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void FileSetRecord::Append(const std::vector<std::string>& fields, bool flush) {
    if (fd_ < 0) return;
    // A record that misses an entry could not finish its set: none is better.
    if (!WriteLine(fd_, RecordLine(fields))) return Close();
    // The record, and its name in its folder, outlive a crash of the system as well.
    if (flush && (DiskCalls().syncFile(fd_) != 0 ||
                  DiskCalls().syncFolder(path_.parent_path().c_str()) != 0))
        Close();
}

void FileSetRecord::Staged(size_t entry, const fs::path& target, const fs::path& staged,
                           std::string_view bytes) {
    Append({"S", std::to_string(entry), EscapeField(target.string()), EscapeField(staged.string()),
            std::to_string(bytes.size()), std::to_string(ContentHash(bytes))});
}

void FileSetRecord::Removed(size_t entry, const fs::path& target) {
    Append({"R", std::to_string(entry), EscapeField(target.string())});
}

void FileSetRecord::Kept(size_t entry, const fs::path& target, const fs::path& kept,
                         const OldBytes& old) {
    Append({"K", std::to_string(entry), EscapeField(target.string()), EscapeField(kept.string()),
            old.link ? "L" : "F", std::to_string(old.size), std::to_string(old.hash)});
}

void FileSetRecord::NothingKept(size_t entry, const fs::path& target) {
    Append({"N", std::to_string(entry), EscapeField(target.string())});
}

void FileSetRecord::Committing() {
    Append({"C"}, true);
}

void FileSetRecord::RollingBack() {
    Append({"U"}, true);
}

void FileSetRecord::InPlace() {
    Append({"D"});
}

namespace {

struct RecordEntry {
    bool removal = false;
    fs::path target;
    fs::path staged;                   // none for a removal
    std::uint64_t size = 0, hash = 0;  // of the staged bytes
    bool keptKnown = false;            // a K or N line came
    fs::path kept;                     // empty: no file stood at target
    std::optional<OldBytes> old;       // of kept; none in a first version's record
};

RecordEntry StagedEntry(std::string_view target, std::string_view staged, std::uint64_t size,
                        std::uint64_t hash) {
    RecordEntry e;
    e.target = UnescapeField(target);
    e.staged = UnescapeField(staged);
    e.size = size;
    e.hash = hash;
    return e;
}

RecordEntry RemovalEntry(std::string_view target) {
    RecordEntry e;
    e.removal = true;
    e.target = UnescapeField(target);
    return e;
}

struct ParsedRecord {
    std::vector<RecordEntry> entries;
    bool committing = false;
    char way = 0;           // U or D of the set, B, A or Z of a finishing
    bool damaged = false;   // a line that fails its hash is followed by more, or a first version
    size_t soundBytes = 0;  // the header and the sound lines
};

// The sound lines of a record's text: the first line that fails its hash (or says what no sound
// record can) ends them; where more follows it, the record is damaged. Nothing for a text without
// its header: the record was cut short before it named any file.
std::optional<ParsedRecord> ParseRecord(std::string_view text) {
    ParsedRecord record;
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos) return std::nullopt;
    const std::string_view header = text.substr(0, headerEnd);
    const bool version1 = header == kHeaderVersion1;
    if (header != kHeader && !version1) return std::nullopt;
    record.damaged = version1;
    size_t pos = headerEnd + 1;
    record.soundBytes = pos;
    std::vector<RecordEntry>& entries = record.entries;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) break;  // torn by the crash: never acted on
        std::vector<std::string_view> f = Fields(text.substr(pos, end - pos));
        const size_t next = end + 1;
        bool sound = true;
        if (!version1) {
            const size_t check = text.rfind('\t', end);
            sound =
                check != std::string_view::npos && check >= pos &&
                text.substr(check + 1, end - check - 1) == LineCheck(text.substr(pos, check - pos));
            f.pop_back();
        }
        auto entryOf = [&](std::string_view field) -> RecordEntry* {
            const std::optional<std::uint64_t> n = Number(field);
            return n && *n < entries.size() ? &entries[*n] : nullptr;
        };
        auto fresh = [&](std::string_view field) { return Number(field) == entries.size(); };
        if (!sound || f.empty()) {
            sound = false;
        } else if (version1) {
            // S target staged size hash; R target; K entry kept; C.
            if (f[0] == "S" && f.size() == 5 && Number(f[3]) && Number(f[4])) {
                entries.push_back(StagedEntry(f[1], f[2], *Number(f[3]), *Number(f[4])));
            } else if (f[0] == "R" && f.size() == 2) {
                entries.push_back(RemovalEntry(f[1]));
            } else if (f[0] == "K" && f.size() == 3 && entryOf(f[1])) {
                RecordEntry& e = *entryOf(f[1]);
                e.keptKnown = true;
                e.kept = UnescapeField(f[2]);
            } else if (f[0] == "C" && f.size() == 1) {
                record.committing = true;
            } else {
                sound = false;
            }
        } else if (f[0] == "S" && f.size() == 6 && Number(f[4]) && Number(f[5])) {
            RecordEntry e = StagedEntry(f[2], f[3], *Number(f[4]), *Number(f[5]));
            RecordEntry* same = entryOf(f[1]);
            if (fresh(f[1]))
                entries.push_back(std::move(e));
            else if (same && !same->removal && same->target == e.target && !same->keptKnown)
                *same = std::move(e);
            else
                sound = false;
        } else if (f[0] == "R" && f.size() == 3 && fresh(f[1])) {
            entries.push_back(RemovalEntry(f[2]));
        } else if ((f[0] == "K" && f.size() == 7 && (f[4] == "F" || f[4] == "L") && Number(f[5]) &&
                    Number(f[6])) ||
                   (f[0] == "N" && f.size() == 3)) {
            RecordEntry* e = entryOf(f[1]);
            if (e && e->target == UnescapeField(f[2])) {
                e->keptKnown = true;
                e->kept.clear();
                e->old.reset();
                if (f[0] == "K") {
                    e->kept = UnescapeField(f[3]);
                    e->old = OldBytes{f[4] == "L", *Number(f[5]), *Number(f[6])};
                }
            } else {
                sound = false;
            }
        } else if (f[0] == "C" && f.size() == 1) {
            record.committing = true;
        } else if (f.size() == 1 && f[0].size() == 1 &&
                   std::string_view("UDBAZ").find(f[0][0]) != std::string_view::npos) {
            record.way = f[0][0];
        } else {
            sound = false;
        }
        if (!sound) {
            record.damaged = record.damaged || next < text.size();
            break;
        }
        pos = next;
        record.soundBytes = pos;
    }
    return record;
}

bool Exists(const fs::path& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool NameHolds(const fs::path& name, const OldBytes& bytes) {
    struct stat st;
    if (name.empty() || ::lstat(name.c_str(), &st) != 0) return false;
    if (bytes.link) {
        if (!S_ISLNK(st.st_mode) || std::uint64_t(st.st_size) != bytes.size) return false;
        std::string text(bytes.size + 1, '\0');
        const ssize_t n = ::readlink(name.c_str(), text.data(), text.size());
        if (n < 0 || std::uint64_t(n) != bytes.size) return false;
        text.resize(size_t(n));
        return ContentHash(text) == bytes.hash;
    }
    if (!S_ISREG(st.st_mode) || std::uint64_t(st.st_size) != bytes.size) return false;
    const FileReadResult read = ReadRegularFile(name, kDocumentFileLimit);
    return read.ok() && read.bytes.size() == bytes.size && ContentHash(read.bytes) == bytes.hash;
}

namespace {

bool SameFile(const fs::path& a, const fs::path& b) {
    struct stat sa, sb;
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool Letters(std::string_view s) {
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// The name lies beside target and has the form the set gives its own names there: a staged file
// ".<target's name>.XXXXXX" or ".MorvXXXXXX", a kept one ".MorvXXXXXX.old".
bool OfOwnForm(const fs::path& name, const fs::path& target, bool kept) {
    if (FolderOf(name) != FolderOf(target)) return false;
    const std::string filename = name.filename().string();
    std::string_view n = filename;
    if (kept) {
        if (!n.ends_with(".old")) return false;
        n.remove_suffix(4);
    }
    const std::string own = "." + target.filename().string() + ".";
    for (std::string_view prefix : {std::string_view(".Morv"), std::string_view(own)}) {
        if (kept && prefix != ".Morv") continue;
        if (n.size() == prefix.size() + 6 && n.starts_with(prefix) &&
            Letters(n.substr(prefix.size())))
            return true;
    }
    return false;
}

// A file the set made and nobody else holds: full, or cut short while it was written (shorter
// than its bytes), as a crash leaves it where the file system cannot make a file whole at once.
bool MadeBySet(const fs::path& name, const fs::path& target, bool kept, const OldBytes& bytes) {
    struct stat st;
    if (!OfOwnForm(name, target, kept) || ::lstat(name.c_str(), &st) != 0) return false;
    if (bytes.link || !S_ISREG(st.st_mode) || st.st_nlink != 1) return NameHolds(name, bytes);
    return std::uint64_t(st.st_size) < bytes.size || NameHolds(name, bytes);
}

enum class Way { Back, Ahead, Leave };

// Finishes the entries of one record the given way; each step looks at the disk first, so a
// finishing cut short by a crash is taken up again where it stopped.
class SetFinisher {
public:
    SetFinisher(const ParsedRecord& record, FinishedFileSets& out) : record_(record), out_(out) {}

    void Finish(Way way) {
        for (size_t i = record_.entries.size(); i-- > 0;) {
            const RecordEntry& e = record_.entries[i];
            if (!e.removal) Staged(e, way);
            if (!e.keptKnown) continue;
            if (e.kept.empty()) {
                // A new file goes back to no file only while it holds the set's bytes.
                if (way == Way::Back && !e.removal && NameHolds(e.target, New(e)))
                    (void)calls_.unlink(e.target.c_str());
            } else if (way == Way::Ahead) {
                Ahead(e);
            } else {
                Back(e, way);
            }
        }
        std::set<fs::path> folders;
        for (const RecordEntry& e : record_.entries) folders.insert(FolderOf(e.target));
        for (const fs::path& folder : folders) (void)calls_.syncFolder(folder.c_str());
    }

private:
    static OldBytes New(const RecordEntry& e) { return {false, e.size, e.hash}; }

    void Unproven(const fs::path& name) { out_.unproven.push_back(name); }

    // The staged file was never put in place: it goes, where it is the set's own.
    void Staged(const RecordEntry& e, Way way) {
        if (!Exists(e.staged)) return;
        // Every file is in place ahead: a staged name left is the set's only where its bytes
        // stand at the target too.
        if (MadeBySet(e.staged, e.target, false, New(e)) &&
            (way != Way::Ahead || NameHolds(e.target, New(e))))
            (void)calls_.unlink(e.staged.c_str());
        else
            Unproven(e.staged);
    }

    // The kept name is a second name of the target, or its bytes are the target's own.
    bool Redundant(const RecordEntry& e) const {
        if (!OfOwnForm(e.kept, e.target, true)) return false;
        if (SameFile(e.kept, e.target)) return true;
        return e.old && NameHolds(e.target, *e.old) && MadeBySet(e.kept, e.target, true, *e.old);
    }
    bool HoldsOld(const RecordEntry& e) const {
        return e.old && OfOwnForm(e.kept, e.target, true) && NameHolds(e.kept, *e.old);
    }

    // The old bytes stay in the kept file, named with the file they belong to.
    void Named(const RecordEntry& e) {
        (Exists(e.target) ? out_.notRestored : out_.keptBeside).push_back({e.target, e.kept});
    }

    void Back(const RecordEntry& e, Way way) {
        if (!Exists(e.kept)) {
            // Its old bytes are nowhere: a file left with the set's new ones is named.
            if (!e.removal && e.old && !NameHolds(e.target, *e.old) && NameHolds(e.target, New(e)))
                Unproven(e.target);
            return;
        }
        if (Redundant(e)) {
            (void)calls_.unlink(e.kept.c_str());
        } else if (!HoldsOld(e)) {
            Unproven(e.kept);
            if (!e.removal && NameHolds(e.target, New(e))) Unproven(e.target);
        } else if (way == Way::Back && !e.removal && NameHolds(e.target, New(e))) {
            if (calls_.rename(e.kept.c_str(), e.target.c_str()) != 0) Named(e);
        } else {
            // Bytes another program wrote since (or a file it removed) stay as they are; so do
            // files a damaged record cannot say how to finish.
            Named(e);
        }
    }

    void Ahead(const RecordEntry& e) {
        if (!Exists(e.kept)) return;
        const bool ownName = OfOwnForm(e.kept, e.target, true);
        if (!ownName || !(SameFile(e.kept, e.target) || HoldsOld(e))) return Unproven(e.kept);
        // A file to remove goes only while it holds the bytes the set kept; then its kept name.
        if (e.removal && e.old && NameHolds(e.target, *e.old))
            (void)calls_.unlink(e.target.c_str());
        (void)calls_.unlink(e.kept.c_str());
    }

    const ParsedRecord& record_;
    FinishedFileSets& out_;
    const DiskSyncCalls calls_ = DiskCalls();
};

// Whether the names of the set are on the disk: in every folder its files lie in, one of its
// names at least (a file, a staged or a kept one). Where none is, the folder is not the one the
// set wrote in (a stick taken out, its mount point left empty) or its files are gone.
bool Reachable(const ParsedRecord& record) {
    std::set<fs::path> folders, found;
    for (const RecordEntry& e : record.entries) {
        const fs::path folder = FolderOf(e.target);
        folders.insert(folder);
        if (!found.count(folder) &&
            (Exists(e.target) || (!e.removal && Exists(e.staged)) || Exists(e.kept)))
            found.insert(folder);
    }
    return found.size() == folders.size();
}

// Whether a set finished this way still leaves one of its names in each folder: back, a file
// that was there before is there again; ahead, every written file is.
bool LeavesNames(const ParsedRecord& record, Way way) {
    std::set<fs::path> folders, left;
    for (const RecordEntry& e : record.entries) {
        folders.insert(FolderOf(e.target));
        if (way == Way::Back ? e.keptKnown && !e.kept.empty() : !e.removal)
            left.insert(FolderOf(e.target));
    }
    return left.size() == folders.size();
}

// The way a set is finished: as its record says it went, else as the disk shows it. Where the
// two disagree (a record cut before its renames, while files hold its new bytes), it is left.
Way WayOf(const ParsedRecord& record) {
    if (record.damaged) return Way::Leave;
    switch (record.way) {
        case 'U':
        case 'B':
            return Way::Back;
        case 'D':
        case 'A':
            return Way::Ahead;
        case 'Z':
            return Way::Leave;
        default:
            break;
    }
    for (const RecordEntry& e : record.entries) {
        if (e.removal || Exists(e.staged)) {
            // A staged file is left: it was never put in place.
            if (!e.removal && record.committing) return Way::Back;
            continue;
        }
        const bool alreadyHeld = e.old && *e.old == OldBytes{false, e.size, e.hash};
        if (!record.committing && !alreadyHeld && NameHolds(e.target, {false, e.size, e.hash}))
            return Way::Leave;
    }
    return record.committing ? Way::Ahead : Way::Back;
}

// Writes the way a finishing takes into its record, after its sound lines, before any step.
bool RecordWay(int fd, const ParsedRecord& record, Way way) {
    const char mark = way == Way::Back ? 'B' : way == Way::Ahead ? 'A' : 'Z';
    return ::ftruncate(fd, off_t(record.soundBytes)) == 0 &&
           ::lseek(fd, 0, SEEK_END) == off_t(record.soundBytes) &&
           WriteLine(fd, RecordLine({std::string(1, mark)})) && DiskCalls().syncFile(fd) == 0;
}

// Finishes one set; false when it must wait for its files.
bool FinishSet(int fd, const ParsedRecord& record, FinishedFileSets& finished) {
    const Way way = WayOf(record);
    // Where none of its names is found, a set cut short before its renames made none of them yet
    // (it changed no file), and one whose way is known and leaves none of them behind may have
    // been finished already; any other waits for its names.
    if (!Reachable(record))
        return !record.damaged && (!record.committing || (record.way && !LeavesNames(record, way)));
    // The way is on the disk before the first step: a finishing cut short goes on the same way.
    if (!record.way && !record.damaged && !RecordWay(fd, record, way)) return false;
    SetFinisher(record, finished).Finish(way);
    ++(way == Way::Back    ? finished.undone
       : way == Way::Ahead ? finished.completed
                           : finished.leftAlone);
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
            const int fd = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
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
        if (!record || FinishSet(fd, *record, finished))
            (void)DiskCalls().unlink(path.c_str());
        else
            ++finished.waiting;
        ::close(fd);
    }
    return finished;
}

}  // namespace platform
