// The finishing of sets of files that a crash (or a failing disk) cut short, from their records.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/FileRead.h"
#include "platform/FileSetRecord.h"
#include "platform/FileSetRecordFormat.h"
#include "platform/Paths.h"

namespace platform {

namespace fs = std::filesystem;
using namespace setrecord;
using Holds = NotRestoredFile::Holds;

namespace {

bool Exists(const fs::path& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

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

// Every name the sound lines of a record in folder give (staged, kept, in sight), of sets being
// finished or still running: each set records a name before it makes it, so a name of the set's
// forms that none gives (once the folder was listed) is no running set's.
std::set<fs::path> NamesOfAllRecords(const fs::path& folder) {
    std::set<fs::path> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kRecordPrefix) || !name.ends_with(kRecordSuffix)) continue;
        const FileReadResult read = ReadRegularFile(entry.path(), kDocumentFileLimit);
        const std::optional<Parsed> record = read.ok() ? Parse(read.bytes) : std::nullopt;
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
bool StagedBySet(const Entry& e) {
    struct stat st;
    if (!OfOwnForm(e.staged, e.target, false) || ::lstat(e.staged.c_str(), &st) != 0) return false;
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return NameHolds(e.staged, e.New());
    return std::uint64_t(st.st_size) < e.size || NameHolds(e.staged, e.New());
}

// What the disk shows of one entry when the finishing begins.
struct Seen {
    bool newHere = false;       // the target holds the set's new bytes
    bool oldHere = false;       // the target holds its old bytes (no file, where none stood)
    bool stagedOwn = false;     // the staged file is there, the set's own
    bool keptLinked = false;    // the kept name is a second name of the target, of the set's form
    bool keptOld = false;       // the kept name holds the old bytes, of the set's form
    bool keptCutShort = false;  // a copy of the old bytes that a crash cut short, of the form
    bool keptThere = false;     // the kept name is there, of the set's form
    fs::path inSight;           // a name in sight that holds the old bytes
};

Seen Look(const Entry& e) {
    Seen s;
    s.newHere = !e.removal && NameHolds(e.target, e.New());
    if (e.keptKnown)
        s.oldHere = e.kept.empty() ? !Exists(e.target) : e.old && NameHolds(e.target, *e.old);
    s.stagedOwn = !e.removal && Exists(e.staged) && StagedBySet(e);
    if (!e.kept.empty() && OfOwnForm(e.kept, e.target, true)) {
        s.keptThere = Exists(e.kept);
        s.keptLinked = SameFile(e.kept, e.target);
        s.keptOld = e.old && NameHolds(e.kept, *e.old);
        struct stat st;
        s.keptCutShort = e.old && !e.old->link && !s.keptOld && ::lstat(e.kept.c_str(), &st) == 0 &&
                         S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                         std::uint64_t(st.st_size) < e.old->size;
    }
    for (auto name = e.inSight.rbegin(); name != e.inSight.rend() && e.old; ++name)
        if (NameHolds(*name, *e.old)) {
            s.inSight = *name;
            break;
        }
    return s;
}

enum class Way { Back, Ahead, Leave };

// What stands at an entry's file now (a file to remove has no new bytes).
Holds Holding(const Entry& e) {
    const OldBytes newBytes = e.New();
    return e.removal ? HoldsNow(e.target) : HoldsNow(e.target, &newBytes);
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

// The folders where the set made names and none of them is found, though the set is not
// finished there: the stick they lie on is out (its mount point empty, or another stick on it),
// or the files are gone. Empty where the set can be finished.
std::vector<fs::path> Away(const Parsed& r, const std::vector<Seen>& seen) {
    // A set that took its way and is in its end state there has nothing left to do there; one
    // left alone has nothing left at all once no name of it is found. (A way after a damaged
    // line proves itself as well as any.)
    const char took = r.way ? r.way : r.wayAfterDamage;
    const Way way = took == 'U' || took == 'B'   ? Way::Back
                    : took == 'D' || took == 'A' ? Way::Ahead
                                                 : Way::Leave;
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
    for (const fs::path& folder : made) {
        if (found.count(folder) || r.abandoned || took == 'Z') continue;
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
// its new bytes. Anything else (a damaged record, whose lost lines may name more files) is left
// as it is.
Way WayOf(const Parsed& r, const std::vector<Seen>& seen) {
    if (r.abandoned) return Way::Back;
    if (r.damaged || r.way == 'Z') return Way::Leave;
    if (r.way == 'U' || r.way == 'B') return Way::Back;
    if (r.way == 'D') return Way::Ahead;
    bool allNew = true, putBack = false, oldAtHand = true, newBeforeRenames = false;
    for (size_t i = 0; i < r.entries.size(); ++i) {
        const Entry& e = r.entries[i];
        const Seen& s = seen[i];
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
    if (!r.committing) return newBeforeRenames ? Way::Leave : Way::Back;
    if (r.way == 'A') return putBack ? Way::Leave : Way::Ahead;
    if (allNew) return Way::Ahead;
    return oldAtHand ? Way::Back : Way::Leave;
}

// Finishes the entries of one record the given way. Each step looks at the disk first, so a
// finishing cut short by a crash is taken up again where it stopped; a step whose call fails is
// noted, and the set is then unfinished.
class SetFinisher {
public:
    SetFinisher(const Parsed& record, FileSetRecord& file) : record_(record), file_(file) {}

    // False where a call failed: what is not yet done is in Pending().
    bool Finish(Way way) {
        for (size_t i = record_.entries.size(); i-- > 0;) {
            const Entry& e = record_.entries[i];
            const Seen s = Look(e);
            if (!e.removal) Staged(e, s);
            if (!e.keptKnown) continue;
            if (way == Way::Ahead)
                Ahead(e, s);
            else
                BackOrLeave(i, e, s, way);
        }
        std::set<fs::path> folders;
        for (const Entry& e : record_.entries) folders.insert(FolderOf(e.target));
        for (const fs::path& folder : folders) (void)calls_.syncFolder(folder.c_str());
        return error_ == 0;
    }
    // The names of the set's forms in its folders that no record gives, where its record lost
    // lines (cut, or damaged) that once gave them: kept old bytes go in sight, named (which file
    // they were cannot be told); a second name of a file there goes; a staged name is named, left
    // as it is, for it may be another program's (a transfer tool's) of the same form.
    void Orphans(const fs::path& recordFolder) {
        std::set<fs::path> folders(record_.folders.begin(), record_.folders.end());
        for (const Entry& e : record_.entries) folders.insert(FolderOf(e.target));
        // Every folder is listed before the records are read: a name a running set made after
        // its listing was recorded before it was made.
        struct Listing {
            fs::path folder;
            std::vector<std::string> names;
            std::map<ino_t, int> inodes;  // names of each regular file
        };
        std::vector<Listing> listings;
        for (const fs::path& folder : folders) {
            Listing& l = listings.emplace_back(Listing{folder, {}, {}});
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                l.names.push_back(entry.path().filename().string());
                struct stat st;
                if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode))
                    ++l.inodes[st.st_ino];
            }
        }
        const std::set<fs::path> named = NamesOfAllRecords(recordFolder);
        for (Listing& l : listings)
            for (const std::string& name : l.names) {
                const fs::path path = l.folder / name;
                if (named.count(path.lexically_normal())) continue;
                struct stat st;
                if (KeptForm(name) && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                    if (st.st_nlink > 1 && l.inodes[st.st_ino] > 1) {
                        Remove(path);
                        continue;
                    }
                    fs::path inSight = l.folder / name.substr(1);
                    if (Exists(inSight)) inSight = TempFile::FreshName(l.folder, "Morv", ".old");
                    if (calls_.rename(path.c_str(), inSight.c_str()) != 0)
                        Failed({path, {}, Holds::OfAnUnknownFile});
                    else
                        named_.push_back({inSight, {}, Holds::OfAnUnknownFile});
                } else if (StagedForm(name)) {
                    Unproven(path);
                }
            }
    }
    int Error() const { return error_; }
    std::vector<NotRestoredFile>& Pending() { return pending_; }
    std::vector<NotRestoredFile>& Named() { return named_; }
    std::vector<fs::path>& Unproven() { return unproven_; }

private:
    void Failed(NotRestoredFile file) {
        if (error_ == 0) error_ = errno ? errno : EIO;
        pending_.push_back(std::move(file));
    }
    // Removes a name the set made; false where it could not, which leaves it for a later
    // finishing (a hidden name, which the record gives and which holds nothing that is not
    // elsewhere, is not named).
    bool Remove(const fs::path& name) {
        if (calls_.unlink(name.c_str()) == 0 || errno == ENOENT) return true;
        if (name.filename().string().starts_with('.')) {
            if (error_ == 0) error_ = errno;
            return false;
        }
        Failed({name, {}, Holds::Leftover});
        return false;
    }
    void Unproven(const fs::path& name) { unproven_.push_back(name); }

    // The staged file was never put in place (or, ahead, stands there already): it goes, where it
    // is the set's own.
    void Staged(const Entry& e, const Seen& s) {
        if (!Exists(e.staged)) return;
        if (s.stagedOwn)
            Remove(e.staged);
        else
            Unproven(e.staged);
    }

    void Ahead(const Entry& e, const Seen& s) {
        if (e.kept.empty() || !Exists(e.kept)) return;
        if (!s.keptLinked && !s.keptOld && !s.keptCutShort) return Unproven(e.kept);
        // A file to remove goes only while it holds the bytes the set kept, its kept name after
        // it: while the file stays (its removal failed), so does the name that proves it the
        // set's.
        if (e.removal && s.oldHere && !Remove(e.target)) return;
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
        if (Exists(e.kept)) {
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
                if (calls_.rename(e.kept.c_str(), e.target.c_str()) != 0)
                    Failed({e.target, e.kept, Holds::NewBytes});
                return;
            }
            // Bytes another program wrote since (or no file), or a set left as it is: the old
            // bytes go in sight beside their file, recorded first.
            const std::optional<fs::path> moved = MoveInSight(&file_, index, e.target, e.kept);
            if (!moved) return Failed({e.target, e.kept, Holding(e)});
            oldBytesAt = *moved;
        } else if (oldBytesAt.empty()) {
            // Its old bytes are nowhere: a file left with the set's new ones is named.
            if (holdsNew) Unproven(e.target);
            return;
        }
        if (s.oldHere) return;
        named_.push_back({e.target, oldBytesAt, Holding(e)});
    }

    const Parsed& record_;
    FileSetRecord& file_;
    const DiskSyncCalls calls_ = DiskCalls();
    int error_ = 0;
    std::vector<NotRestoredFile> pending_, named_;
    std::vector<fs::path> unproven_;
};

// The files a set writes or removes.
std::vector<fs::path> FilesOf(const Parsed& r) {
    std::vector<fs::path> files;
    for (const Entry& e : r.entries) files.push_back(e.target);
    return files;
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
        mixed.push_back({e.target, s.inSight.empty() ? e.kept : s.inSight, Holding(e)});
    }
    return mixed;
}

// Finishes one set; false where its record stays (its files are away, or a call failed).
bool FinishSet(FileSetRecord& file, const Parsed& r, const fs::path& recordFolder,
               FinishedFileSets& finished) {
    std::vector<Seen> seen;
    seen.reserve(r.entries.size());
    for (const Entry& e : r.entries) seen.push_back(Look(e));
    if (std::vector<fs::path> away = Away(r, seen); !away.empty()) {
        finished.unfinished.push_back({FilesOf(r), {}, std::move(away), 0});
        return false;
    }
    const Way way = WayOf(r, seen);
    const char mark = way == Way::Back ? 'B' : way == Way::Ahead ? 'A' : 'Z';
    const bool taken = (way == Way::Back && (r.way == 'U' || r.way == 'B' || r.abandoned)) ||
                       (way == Way::Ahead && (r.way == 'D' || r.way == 'A')) ||
                       (way == Way::Leave && r.way == 'Z');
    // The way is on the disk before the first step: a finishing cut short goes on the same way. A
    // first version's record takes no line; it is only left alone, with nothing to record.
    // After a damaged record the way follows its damaged lines, which still tell where its
    // names may lie; elsewhere it takes the place of what is torn.
    const size_t at = r.damaged ? std::string::npos : r.soundBytes;
    if ((!taken || r.damaged) && !r.version1 && !file.TakeWay(at, mark)) {
        finished.unfinished.push_back({FilesOf(r), Mixed(r, seen, way), {}, errno ? errno : EIO});
        return false;
    }
    SetFinisher finisher(r, file);
    bool done = finisher.Finish(way);
    if (way == Way::Leave && !r.version1) finisher.Orphans(recordFolder);
    done = done && finisher.Error() == 0;
    if (!done) {
        // What was named so far is named again, with the rest, once the set is finished.
        std::vector<NotRestoredFile> pending = std::move(finisher.Pending());
        pending.insert(pending.end(), finisher.Named().begin(), finisher.Named().end());
        finished.unfinished.push_back({FilesOf(r), std::move(pending), {}, finisher.Error()});
        return false;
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

// A record this user's program made: a file of its own (one name, nobody else may write it, as
// the program makes them), which alone may tell a finishing to rename or remove a file. Anything
// else in the folder is left as it is.
bool OwnRecord(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           st.st_nlink == 1 && (st.st_mode & 022) == 0;
}

}  // namespace

FinishedFileSets FinishCutShortFileSets(const fs::path& folder) {
    FinishedFileSets finished;
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return finished;
    // The records no running set holds, locked while the folder lock keeps new ones from being
    // made half way.
    std::vector<FileSetRecord> records;
    std::vector<int> fds;
    {
        FolderLock lock(folder, LOCK_EX);
        if (!lock.Held()) return finished;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with(kRecordPrefix) || !name.ends_with(kRecordSuffix)) continue;
            // Lines are only ever added at its end (the way, names in sight).
            const int fd = ::open(entry.path().c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0) continue;
            if (!OwnRecord(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                continue;
            }
            records.push_back(FileSetRecord::Adopt(entry.path(), fd));
            fds.push_back(fd);
        }
    }
    for (size_t i = 0; i < records.size(); ++i) {
        struct stat st;
        FileReadResult read;
        if (::fstat(fds[i], &st) == 0)
            read = ReadOpenFile(fds[i], std::uint64_t(st.st_size), kDocumentFileLimit);
        if (!read.ok()) {
            // A record that cannot be read now is not given up.
            finished.unfinished.push_back({{}, {}, {}, EIO});
            records[i].Keep();
            continue;
        }
        // A record without its header was cut short before it named any file: it goes.
        const std::optional<Parsed> record = Parse(read.bytes);
        if (record && !FinishSet(records[i], *record, folder, finished)) records[i].Keep();
    }
    return finished;
}

}  // namespace platform
