// The finishing of sets of files that a crash (or a failing disk) cut short, from their records.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/ContentHash.h"
#include "platform/FileRead.h"
#include "platform/FileSetRecord.h"
#include "platform/FileSetRecordFormat.h"
#include "platform/HeldFolders.h"
#include "platform/Paths.h"

namespace platform {

namespace fs = std::filesystem;
using namespace setrecord;
using Holds = NotRestoredFile::Holds;

namespace {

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

// A name of the set's own form beside target that is none of the files the set writes (a record
// that names one of them as a name of its own proves nothing of it).
bool OwnName(const Parsed& r, const fs::path& name, const fs::path& target, bool kept) {
    return OfOwnForm(name, target, kept) && !r.targets.count(name.lexically_normal());
}

// The form of a kept name, ".MorvXXXXXX.old", whatever its file.
bool KeptForm(std::string_view name) {
    return name.size() == 15 && name.starts_with(".Morv") && name.ends_with(".old") &&
           Letters(name.substr(5, 6));
}

// The form of a staged name (".<file's name>.XXXXXX", or the short ".MorvXXXXXX").
bool StagedForm(std::string_view name) {
    if (name.size() == 11 && name.starts_with(".Morv")) return Letters(name.substr(5));
    return name.size() >= 9 && name[0] == '.' && name[name.size() - 7] == '.' &&
           Letters(name.substr(name.size() - 6));
}

// What the finishing asks of the disk. A call that fails for any other reason than a name that
// is not there answers nothing: the first such cause is noted with the name it was about, and a
// set whose disk could not be looked at is not finished on a guess.
class Looker {
public:
    // Names in a folder held are looked at in the folder opened (held.FdOf), whatever stands at
    // its name by now.
    explicit Looker(const HeldFolders* held = nullptr) : held_(held) {}
    // What stands at a name, its bytes read once.
    struct Found {
        bool exists = false;
        bool failed = false;  // a call failed: what stands there is not known
        struct stat st {};
        std::optional<OldBytes> bytes;  // of a regular file or a symbolic link
        bool Regular() const { return exists && S_ISREG(st.st_mode); }
        bool Holds(const OldBytes& b) const { return bytes && *bytes == b; }
        bool SameFile(const Found& o) const {
            return exists && o.exists && st.st_dev == o.st.st_dev && st.st_ino == o.st.st_ino;
        }
    };

    Found Probe(const fs::path& name) {
        Found f;
        if (name.empty()) return f;
        const int at = held_ ? held_->FdOf(name) : AT_FDCWD;
        const char* in = NameIn(at, name);
        if (calls_.statName(at, in, &f.st) != 0) {
            Missed(f, name, errno);
            return f;
        }
        f.exists = true;
        if (S_ISLNK(f.st.st_mode)) {
            std::string text(size_t(f.st.st_size) + 1, '\0');
            const ssize_t n = calls_.readLink(at, in, text.data(), text.size());
            if (n < 0) {
                Missed(f, name, errno);
                return f;
            }
            text.resize(size_t(n));
            f.bytes = OldBytes{true, text.size(), ContentHash(text)};
        } else if (S_ISREG(f.st.st_mode)) {
            const int fd =
                calls_.open(at, in, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
            if (fd < 0) {
                Missed(f, name, errno);
                return f;
            }
            const FileReadResult read =
                ReadOpenFile(fd, std::uint64_t(f.st.st_size), kDocumentFileLimit);
            const int error = errno;
            ::close(fd);
            // A file past the bound holds no bytes of a set.
            if (read.ok()) {
                f.bytes = OldBytes{false, read.bytes.size(), ContentHash(read.bytes)};
            } else if (read.status != FileReadStatus::TooLarge) {
                Missed(f, name, error);
            }
        }
        return f;
    }
    // The disk a folder lies on; nothing where there is no such folder, or a call failed.
    std::optional<std::string> Disk(const fs::path& folder) {
        std::string disk;
        if (calls_.diskOf(folder.c_str(), &disk) == 0) return disk;
        // A folder whose disk is dead lies on no disk, as one that is gone.
        if (errno != ENODEV) Note(folder, errno);
        return std::nullopt;
    }
    // The names in a folder, in byte order; none where it is not there, or cannot be listed.
    std::vector<std::string> List(const fs::path& folder) {
        std::vector<std::string> names;
        const std::optional<size_t> id = held_ ? held_->Find(folder) : std::nullopt;
        const int fd =
            id ? calls_.open(held_->Fd(*id), held_->Itself(*id), O_RDONLY | O_DIRECTORY | O_CLOEXEC,
                             0)
               : calls_.open(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0) {
            Note(folder, errno);
            return names;
        }
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            Note(folder, errno);
            ::close(fd);
            return names;
        }
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0) Note(folder, errno);
                break;
            }
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        return names;
    }
    // The sound lines of a record, read whole; nothing where it cannot be read (noted) or has no
    // header.
    std::optional<Parsed> Record(const fs::path& path) {
        const FileReadResult read = ReadRegularFile(path, kDocumentFileLimit);
        if (read.ok()) return Parse(read.bytes);
        if (read.status != FileReadStatus::Missing) Note(path, errno ? errno : EIO);
        return std::nullopt;
    }
    // What stands at a name could not be examined: gone where the name is not there, else not
    // known, and noted.
    void Missed(Found& f, const fs::path& name, int error) {
        f.failed = error != ENOENT && error != ENOTDIR;
        Note(name, error);
    }
    void Note(const fs::path& name, int error) {
        if (error == ENOENT || error == ENOTDIR || error_ != 0) return;
        error_ = error ? error : EIO;
        where_ = name;
    }
    bool Failed() const { return error_ != 0; }
    int Error() const { return error_; }
    const fs::path& Where() const { return where_; }

    // The open folder of name, where it is held (AT_FDCWD else).
    int FolderOf(const fs::path& name) const { return held_ ? held_->FdOf(name) : AT_FDCWD; }

private:
    const DiskSyncCalls calls_ = DiskCalls();
    const HeldFolders* held_ = nullptr;
    int error_ = 0;
    fs::path where_;
};
using Found = Looker::Found;

