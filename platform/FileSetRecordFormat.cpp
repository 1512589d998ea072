// A record is a text file of one entry a line, fields split by tabs ("\", tab and line end escaped
// in names), each line ending with a field that holds the hash of the line before it:
//   S entry target staged size hash     staged bytes renamed onto target
//   R entry target                      target removed once every file is in place
//   K entry target kept kind size hash  the name that keeps target's old bytes (kind F: a file's
//                                       bytes, L: a symbolic link's text)
//   N entry target                      no file stood at target
//   V entry target name                 target's kept old bytes moved into sight at name
//   O name                              old bytes of a file no line gives moved into sight
//   F folder disk                       the disk (DiskOf) of a folder, before its first name
//   C                                   the renames begin
//   X                                   refused before its renames: the set removes its names
//   U / D                               the set is undone from here / every file is in place
//   B / A / Z                           the way a finishing took: back, ahead, or left alone
// X and each way are written twice, in one write, before the names they end go.
#include "platform/FileSetRecordFormat.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/ContentHash.h"
#include "platform/Paths.h"
#include "platform/RecordFields.h"

namespace platform::setrecord {

namespace fs = std::filesystem;

namespace {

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

Entry StagedEntry(std::string_view target, std::string_view staged, std::uint64_t size,
                  std::uint64_t hash) {
    Entry e;
    e.target = UnescapeField(target);
    e.staged = UnescapeField(staged);
    e.size = size;
    e.hash = hash;
    return e;
}

Entry RemovalEntry(std::string_view target) {
    Entry e;
    e.removal = true;
    e.target = UnescapeField(target);
    return e;
}

// The fields of a line that proves itself (its hash field taken off); nothing for any other.
std::optional<std::vector<std::string_view>> ProvenFields(std::string_view line) {
    const size_t check = line.rfind('\t');
    if (check == std::string_view::npos ||
        line.substr(check + 1) != LineCheck(line.substr(0, check)))
        return std::nullopt;
    return Fields(line.substr(0, check));
}

// The way (or X) a line of one field tells; 0 for any other line.
char WayOf(const std::vector<std::string_view>& f) {
    return f.size() == 1 && f[0].size() == 1 &&
                   std::string_view("UDBAZX").find(f[0][0]) != std::string_view::npos
               ? f[0][0]
               : 0;
}

// Every way line is as long, its line end not counted.
size_t WayLineSize() {
    return Line({"U"}).size() - 1;
}

// The way told by rest, where it is one whole way line and the damaged line before it is as long
// as one: the twin of that line, one of whose bytes was changed.
char TwinWay(std::string_view damaged, std::string_view rest) {
    if (damaged.size() != WayLineSize() || rest.empty() || rest.find('\n') != rest.size() - 1)
        return 0;
    const auto f = ProvenFields(rest.substr(0, rest.size() - 1));
    return f ? WayOf(*f) : 0;
}

// The way told by the last line of a record where its two lines ran into one (the line end
// between them changed): a whole way line at its start or at its end, and no more than the two.
char RunTogetherWay(std::string_view line) {
    const size_t size = WayLineSize();
    if (line.size() != 2 * size + 1) return 0;
    for (std::string_view part : {line.substr(0, size), line.substr(line.size() - size)})
        if (const auto f = ProvenFields(part); f && WayOf(*f)) return WayOf(*f);
    return 0;
}

// The entry that late lines tell of by number, made where none is yet.
Entry& LateEntry(Parsed& record, std::uint64_t n, const fs::path& target) {
    for (Entry& e : record.late)
        if (e.number == n && e.target == target) return e;
    Entry& e = record.late.emplace_back();
    e.number = size_t(n);
    e.target = target;
    return e;
}

// The lines from a damaged one on: those that prove themselves still tell the folders the set
// wrote in and their disks, the way a finishing took, the names in sight that old bytes were moved
// to (lines a finishing adds after a damaged record), and which file each staged and kept name
// belongs to.
void AfterDamage(std::string_view text, Parsed& record) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) return;
        const std::optional<std::vector<std::string_view>> fields =
            ProvenFields(text.substr(pos, end - pos));
        pos = end + 1;
        if (!fields) continue;
        const std::vector<std::string_view>& f = *fields;
        if (const char way = WayOf(f)) record.wayAfterDamage = way;
        if (f.size() == 3 && f[0] == "F") record.disks[UnescapeField(f[1])] = UnescapeField(f[2]);
        if (f.size() == 2 && f[0] == "O") record.orphansInSight.push_back(UnescapeField(f[1]));
        if (f.size() < 3 || f[0].size() != 1 ||
            std::string_view("SRKNV").find(f[0][0]) == std::string_view::npos)
            continue;
        const fs::path target = UnescapeField(f[2]);
        record.folders.push_back(FolderOf(target));
        const std::optional<std::uint64_t> n = Number(f[1]);
        if (!n) continue;
        if (f[0] == "V" && f.size() == 4) {
            // Which of the entry's kept names it moved (one a sound line gives, or one a later
            // line gives) tells the bytes it holds: both are given it.
            if (*n < record.entries.size() && record.entries[*n].target == target &&
                record.entries[*n].old)
                record.entries[*n].inSight.push_back(UnescapeField(f[3]));
            LateEntry(record, *n, target).inSight.push_back(UnescapeField(f[3]));
        } else if (f[0] == "S" && f.size() == 6 && Number(f[4]) && Number(f[5])) {
            Entry& e = LateEntry(record, *n, target);
            e.staged = UnescapeField(f[3]);
            e.size = *Number(f[4]);
            e.hash = *Number(f[5]);
        } else if (f[0] == "K" && f.size() == 7 && (f[4] == "F" || f[4] == "L") && Number(f[5]) &&
                   Number(f[6])) {
            Entry& e = LateEntry(record, *n, target);
            e.keptKnown = true;
            e.kept = UnescapeField(f[3]);
            e.old = OldBytes{f[4] == "L", *Number(f[5]), *Number(f[6])};
        }
    }
}

}  // namespace