// Every name the sound lines of a record in folder give (staged, kept, in sight), of sets being
// finished or still running: each set records a name before it makes it, so a name of the set's
// forms that none gives (once the folder was listed) is no running set's.
std::set<fs::path> NamesOfAllRecords(const fs::path& folder, Looker& look) {
    std::set<fs::path> names;
    for (const std::string& name : look.List(folder)) {
        if (!name.starts_with(kRecordPrefix) || !name.ends_with(kRecordSuffix)) continue;
        const std::optional<Parsed> record = look.Record(folder / name);
        if (!record) continue;
        for (const Entry& e : record->entries) {
            for (const fs::path* name : {&e.staged, &e.kept})
                if (!name->empty()) names.insert(name->lexically_normal());
            for (const fs::path& name : e.inSight) names.insert(name.lexically_normal());
        }
    }
    return names;
}

// A staged file the set made and nobody else holds: full, or cut short while it was written
// (shorter than its bytes), as a crash leaves it where the file system cannot make a file whole
// at once.
bool StagedBySet(const Parsed& r, const Entry& e, const Found& staged) {
    if (!staged.exists || !OwnName(r, e.staged, e.target, false)) return false;
    if (!staged.Regular() || staged.st.st_nlink != 1) return staged.Holds(e.New());
    return std::uint64_t(staged.st.st_size) < e.size || staged.Holds(e.New());
}

// What stands at a name, told from the set's new bytes (none: any bytes are another's); not known
// where a call failed, never gone.
Holds HoldingOf(const Found& file, const OldBytes* newBytes) {
    if (file.failed) return Holds::Unknown;
    if (!file.exists) return Holds::Gone;
    if (S_ISLNK(file.st.st_mode)) return Holds::Link;
    if (!S_ISREG(file.st.st_mode)) return Holds::NotAFile;
    return newBytes && file.Holds(*newBytes) ? Holds::NewBytes : Holds::OtherBytes;
}

// What the disk shows of one entry.
struct Seen {
    bool newHere = false;       // the target holds the set's new bytes
    bool oldHere = false;       // the target holds its old bytes (no file, where none stood)
    bool stagedThere = false;   // something stands at the staged name
    bool stagedOwn = false;     // the staged file is there, the set's own
    bool keptThere = false;     // something stands at the kept name
    bool keptLinked = false;    // the kept name is a second name of the target, of the set's form
    bool keptOld = false;       // the kept name holds the old bytes, of the set's form
    bool keptCutShort = false;  // a copy of the old bytes that a crash cut short, of the form
    fs::path inSight;           // a name in sight that holds the old bytes
    Holds holds = Holds::Gone;  // what stands at the target
};

Seen Look(const Parsed& r, const Entry& e, Looker& look) {
    Seen s;
    const Found target = look.Probe(e.target);
    const OldBytes newBytes = e.New();
    s.newHere = !e.removal && target.Holds(newBytes);
    if (e.keptKnown) s.oldHere = e.kept.empty() ? !target.exists : e.old && target.Holds(*e.old);
    s.holds = HoldingOf(target, e.removal ? nullptr : &newBytes);
    if (!e.removal) {
        const Found staged = look.Probe(e.staged);
        s.stagedThere = staged.exists;
        s.stagedOwn = StagedBySet(r, e, staged);
    }
    if (!e.kept.empty()) {
        const Found kept = look.Probe(e.kept);
        s.keptThere = kept.exists;
        if (OwnName(r, e.kept, e.target, true)) {
            s.keptLinked = kept.SameFile(target);
            s.keptOld = e.old && kept.Holds(*e.old);
            s.keptCutShort = e.old && !e.old->link && !s.keptOld && kept.Regular() &&
                             kept.st.st_nlink == 1 && std::uint64_t(kept.st.st_size) < e.old->size;
        }
    }
    for (auto name = e.inSight.rbegin(); name != e.inSight.rend() && e.old; ++name)
        if (look.Probe(*name).Holds(*e.old)) {
            s.inSight = *name;
            break;
        }
    return s;
}

enum class Way { Back, Ahead, Leave };

Way WayOfMark(char mark) {
    return mark == 'U' || mark == 'B' || mark == 'X' ? Way::Back
           : mark == 'D' || mark == 'A'              ? Way::Ahead
                                                     : Way::Leave;
}

bool InEndState(const Entry& e, const Seen& s, Way way) {
    if (way == Way::Ahead) return e.removal ? !s.oldHere || !e.keptKnown : s.newHere;
    return !s.newHere || e.SameBytes();
}

// The set's own names found on the disk for the entry: a staged or kept file holding what the
// record says, or old bytes in sight. These lie on the one disk the set wrote on; a copy of its
// files on another stick does not hold them.
bool OwnNameFound(const Parsed& r, const Seen& s) {
    // A first version's record gives no old bytes: its kept name's form must do.
    return s.stagedOwn || s.keptLinked || s.keptOld || s.keptCutShort || !s.inSight.empty() ||
           (r.version1 && s.keptThere);
}

// The record shows that the set made names for the entry: its staged file, or its kept one.
bool MadeNames(const Parsed& r, const Entry& e) {
    if (r.committing) return !e.removal || !e.kept.empty();
    return e.stagedMade || e.keptMade;
}