bool OwnRecord(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
           (st.st_mode & 022) == 0;
}

std::string Line(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
    return line + "\t" + LineCheck(line) + "\n";
}

bool WriteAll(int fd, std::string_view text) {
    const auto write = DiskCalls().write;
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(size_t(n));
    }
    return true;
}

FolderLock::FolderLock(const fs::path& folder, int how) {
    const DiskSyncCalls calls = DiskCalls();
    fd_ = calls.open(AT_FDCWD, (folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0 || calls.lock(fd_, how) == 0) return;
    // Not held: a set may not be made, nor a finishing take records, without it.
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    errno = error;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<Parsed> Parse(std::string_view text) {
    Parsed record;
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos) return std::nullopt;
    const std::string_view header = text.substr(0, headerEnd);
    const bool version1 = header == kHeaderVersion1;
    // A header that is not one of ours is taken for a damaged one while its lines prove
    // themselves: only a record of this version gives lines that hold their own hash.
    const bool headerDamaged = header != kHeader && !version1;
    record.damaged = record.version1 = version1;
    size_t pos = headerEnd + 1;
    record.soundBytes = pos;
    std::vector<Entry>& entries = record.entries;
    // The line (counted among the sound ones) of each entry's latest staged and kept name: a name
    // is made once a later line other than X follows it (each is named before it is made, and
    // the set goes on only once it is).
    std::vector<std::pair<size_t, size_t>> madeAt;
    size_t line = 0, lastOfTheSet = 0;
    constexpr size_t kNone = size_t(-1);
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
        auto entryOf = [&](std::string_view field) -> Entry* {
            const std::optional<std::uint64_t> n = Number(field);
            return n && *n < entries.size() ? &entries[*n] : nullptr;
        };
        auto fresh = [&](std::string_view field) { return Number(field) == entries.size(); };
        auto add = [&](Entry e) {
            e.number = entries.size();
            entries.push_back(std::move(e));
            madeAt.emplace_back(entries.back().removal ? kNone : line, kNone);
        };
        ++line;
        if (!sound || f.empty()) {
            sound = false;
        } else if (version1) {
            // S target staged size hash; R target; K entry kept; C.
            if (f[0] == "S" && f.size() == 5 && Number(f[3]) && Number(f[4])) {
                add(StagedEntry(f[1], f[2], *Number(f[3]), *Number(f[4])));
            } else if (f[0] == "R" && f.size() == 2) {
                add(RemovalEntry(f[1]));
            } else if (f[0] == "K" && f.size() == 3 && entryOf(f[1])) {
                Entry& e = *entryOf(f[1]);
                e.keptKnown = true;
                e.kept = UnescapeField(f[2]);
            } else if (f[0] == "C" && f.size() == 1) {
                record.committing = true;
            } else {
                sound = false;
            }
        } else if (f[0] == "S" && f.size() == 6 && Number(f[4]) && Number(f[5])) {
            Entry e = StagedEntry(f[2], f[3], *Number(f[4]), *Number(f[5]));
            Entry* same = entryOf(f[1]);
            if (fresh(f[1])) {
                add(std::move(e));
            } else if (same && !same->removal && same->target == e.target && !same->keptKnown) {
                // Its first name was taken by another file: the entry names its file anew.
                e.number = same->number;
                *same = std::move(e);
                madeAt[size_t(same - entries.data())].first = line;
            } else {
                sound = false;
            }
        } else if (f[0] == "R" && f.size() == 3 && fresh(f[1])) {
            add(RemovalEntry(f[2]));
        } else if ((f[0] == "K" && f.size() == 7 && (f[4] == "F" || f[4] == "L") && Number(f[5]) &&
                    Number(f[6])) ||
                   (f[0] == "N" && f.size() == 3)) {
            Entry* e = entryOf(f[1]);
            if (e && e->target == UnescapeField(f[2]) && e->inSight.empty()) {
                e->keptKnown = true;
                e->kept.clear();
                e->old.reset();
                if (f[0] == "K") {
                    e->kept = UnescapeField(f[3]);
                    e->old = OldBytes{f[4] == "L", *Number(f[5]), *Number(f[6])};
                    madeAt[size_t(e - entries.data())].second = line;
                }
            } else {
                sound = false;
            }
        } else if (f[0] == "V" && f.size() == 4) {
            Entry* e = entryOf(f[1]);
            if (e && e->target == UnescapeField(f[2]) && e->old)
                e->inSight.push_back(UnescapeField(f[3]));
            else
                sound = false;
        } else if (f[0] == "F" && f.size() == 3) {
            record.disks[UnescapeField(f[1])] = UnescapeField(f[2]);
        } else if (f[0] == "O" && f.size() == 2) {
            record.orphansInSight.push_back(UnescapeField(f[1]));
        } else if (f[0] == "C" && f.size() == 1) {
            record.committing = true;
        } else if (f[0] == "X" && f.size() == 1 && !record.committing) {
            record.abandoned = true;
        } else if (f.size() == 1 && f[0].size() == 1 &&
                   std::string_view("UDBAZ").find(f[0][0]) != std::string_view::npos) {
            record.way = f[0][0];
        } else {
            sound = false;
        }
        if (!sound && !version1) {
            // The first of a way's two lines damaged: the second still tells it; the line end
            // between them damaged: either of them.
            const std::string_view damaged = text.substr(pos, end - pos);
            const char twin =
                next == text.size() ? RunTogetherWay(damaged) : TwinWay(damaged, text.substr(next));
            if (twin == 'X' && !record.committing) {
                record.abandoned = true;
                record.soundBytes = text.size();
                break;
            }
            if (twin && twin != 'X') {
                record.way = twin;
                record.soundBytes = text.size();
                lastOfTheSet = line;
                break;
            }
        }
        if (!sound) {
            record.damaged = record.damaged || next < text.size();
            // A last line that is no sound one is torn, not damaged: a finishing takes it off
            // before it adds its own lines, so nothing it adds may rest on it.
            if (!version1 && (next < text.size() || headerDamaged))
                AfterDamage(text.substr(pos), record);
            break;
        }
        if (f[0] != "X") lastOfTheSet = line;
        pos = next;
        record.soundBytes = pos;
    }
    if (headerDamaged) {
        if (record.soundBytes == headerEnd + 1 && record.folders.empty()) return std::nullopt;
        record.damaged = true;
    }
    record.torn = !record.damaged && record.soundBytes < text.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].stagedMade = madeAt[i].first != kNone && madeAt[i].first < lastOfTheSet;
        entries[i].keptMade = madeAt[i].second != kNone && madeAt[i].second < lastOfTheSet;
        record.targets.insert(entries[i].target.lexically_normal());
    }
    return record;
}

}  // namespace platform::setrecord