// The folders where the set made names and the disk there is not the one it made them on: the
// disk is another now (its record tells the disk it wrote on), or none of its names is found
// though the set is not finished there (a stick taken out, its mount point empty or holding
// another stick, even one with a copy of the set's files). Empty where the set can be finished.
std::vector<fs::path> Away(const Parsed& r, const std::vector<Seen>& seen,
                           const std::vector<fs::path>& otherDisk) {
    // A set that took its way and is in its end state there has nothing left to do there; one
    // left alone, or refused before its renames, has nothing left at all once no name of it is
    // found. (A way after a damaged line proves itself as well as any.)
    const char took = r.way ? r.way : r.wayAfterDamage;
    const Way way = WayOfMark(took);
    // Until a way is taken, every file the set replaces has its old bytes kept (from before its
    // first rename): where it kept any, those names must be found, for a copy of its files on
    // another stick holds their new bytes too. Where it only wrote new files, its record lost
    // the lines that named them, or a way taken has used them up, its new bytes at a file do.
    std::set<fs::path> made, found, kept, newFound;
    for (size_t i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        const fs::path folder = FolderOf(e.target);
        if (MadeNames(r, e)) made.insert(folder);
        if (OwnNameFound(r, seen[i])) found.insert(folder);
        if (r.committing && !took && !e.kept.empty()) kept.insert(folder);
        if (seen[i].newHere && !e.SameBytes()) newFound.insert(folder);
    }
    for (const fs::path& folder : newFound)
        if (!kept.count(folder)) found.insert(folder);
    std::vector<fs::path> away;
    for (const fs::path& folder : otherDisk) {
        away.push_back(folder);
        made.erase(folder);
    }
    for (const fs::path& folder : made) {
        if (found.count(folder) || r.abandoned || took == 'X' || took == 'Z') continue;
        bool done = took != 0;
        for (size_t i = 0; i < r.entries.size() && done; ++i)
            if (FolderOf(r.entries[i].target) == folder)
                done = InEndState(r.entries[i], seen[i], way);
        if (!done) away.push_back(folder);
    }
    return away;
}

// The way a set is finished. The way its record took holds (the set's own U and D, a
// finishing's B and Z); a finishing's A holds while no file is put back. Else the disk must prove
// it for the whole set: ahead where every file it writes holds its new bytes (a roll-back begins
// with the last rename made, so none was undone), back where every file that holds new bytes has
// its old ones at hand; a set cut short before its renames goes back, unless a file already holds
// its new bytes (its record lost the mark that the renames began: the disk proves the way where
// the record still tells every file's old bytes). Anything else (a damaged record, whose lost
// lines may name more files) is left as it is.
Way WayOf(const Parsed& r, const std::vector<Seen>& seen) {
    if (r.abandoned) return Way::Back;
    if (r.damaged || r.way == 'Z') return Way::Leave;
    if (r.way == 'U' || r.way == 'B') return Way::Back;
    if (r.way == 'D') return Way::Ahead;
    bool allNew = true, putBack = false, oldAtHand = true, newBeforeRenames = false, allKept = true;
    for (size_t i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        const Seen& s = seen[i];
        allKept = allKept && e.keptKnown;
        // A file to remove tells nothing: it goes after every rename, while it holds its old
        // bytes, and another program may have written it since.
        if (e.removal) continue;
        const bool newBytes = s.newHere && !e.SameBytes();
        allNew = allNew && s.newHere;
        putBack = putBack || (s.oldHere && !s.newHere);
        newBeforeRenames = newBeforeRenames || newBytes;
        if (newBytes && !e.kept.empty() && !s.keptOld && !s.keptLinked) oldAtHand = false;
        if (newBytes && !e.keptKnown) oldAtHand = false;
    }
    // New bytes before the renames: the record lost its lines from there on (a cut). Where it
    // still tells where every file's old bytes are kept (those lines come after every file is
    // named), only its mark that the renames began is lost, and the disk proves the way as with
    // the mark; else it may have lost files too.
    if (!r.committing && !newBeforeRenames) return Way::Back;
    if (!r.committing && !allKept) return Way::Leave;
    if (r.way == 'A') return putBack ? Way::Leave : Way::Ahead;
    if (allNew) return Way::Ahead;
    return oldAtHand ? Way::Back : Way::Leave;
}

// The way whose end every file of the set holds already, with no name of the set's own left
// beside them: the set ended that way, whatever lines its record lost since.
std::optional<Way> EndState(const Parsed& r, const std::vector<Seen>& seen) {
    bool ahead = true, back = true;
    for (size_t i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        const Seen& s = seen[i];
        if (s.stagedThere || s.keptThere) return std::nullopt;
        if (e.removal) {
            ahead = ahead && e.keptKnown && !s.oldHere;
            back = back && (!e.keptKnown || s.oldHere);
        } else if (!e.SameBytes()) {
            ahead = ahead && s.newHere;
            back = back && (e.keptKnown ? s.oldHere : !s.newHere);
        }
    }
    if (back) return Way::Back;
    if (ahead) return Way::Ahead;
    return std::nullopt;
}

// The folders that any line of a record names, sound or after a damaged one: of its files, of its
// disks, and of old bytes it moved into sight.
std::set<fs::path> FoldersNamed(const Parsed& r) {
    std::set<fs::path> folders(r.folders.begin(), r.folders.end());
    for (const Entry& e : r.entries) folders.insert(FolderOf(e.target));
    for (const Entry& e : r.late) folders.insert(FolderOf(e.target));
    for (const auto& [folder, disk] : r.disks) folders.insert(folder);
    for (const fs::path& name : r.orphansInSight) folders.insert(FolderOf(name));
    return folders;
}

// Whether folder shows the set was there: a name of its own that a line gives (sound or after a
// damaged one), or a file holding the bytes a line records for it. Without the line of its disk,
// this alone tells the disk the set wrote on from an empty mount point, or one gone.
bool FoundIn(const Parsed& r, const std::vector<Seen>& seen, const fs::path& folder, Looker& look) {
    for (size_t i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        const Seen& s = seen[i];
        if (FolderOf(e.target) == folder &&
            (OwnNameFound(r, s) || (!e.removal && s.newHere) || (e.old && s.oldHere)))
            return true;
    }
    for (const Entry& e : r.late) {
        if (FolderOf(e.target) != folder) continue;
        const Found target = look.Probe(e.target);
        if (!e.staged.empty() && (target.Holds(e.New()) || look.Probe(e.staged).exists))
            return true;
        if (e.old && (target.Holds(*e.old) || look.Probe(e.kept).exists)) return true;
        for (const fs::path& name : e.inSight)
            if (look.Probe(name).exists) return true;
    }
    for (const fs::path& name : r.orphansInSight)
        if (FolderOf(name) == folder && look.Probe(name).exists) return true;
    return false;
}

// A name of the set's forms in one of its folders that no record gives: its record lost the line
// (cut, or damaged) that gave it.
struct Orphan {
    fs::path name;
    bool kept = false;       // of the kept form, a regular file or a link (else told as it is)
    bool extraName = false;  // a second name of a file that has a name in sight in its folder
    Found found;
};

// The orphans in the folders of a set and those its damaged lines name. Every folder is listed
// before the records are read: a name a running set made after its listing was recorded before
// it was made.
std::vector<Orphan> FindOrphans(const Parsed& record, const fs::path& recordFolder, Looker& look) {
    const std::set<fs::path> folders = FoldersNamed(record);
    struct Listing {
        fs::path folder;
        std::vector<std::string> names;
    };
    std::vector<Listing> listings;
    for (const fs::path& folder : folders) listings.push_back({folder, look.List(folder)});
    const std::set<fs::path> named = NamesOfAllRecords(recordFolder, look);
    std::vector<Orphan> orphans;
    for (const Listing& l : listings) {
        std::map<ino_t, int> inodes;  // names in sight of each regular file or link
        for (const std::string& name : l.names) {
            if (KeptForm(name) || StagedForm(name)) continue;
            struct stat st;
            const int at = look.FolderOf(l.folder / name);
            if (DiskCalls().statName(at, NameIn(at, l.folder / name), &st) == 0 &&
                (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
                ++inodes[st.st_ino];
        }
        for (const std::string& name : l.names) {
            const fs::path path = l.folder / name;
            if (named.count(path.lexically_normal())) continue;
            if (KeptForm(name)) {
                Found found = look.Probe(path);
                if (!found.exists) continue;
                // A set keeps a file's bytes, or a link's text (a second name of the link);
                // anything else there is none of its own, and is told as it is.
                const bool keeps = found.Regular() || S_ISLNK(found.st.st_mode);
                const bool extra = keeps && found.st.st_nlink > 1 && inodes.count(found.st.st_ino);
                orphans.push_back({path, keeps, extra, std::move(found)});
            } else if (StagedForm(name)) {
                orphans.push_back({path, false, false, {}});
            }
        }
    }
    return orphans;
}

// Finishes the entries of one record the given way. Each step looks at the disk first, so a
// finishing cut short by a crash is taken up again where it stopped; a step whose call fails is
// noted, and the set is then unfinished. Before each step the folder it is in must still be the
// one held: where a folder went away, the finishing of the set stops at once (Away), for nothing
// seen there counts.
class SetFinisher {
public:
    SetFinisher(const Parsed& record, FileSetRecord& file, HeldFolders& held)
        : record_(record), file_(file), held_(held) {}

    // False where a call failed: what is not yet done is in Pending().
    bool Finish(Way way) {
        for (size_t i = record_.entries.size(); i-- > 0 && !away_;) {
            const Entry& e = record_.entries[i];
            Looker look(&held_);
            const Seen s = Look(record_, e, look);
            if (look.Failed()) {
                // In a folder that went away, the call that failed proves nothing.
                errno = look.Error();
                if (WentAway(e.target)) break;
                // What the entry's names hold now cannot be told: nothing is done to them.
                Failed({e.target, e.kept, Holds::Unknown}, look.Error(), look.Where());
                continue;
            }
            if (!e.removal) Staged(e, s);
            if (!e.keptKnown) {
                // Its line of old bytes lost (a cut, a damaged line): a file left with the set's
                // new bytes is named all the same.
                if (way == Way::Leave && s.newHere && !e.SameBytes())
                    named_.push_back({e.target, {}, Holds::NewBytesOldLost});
                continue;
            }
            if (way == Way::Ahead)
                Ahead(e, s);
            else
                BackOrLeave(i, e, s, way);
        }
        std::set<fs::path> folders;
        for (const Entry& e : record_.entries) folders.insert(FolderOf(e.target));
        for (const fs::path& folder : folders) {
            const std::optional<size_t> id = held_.Find(folder);
            if (away_ || !id) continue;
            // A folder that cannot be flushed (some file systems refuse) is no failure, one whose
            // disk no longer answers is away.
            if (calls_.syncFolder(held_.Fd(*id), held_.Itself(*id)) != 0 &&
                held_.Reach(*id) == HeldFolders::Look::Away)
                away_ = true;
        }
        return error_ == 0;
    }
    // Every folder held is still the one held: what the looks found there stands. Where one went
    // away, what was seen there (no name of the set, in an empty mount point) proves nothing.
    void LookAgain() {
        for (size_t id = 0; id < held_.size() && !away_; ++id) {
            const HeldFolders::Look look = held_.Reach(id);
            if (look == HeldFolders::Look::Away) away_ = true;
            if (look == HeldFolders::Look::Unknown) Failed({}, errno, held_.Path(id));
        }
    }
    // A folder of the set went away: the finishing stopped there.
    bool Away() const { return away_; }
    // The names of the set's forms in its folders that no record gives, where its record lost
    // lines (cut, or damaged) that once gave them: kept old bytes go in sight, named with their
    // file where a line after the damage still tells it (else which file they were cannot be
    // told); a second name of a file there goes; a staged name is named, left as it is, for it
    // may be another program's (a transfer tool's) of the same form. Files that hold the new
    // bytes the lines after the damage give are named too.
    void Orphans(const fs::path& recordFolder) {
        Looker look(&held_);
        const std::vector<Orphan> orphans = FindOrphans(record_, recordFolder, look);
        if (look.Failed()) return Failed({}, look.Error(), look.Where());
        std::set<fs::path> told;
        // What an earlier finishing moved into sight is named again while it is there, or may be
        // (it cannot be looked at).
        for (const fs::path& name : record_.orphansInSight)
            if (const Found found = look.Probe(name); found.exists || found.failed)
                named_.push_back({name, {}, Holds::OfAnUnknownFile});
        std::set<fs::path> inSight;
        for (const Entry& e : record_.late)
            for (const fs::path& name : e.inSight)
                if (const Found found = look.Probe(name);
                    e.old && !inSight.count(name) && (found.Holds(*e.old) || found.failed)) {
                    named_.push_back({e.target, name, LateHolding(e, look)});
                    inSight.insert(name);
                    told.insert(e.target);
                }
        for (const Orphan& o : orphans) {
            if (away_) return;
            if (!o.kept) {
                Unproven(o.name);
                continue;
            }
            if (o.extraName) {
                Remove(o.name);
                continue;
            }
            if (const Entry* e = LateEntryOf(o); e) {
                // Its file still holds the bytes kept of it, which the save never changed: the
                // name is a second name of it or a copy byte for byte, and goes with nothing lost
                // and nothing to tell.
                if (!OfALine(o.name) && look.Probe(e->target).Holds(*e->old)) {
                    Remove(o.name);
                    continue;
                }
                std::optional<fs::path> moved;
                if (Here(o.name))
                    moved = MoveInSight(&file_, e->number, e->target, o.name, OfTheSet(),
                                        held_.FdOf(o.name));
                if (!moved) {
                    if (away_ || WentAway(o.name)) return;
                    const int error = errno;
                    Failed({e->target, o.name, Holds::Unknown}, error, o.name);
                    continue;
                }
                named_.push_back({e->target, *moved, LateHolding(*e, look)});
                told.insert(e->target);
                continue;
            }
            // Its name in sight is recorded before the move; one taken meanwhile, another.
            fs::path inSight = o.name.parent_path() / o.name.filename().string().substr(1);
            const int at = held_.FdOf(o.name);
            bool moved =
                file_.Orphan(inSight) && Here(o.name) && MoveToFreeName(o.name, inSight, at);
            if (!moved && !away_ && errno == EEXIST) {
                inSight = TempFile::FreshName(o.name.parent_path(), "Morv", ".old");
                moved =
                    file_.Orphan(inSight) && Here(o.name) && MoveToFreeName(o.name, inSight, at);
            }
            if (!moved) {
                if (away_ || WentAway(o.name)) return;
                const int error = errno;
                Failed({o.name, {}, Holds::OfAnUnknownFile}, error, o.name);
                continue;
            }
            named_.push_back({inSight, {}, Holds::OfAnUnknownFile});
        }
        // The files the lines after the damage give, holding the set's new bytes, whose old
        // bytes are in no file now.
        for (const Entry& e : record_.late) {
            if (e.staged.empty() || told.count(e.target) || Known(e.target)) continue;
            const Found target = look.Probe(e.target);
            if (target.Holds(e.New()) && !(e.old && *e.old == e.New()))
                named_.push_back({e.target, {}, Holds::NewBytesOldLost});
            told.insert(e.target);
        }
        if (look.Failed()) Failed({}, look.Error(), look.Where());
    }
    int Error() const { return error_; }
    const fs::path& FailedAt() const { return failedAt_; }
    std::vector<NotRestoredFile>& Pending() { return pending_; }
    std::vector<NotRestoredFile>& Named() { return named_; }
    std::vector<fs::path>& Unproven() { return unproven_; }

private:
    // A call failed (its errno, taken right after it, and the name it was about).
    void Failed(NotRestoredFile file, int error, const fs::path& at = {}) {
        if (error_ == 0) {
            error_ = error ? error : EIO;
            failedAt_ = at.empty() ? file.file : at;
        }
        if (!file.file.empty()) pending_.push_back(std::move(file));
    }
    // Whether the folder of name is still the one held, right before a step there; where it went
    // away the finishing of the set stops (away_), where it cannot be looked at errno says why.
    bool Here(const fs::path& name) {
        if (away_) return false;
        const fs::path folder = FolderOf(name);
        const std::optional<size_t> id = held_.Find(folder);
        const HeldFolders::Look look = id ? held_.Check(*id) : held_.Hold(folder).look;
        if (look == HeldFolders::Look::Away) away_ = true;
        return look == HeldFolders::Look::Here;
    }
    // After a call about name failed (errno): whether its folder went away, so that the answer
    // proves nothing. errno is kept otherwise.
    bool WentAway(const fs::path& name) {
        const int error = errno;
        // Its disk is asked itself: a stick pulled out of its port answers every call with an
        // error while a stat of the folder's name may still be answered from memory.
        const std::optional<size_t> id = held_.Find(FolderOf(name));
        if (!away_ && id && held_.Reach(*id) == HeldFolders::Look::Away) away_ = true;
        if (!away_) (void)Here(name);
        if (away_) return true;
        errno = error;
        return false;
    }
    // Removes a name the set made; false where it could not, which leaves it for a later
    // finishing (a hidden name, which the record gives and which holds nothing that is not
    // elsewhere, is not named), or where its folder went away.
    bool Remove(const fs::path& name) {
        const int at = held_.FdOf(name);
        if (Here(name) && calls_.unlink(at, NameIn(at, name)) == 0) return true;
        if (away_ || WentAway(name)) return false;
        if (errno == ENOENT) return true;
        const int error = errno;
        if (name.filename().string().starts_with('.'))
            Failed({}, error, name);
        else
            Failed({name, {}, Holds::Leftover}, error);
        return false;
    }
    void Unproven(const fs::path& name) { unproven_.push_back(name); }
    // The entry a line after the damage gives for a kept name, holding its old bytes.
    const Entry* LateEntryOf(const Orphan& o) const {
        for (const Entry& e : record_.late)
            if (e.old && e.kept.lexically_normal() == o.name.lexically_normal() &&
                o.found.Holds(*e.old) && OwnName(record_, e.kept, e.target, true))
                return &e;
        return nullptr;
    }
    // What a file that lines after the damage give holds now, as the user is told it: bytes
    // other than the new ones those lines give are another program's, but for its old bytes back
    // in it, or any where no line gives its new ones: those are told by where its old bytes are.
    Holds LateHolding(const Entry& e, Looker& look) const {
        const OldBytes newBytes = e.New();
        const Found target = look.Probe(e.target);
        const Holds holds = HoldingOf(target, e.staged.empty() ? nullptr : &newBytes);
        const bool oldBytes = holds == Holds::OtherBytes && e.old && target.Holds(*e.old);
        return holds == Holds::OtherBytes && (e.staged.empty() || oldBytes) ? Holds::Unknown
                                                                            : holds;
    }
    // A name that a line gives as a file of the set (sound, or after the damage).
    bool OfALine(const fs::path& name) const {
        const fs::path n = name.lexically_normal();
        for (const std::vector<Entry>* entries : {&record_.entries, &record_.late})
            for (const Entry& e : *entries)
                if (e.target.lexically_normal() == n) return true;
        return false;
    }
    // The files of the set, which no old bytes are moved to: the way back puts a file's own old
    // bytes there, in place of whatever stands there as the set's new ones.
    std::function<bool(const fs::path&)> OfTheSet() const {
        return [this](const fs::path& name) { return OfALine(name); };
    }
    // A file a sound line gives.
    bool Known(const fs::path& target) const {
        return std::any_of(record_.entries.begin(), record_.entries.end(),
                           [&](const Entry& e) { return e.target == target; });
    }

    // The staged file was never put in place (or, ahead, stands there already): it goes, where it
    // is the set's own.
    void Staged(const Entry& e, const Seen& s) {
        if (!s.stagedThere) return;
        if (s.stagedOwn)
            Remove(e.staged);
        else
            Unproven(e.staged);
    }

    void Ahead(const Entry& e, const Seen& s) {
        // A file to remove goes only while it holds the bytes the set kept of it, which the
        // record proves the set's to remove; its kept name after it: while the file stays (its
        // removal failed), so does the name that proves it the set's.
        if (e.removal && !e.kept.empty() && s.oldHere && !Remove(e.target)) return;
        if (e.kept.empty() || !s.keptThere) return;
        if (!s.keptLinked && !s.keptOld && !s.keptCutShort) return Unproven(e.kept);
        Remove(e.kept);
    }

    void BackOrLeave(size_t index, const Entry& e, const Seen& s, Way way) {
        const bool holdsNew = !e.removal && s.newHere && !e.SameBytes();
        if (e.kept.empty()) {
            // A new file goes back to no file only while it holds the set's bytes; left alone,
            // it is named.
            if (!holdsNew) return;
            if (way == Way::Back)
                Remove(e.target);
            else
                named_.push_back({e.target, {}, Holds::NewBytes});
            return;
        }
        fs::path oldBytesAt = s.inSight;
        if (s.keptThere) {
            if (s.keptLinked || s.keptCutShort || (s.keptOld && s.oldHere)) {
                // A second name of the file, of its bytes, or part of a copy that was never
                // whole: nothing is lost with it.
                Remove(e.kept);
                return;
            }
            if (!s.keptOld) {
                Unproven(e.kept);
                if (holdsNew) Unproven(e.target);
                return;
            }
            if (way == Way::Back && holdsNew) {
                const int at = held_.FdOf(e.target);
                if ((!Here(e.target) ||
                     calls_.rename(at, NameIn(at, e.kept), at, NameIn(at, e.target)) != 0) &&
                    !away_ && !WentAway(e.target))
                    Failed({e.target, e.kept, Holds::NewBytes}, errno);
                return;
            }
            // Bytes another program wrote since (or no file), or a set left as it is: the old
            // bytes go in sight beside their file, recorded first.
            std::optional<fs::path> moved;
            if (Here(e.target))
                moved =
                    MoveInSight(&file_, index, e.target, e.kept, OfTheSet(), held_.FdOf(e.target));
            if (!moved) {
                if (away_ || WentAway(e.target)) return;
                const int error = errno;
                return Failed({e.target, e.kept, s.holds}, error);
            }
            oldBytesAt = *moved;
        } else if (oldBytesAt.empty()) {
            // Its old bytes are nowhere: a file left with the set's new ones is named.
            if (holdsNew) named_.push_back({e.target, {}, Holds::NewBytesOldLost});
            return;
        }
        if (s.oldHere) {
            // Its old bytes are back in it; a copy moved into sight before stays named.
            if (!s.inSight.empty()) named_.push_back({e.target, s.inSight, Holds::Unknown});
            return;
        }
        named_.push_back({e.target, oldBytesAt, s.holds});
    }

    const Parsed& record_;
    FileSetRecord& file_;
    HeldFolders& held_;
    bool away_ = false;
    const DiskSyncCalls calls_ = DiskCalls();
    int error_ = 0;
    fs::path failedAt_;
    std::vector<NotRestoredFile> pending_, named_;
    std::vector<fs::path> unproven_;
};

// The files a set writes or removes.
std::vector<fs::path> FilesOf(const Parsed& r) {
    std::vector<fs::path> files;
    for (const Entry& e : r.entries) files.push_back(e.target);
    return files;
}

// Where the set keeps what it has not put in place, as any line of its record gives it (also one
// after a damaged line): each file's old bytes (hidden, or in sight), old bytes of files no line
// gives any more, moved into sight, and its staged files that may still be there; each name once.
std::vector<NotRestoredFile> HiddenNames(const Parsed& r) {
    std::vector<NotRestoredFile> names;
    std::set<fs::path> given;
    auto add = [&](NotRestoredFile n) {
        const fs::path& name = n.kept.empty() ? n.file : n.kept;
        if (given.insert(name.lexically_normal()).second) names.push_back(std::move(n));
    };
    for (const std::vector<Entry>* entries : {&r.entries, &r.late})
        for (const Entry& e : *entries) {
            if (!e.kept.empty()) add({e.target, e.kept, Holds::Unknown});
            for (const fs::path& name : e.inSight) add({e.target, name, Holds::Unknown});
            // Staged files not yet renamed into place (before the renames, every one).
            if (!e.removal && !e.staged.empty()) add({e.staged, {}, Holds::Staged});
        }
    for (const fs::path& name : r.orphansInSight) add({name, {}, Holds::OfAnUnknownFile});
    return names;
}

// What a set that cannot take its way leaves, where the way is back or left alone: each file
// that does not hold its old bytes (new ones, or another program's), with where they are.
std::vector<NotRestoredFile> Mixed(const Parsed& r, const std::vector<Seen>& seen, Way way) {
    std::vector<NotRestoredFile> mixed;
    if (way == Way::Ahead) return mixed;
    for (size_t i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        const Seen& s = seen[i];
        if (!e.keptKnown || s.oldHere || (s.newHere && e.SameBytes())) continue;
        if (e.kept.empty()) {
            if (s.newHere) mixed.push_back({e.target, {}, Holds::NewBytes});
            continue;
        }
        mixed.push_back({e.target, s.inSight.empty() ? e.kept : s.inSight, s.holds});
    }
    return mixed;
}

// Finishes one set; false where its record stays (its files are away, or a call failed).
bool FinishSet(FileSetRecord& file, const fs::path& recordPath, const Parsed& r,
               const fs::path& recordFolder, FinishedFileSets& finished) {
    auto keep = [&](std::vector<NotRestoredFile> pending, std::vector<fs::path> away, int error,
                    fs::path at = {}) {
        UnfinishedFileSet set;
        set.files = FilesOf(r);
        set.pending = std::move(pending);
        set.away = std::move(away);
        set.error = error;
        set.failedAt = std::move(at);
        set.record = recordPath;
        finished.unfinished.push_back(std::move(set));
        return false;
    };
    // Each folder any line names is held with its disk check: opened before its entries are
    // looked at (in it), its name still leading there once its disk is told, so that what the
    // looks found lies on the disk told. Each step of the finishing is made in the folder opened,
    // and looks at its name again first.
    HeldFolders held;
    Looker look(&held);
    const std::set<fs::path> folders = FoldersNamed(r);
    for (const fs::path& folder : folders)
        if (held.Begin(folder).look == HeldFolders::Look::Unknown) {
            look.Note(folder, errno);
            break;
        }
    if (look.Failed()) return keep(HiddenNames(r), {}, look.Error(), look.Where());
    std::vector<Seen> seen;
    seen.reserve(r.entries.size());
    for (const Entry& e : r.entries) seen.push_back(Look(r, e, look));
    // A folder that any line names holds none of the set's names where it is not there, or lies
    // on another disk now than the one the set wrote on (its line of the disk tells). Where a
    // damaged record lost that line, the disk is the set's only where its names are found there.
    std::vector<fs::path> otherDisk;
    for (const fs::path& folder : folders) {
        const std::optional<std::string> now = look.Disk(folder);
        if (look.Failed()) break;
        const HeldFolders::Look same = held.Told(*held.Find(folder), now);
        if (same == HeldFolders::Look::Unknown) {
            look.Note(folder, errno);
            break;
        }
        const auto disk = r.disks.find(folder);
        if (same == HeldFolders::Look::Away || !now ||
            (disk != r.disks.end() ? *now != disk->second
                                   : r.damaged && !r.version1 && !FoundIn(r, seen, folder, look)))
            otherDisk.push_back(folder);
    }
    if (look.Failed()) return keep(HiddenNames(r), {}, look.Error(), look.Where());
    if (std::vector<fs::path> away = Away(r, seen, otherDisk); !away.empty())
        return keep(HiddenNames(r), std::move(away), 0);
    Way way = WayOf(r, seen);
    // A damaged record whose files all hold the end of one way, with no name of the set left
    // (nor one its lost lines gave, nor one an earlier finishing moved into sight), ended that way.
    bool ended = false;
    const bool inSightBefore =
        !r.orphansInSight.empty() || std::any_of(r.late.begin(), r.late.end(),
                                                 [](const Entry& e) { return !e.inSight.empty(); });
    if (way == Way::Leave && r.damaged && !r.version1 && !inSightBefore) {
        const std::optional<Way> end = EndState(r, seen);
        if (end && FindOrphans(r, recordFolder, look).empty() && !look.Failed()) {
            way = *end;
            ended = true;
        }
        if (look.Failed()) return keep(HiddenNames(r), {}, look.Error(), look.Where());
    }
    const char mark = way == Way::Back ? 'B' : way == Way::Ahead ? 'A' : 'Z';
    const bool taken = (way == Way::Back && (r.way == 'U' || r.way == 'B' || r.abandoned)) ||
                       (way == Way::Ahead && (r.way == 'D' || r.way == 'A')) ||
                       (way == Way::Leave && r.way == 'Z');
    // The way is on the disk before the first step: a finishing cut short goes on the same way. A
    // first version's record takes no line; it is only left alone, with nothing to record.
    // After a damaged record the way follows its damaged lines, which still tell where its
    // names may lie; elsewhere it takes the place of what is torn (a line added after a torn one
    // would be read as part of it, and lost).
    const size_t at = r.damaged ? std::string::npos : r.soundBytes;
    if ((!taken || r.damaged || r.torn) && !r.version1 && !file.TakeWay(at, mark)) {
        const int error = errno ? errno : EIO;
        return keep(Mixed(r, seen, way), {}, error, recordPath);
    }
    SetFinisher finisher(r, file, held);
    bool done = finisher.Finish(way);
    // Names the record does not give may be left where it lost lines: it is damaged, or was cut
    // before its renames (with lines not yet on the disk).
    const bool linesLost = way == Way::Leave || (!r.committing && !r.abandoned);
    if (linesLost && !ended && !r.version1 && !finisher.Away()) finisher.Orphans(recordFolder);
    // A folder that went away in the middle: the set waits for it, its way taken, as one whose
    // disk was away from the start.
    finisher.LookAgain();
    if (finisher.Away())
        return keep(HiddenNames(r), held.AwayFolders(), finisher.Error(), finisher.FailedAt());
    done = done && finisher.Error() == 0;
    if (!done) {
        // What was named so far is named again, with the rest, once the set is finished.
        std::vector<NotRestoredFile> pending = std::move(finisher.Pending());
        pending.insert(pending.end(), finisher.Named().begin(), finisher.Named().end());
        return keep(std::move(pending), {}, finisher.Error(), finisher.FailedAt());
    }
    const bool left = way == Way::Leave;
    auto& named = left ? finished.leftAsTheyAre : finished.notRestored;
    auto& unproven = left ? finished.leftUnproven : finished.unproven;
    named.insert(named.end(), finisher.Named().begin(), finisher.Named().end());
    unproven.insert(unproven.end(), finisher.Unproven().begin(), finisher.Unproven().end());
    ++(way == Way::Back    ? finished.undone
       : way == Way::Ahead ? finished.completed
                           : finished.leftAlone);
    return true;
}

// A set whose record (or record folder) could not be looked at: which files it names cannot be
// told.
UnfinishedFileSet Unreadable(const fs::path& path, int error) {
    UnfinishedFileSet set;
    set.error = error ? error : EIO;
    set.failedAt = path;
    if (path.filename().string().starts_with(kRecordPrefix)) set.record = path;
    set.unknownFiles = true;
    return set;
}

// A set whose record cannot be taken now (the lock of the folder or of the record failed, or it
// cannot be opened to be written): told with its files and where it keeps their old bytes, as far
// as the record can be read, and left as it is.
UnfinishedFileSet NotTaken(const fs::path& path, const fs::path& failedAt, int error) {
    Looker look;
    const std::optional<Parsed> record = look.Record(path);
    if (!record) return Unreadable(path, look.Failed() ? look.Error() : error);
    UnfinishedFileSet set;
    set.files = FilesOf(*record);
    set.pending = HiddenNames(*record);
    set.error = error ? error : EIO;
    set.failedAt = failedAt;
    set.record = path;
    return set;
}

// A record left alone, told with what can be read of it.
ForeignFileSetRecord Foreign(const fs::path& path, const struct stat& st) {
    ForeignFileSetRecord foreign{path,
                                 {},
                                 unsigned(st.st_uid),
                                 unsigned(st.st_mode & 07777),
                                 unsigned(st.st_nlink),
                                 S_ISLNK(st.st_mode)};
    Looker look;
    if (!foreign.link)
        if (const std::optional<Parsed> record = look.Record(path))
            foreign.files = FilesOf(*record);
    return foreign;
}

}  // namespace

std::optional<std::vector<NotRestoredFile>> HiddenNamesOf(const fs::path& record,
                                                          const std::vector<fs::path>& folders) {
    const FileReadResult read = ReadRegularFile(record, kDocumentFileLimit);
    if (!read.ok()) {
        if (read.status == FileReadStatus::Missing) errno = ENOENT;
        if (errno == 0) errno = EIO;
        return std::nullopt;
    }
    const std::optional<Parsed> parsed = Parse(read.bytes);
    if (!parsed) return std::vector<NotRestoredFile>{};
    std::vector<NotRestoredFile> names = HiddenNames(*parsed);
    if (folders.empty()) return names;
    std::set<fs::path> in;
    for (const fs::path& folder : folders) in.insert(folder.lexically_normal());
    std::erase_if(names, [&](const NotRestoredFile& n) {
        return !in.count(FolderOf(n.kept.empty() ? n.file : n.kept).lexically_normal());
    });
    return names;
}

FinishedFileSets FinishCutShortFileSets(const fs::path& folder) {
    FinishedFileSets finished;
    if (folder.empty()) return finished;
    const DiskSyncCalls calls = DiskCalls();
    struct stat st;
    // No folder (or a file in its place, where no record can be) holds no record.
    if (calls.statPath(AT_FDCWD, folder.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            finished.unfinished.push_back(Unreadable(folder, errno));
        return finished;
    }
    if (!S_ISDIR(st.st_mode)) return finished;
    // The records no running set holds, locked while the folder lock keeps new ones from being
    // made half way. Where a lock cannot be held, the records are only read, and told.
    std::vector<FileSetRecord> records;
    std::vector<std::pair<fs::path, int>> taken;
    {
        FolderLock lock(folder, LOCK_EX);
        const int lockError = lock.Held() ? 0 : errno ? errno : EIO;
        Looker look;
        const std::vector<std::string> names = look.List(folder);
        if (look.Failed()) {
            finished.unfinished.push_back(Unreadable(folder, look.Error()));
            return finished;
        }
        for (const std::string& name : names) {
            if (!name.starts_with(kRecordPrefix) || !name.ends_with(kRecordSuffix)) continue;
            const fs::path path = folder / name;
            struct stat st;
            if (lockError != 0) {
                if (calls.statName(AT_FDCWD, path.c_str(), &st) == 0 && !OwnRecord(st))
                    finished.foreign.push_back(Foreign(path, st));
                else
                    finished.unfinished.push_back(NotTaken(path, folder / ".lock", lockError));
                continue;
            }
            // Lines are only ever added at its end (the way, names in sight).
            const int fd =
                calls.open(AT_FDCWD, path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0);
            const int error = errno;
            if (fd < 0) {
                // Gone meanwhile (its set ended), or one this program did not make.
                if (error == ENOENT) continue;
                if (calls.statName(AT_FDCWD, path.c_str(), &st) == 0 && !OwnRecord(st))
                    finished.foreign.push_back(Foreign(path, st));
                else
                    finished.unfinished.push_back(NotTaken(path, path, error));
                continue;
            }
            if (calls.statOpen(fd, &st) != 0) {
                finished.unfinished.push_back(NotTaken(path, path, errno));
                ::close(fd);
                continue;
            }
            if (!OwnRecord(st)) {
                ::close(fd);
                finished.foreign.push_back(Foreign(path, st));
                continue;
            }
            if (calls.lock(fd, LOCK_EX | LOCK_NB) != 0) {
                // Held by its running set (or a finishing of another instance).
                const int error = errno;
                ::close(fd);
                if (error != EWOULDBLOCK)
                    finished.unfinished.push_back(NotTaken(path, path, error));
                continue;
            }
            records.push_back(FileSetRecord::Adopt(path, fd));
            taken.emplace_back(path, fd);
        }
    }
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& [path, fd] = taken[i];
        FileReadResult read;
        if (calls.statOpen(fd, &st) == 0)
            read = ReadOpenFile(fd, std::uint64_t(st.st_size), kDocumentFileLimit);
        if (!read.ok()) {
            // A record that cannot be read now is not given up.
            finished.unfinished.push_back(Unreadable(path, errno));
            records[i].Keep();
            continue;
        }
        // A record without its header was cut short before it named any file: it goes.
        const std::optional<Parsed> record = Parse(read.bytes);
        if (record && !FinishSet(records[i], path, *record, folder, finished)) records[i].Keep();
    }
    return finished;
}

}  // namespace platform
