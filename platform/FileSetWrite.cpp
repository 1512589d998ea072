// Before the first rename, the old bytes of every file to be replaced are kept under a second name
// beside it (a hard link, else a copy), so that a rename that fails half way can be undone, and
// so that what a file holds is checked on the very bytes the set replaces.
#include "platform/FileSetWrite.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/ContentHash.h"
#include "platform/FileRead.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A copy takes the place of a symbolic link or a file that may be written; a read-only file
// stays read-only, and whatever else stands at the name is left alone.
bool MayReplaceName(const fs::path& name) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode)) return true;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 && ::access(name.c_str(), W_OK) == 0;
}

// Whether one flush of the file system an open file lies on (syncfs) puts it on the disk: a FUSE
// driver (a FAT stick's) is never asked by it, so each of its files is flushed by itself.
bool FlushedWithItsFileSystem(int fd) {
    struct statfs info;
    constexpr decltype(info.f_type) kFuse = 0x65735546;
    return ::fstatfs(fd, &info) == 0 && info.f_type != kFuse;
}

// One file in one state: its identity, size and times (the change time too, unless a second name
// given since changed it).
bool SameState(const struct stat& a, const struct stat& b, bool changeTime = true) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           (!changeTime ||
            (a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec));
}

}  // namespace

FileSetWrite::~FileSetWrite() {
    // A set that was never committed leaves nothing of its own.
    if (!staged_.empty() || record_) Abandon(nullptr);
}

void FileSetWrite::HoldFolder(const fs::path& folder, std::string disk) {
    held_.Expect(folder, std::move(disk));
    // Held from its caller's check on: whatever stands at its name later, the set's steps reach
    // the folder opened now. One that cannot be looked at now is tried again at its first step.
    (void)held_.Hold(folder);
}

bool FileSetWrite::Fail(std::optional<size_t> index, const fs::path& file, int error,
                        std::vector<OldFile>* old) {
    failed_ = file;
    failedIndex_ = index;
    failedError_ = error;
    Abandon(old);
    return false;
}

bool FileSetWrite::FailRecord(std::vector<OldFile>* old) {
    // No set runs that its record could not finish after a crash.
    recordFailed_ = true;
    return Fail(std::nullopt, FileSetRecordFolder(), errno ? errno : EIO, old);
}

bool FileSetWrite::FailIn(size_t folder, std::optional<size_t> index, const fs::path& file,
                          std::vector<OldFile>* old) {
    const int error = errno;
    if (WentAway(folder)) return FailAway(folder, index, file, old);
    return Fail(index, file, error, old);
}

bool FileSetWrite::FailAway(size_t folder, std::optional<size_t> index, const fs::path& file,
                            std::vector<OldFile>* old) {
    NoteAway(folder, index, file);
    Abandon(old);
    return false;
}

void FileSetWrite::NoteAway(size_t folder, std::optional<size_t> index, const fs::path& file) {
    held_.MarkAway(folder);
    if (!failed_.empty()) return;
    failed_ = file;
    failedIndex_ = index;
    failedError_ = 0;
    for (size_t i = 0; i < staged_.size(); ++i)
        if (staged_[i].folder == folder) {
            failed_ = staged_[i].file;
            failedIndex_ = i;
            return;
        }
    for (const Guard& g : guards_)
        if (g.folder == folder || g.targetFolder == folder) {
            failed_ = g.file;
            failedIndex_.reset();
            return;
        }
}

bool FileSetWrite::WentAway(size_t folder) {
    const int error = errno;
    // Its disk is asked itself: a stick pulled out of its port answers every call with an error
    // while a stat of the folder's name may still be answered from memory.
    if (held_.Reach(folder) == Look::Away) return true;
    errno = error;
    return false;
}

bool FileSetWrite::HoldFor(const fs::path& target, size_t index, const fs::path& file,
                           size_t& folder) {
    const fs::path where = FolderOf(target);
    const HeldFolders::Held held = held_.Hold(where);
    folder = held.id;
    if (held.look == Look::Away) return FailAway(folder, index, file);
    if (held.look == Look::Unknown) return Fail(index, file, errno);
    // The line of its disk carries the disk the hold told.
    if (record_ && !record_->NoteDisk(where, held_.Disk(folder))) return FailRecord();
    return true;
}

void FileSetWrite::Abandon(std::vector<OldFile>* old) {
    // Refused before its renames: no file changed. The record says so before the names it
    // gives go, so that a crash in the middle of their removal leaves a record that is done
    // wherever they are not found. Where it cannot say so, the names stay with the record, for
    // a later finishing to remove: gone without it, they would leave a record that waits for
    // them for ever. Names in a folder that went away stay, with the record.
    if (record_ && !record_->Abandoning()) {
        Pending({}, true, errno, record_->Path());
        KeepStaged();
        End(old);
        return;
    }
    if (old) RemoveKept(*old);
    RemoveStaged();
    End(old);
}

void FileSetWrite::End(const std::vector<OldFile>* old) {
    // The record goes after the files it names; where one of them could not be removed (or put
    // back), or lies in a folder that went away, it stays, for a later finishing.
    if (!held_.AwayFolders().empty()) {
        UnfinishedFileSet& left = Left();
        left.away = held_.AwayFolders();
        std::vector<NotRestored> kept = KeptAway(old);
        left.pending.insert(left.pending.end(), kept.begin(), kept.end());
    }
    KeepStaged();  // what is not removed by now stays
    staged_.clear();
    // A set stopped only by a folder that went away before it made anything there keeps no
    // record: no name of its own is left for a finishing to see to.
    const bool leftNames =
        unfinished_ && (unfinished_->error != 0 || !unfinished_->pending.empty());
    if (leftNames && record_) {
        unfinished_->record = record_->Path();
        record_->Keep();
    }
    record_.reset();
}

std::vector<FileSetWrite::NotRestored> FileSetWrite::KeptAway(const std::vector<OldFile>* old) {
    const std::vector<fs::path>& away = held_.AwayFolders();
    if (record_) {
        // As the finishing tells the set while it waits: every name any line of its record gives
        // there, but those the set itself put in place, renamed back or removed there, and
        // flushed there, before it went.
        if (std::optional<std::vector<NotRestored>> names = HiddenNamesOf(record_->Path(), away)) {
            std::unordered_set<std::string> gone;
            for (const GoneName& g : gone_)
                if (g.flushed) gone.insert(g.name);
            std::erase_if(*names, [&](const NotRestored& n) {
                return gone.count((n.kept.empty() ? n.file : n.kept).native()) != 0;
            });
            return std::move(*names);
        }
        // What the set keeps there cannot be read back: the names it knows of are told.
        if (Left().error == 0) Left().error = errno ? errno : EIO;
    }
    std::vector<NotRestored> names;
    for (size_t i = 0; i < staged_.size(); ++i) {
        const Staged& s = staged_[i];
        if (!held_.IsAway(s.folder)) continue;
        if (old && (*old)[i].existed && !(*old)[i].kept.empty())
            names.push_back({s.target, (*old)[i].kept, NotRestored::Holds::Unknown});
        if (s.temp && !s.temp->Path().empty())
            names.push_back({s.temp->Path(), {}, NotRestored::Holds::Staged});
    }
    return names;
}

UnfinishedFileSet& FileSetWrite::Left() {
    if (!unfinished_) {
        unfinished_.emplace();
        for (const Staged& s : staged_) unfinished_->files.push_back(s.target);
    }
    return *unfinished_;
}

void FileSetWrite::Pending(NotRestored left, bool hidden, int error, const fs::path& at) {
    UnfinishedFileSet& set = Left();
    if (set.error == 0) {
        set.error = error ? error : EIO;
        set.failedAt = at.empty() ? left.file : at;
    }
    if (!hidden) set.pending.push_back(std::move(left));
}

void FileSetWrite::Gone(size_t folder, const fs::path& name) {
    gone_.push_back({folder, name.native(), false});
}

void FileSetWrite::Flushed(size_t folder) {
    for (GoneName& g : gone_)
        if (g.folder == folder) g.flushed = true;
}

bool FileSetWrite::Remove(const fs::path& name, size_t folder) {
    const Look look = held_.Check(folder);
    const int at = held_.Fd(folder);
    const bool removed = look == Look::Here && DiskCalls().unlink(at, NameIn(at, name)) == 0;
    // In a folder that went away the name stays, for the finishing that ends the set there.
    if (!removed && (look == Look::Away || (look == Look::Here && WentAway(folder)))) return false;
    if (removed || (look == Look::Here && errno == ENOENT)) {
        Gone(folder, name);
        return true;
    }
    // A hidden name of the set's own holds nothing that is not elsewhere: its record names it.
    Pending({name, {}, NotRestored::Holds::Leftover}, name.filename().string().starts_with('.'),
            errno, name);
    return false;
}

void FileSetWrite::KeepStaged() {
    for (Staged& s : staged_)
        if (s.temp) s.temp->Keep();
}

void FileSetWrite::RemoveStaged() {
    for (Staged& s : staged_) {
        if (!s.temp || s.temp->Path().empty()) continue;
        Remove(s.temp->Path(), s.folder);
        s.temp->Keep();
    }
}

bool FileSetWrite::StopIfAway(const fs::path& file) {
    const int error = errno;
    const HeldFolders::Held held = held_.Hold(FolderOf(FileToReplace(file)));
    const bool away = held.look == Look::Away || (held.look == Look::Here && WentAway(held.id));
    errno = error;
    if (!away) return false;
    FailAway(held.id, std::nullopt, file);
    return true;
}

bool FileSetWrite::Stage(const fs::path& file, std::string_view bytes, StillHolds expected) {
    if (!failed_.empty()) return false;
    // A file that cannot be looked at where its disk went away is not one that may not be
    // replaced: the set waits for it.
    if (!MayReplaceFile(file)) {
        if (!StopIfAway(file)) Fail(staged_.size(), file, EACCES);
        return false;
    }
    return StageTemp(Kind::File, file, FileToReplace(file), bytes, std::move(expected));
}

bool FileSetWrite::StageCopy(const fs::path& name, std::string_view bytes, StillHolds expected) {
    if (!failed_.empty()) return false;
    if (!MayReplaceName(name)) {
        if (!StopIfAway(name)) Fail(staged_.size(), name, EACCES);
        return false;
    }
    return StageTemp(Kind::Copy, name, name, bytes, std::move(expected));
}

bool FileSetWrite::OpenRecord() {
    // Made with the first file, before any name exists that it must name.
    if (!staged_.empty() || record_ || FileSetRecordFolder().empty()) return true;
    record_ = FileSetRecord::Create();
    return record_ || FailRecord();
}

void FileSetWrite::StageRemoval(const fs::path& file, StillHolds expected) {
    if (!failed_.empty() || !OpenRecord()) return;
    size_t folder = 0;
    if (!HoldFor(file, staged_.size(), file, folder)) return;
    if (record_ && !record_->Removed(staged_.size(), file)) {
        FailRecord();
        return;
    }
    staged_.push_back(
        {Kind::Removal, file, file, std::nullopt, std::move(expected), 0, {}, folder});
}

void FileSetWrite::StageGuard(const fs::path& file, StillHolds expected) {
    guards_.push_back({file, FileToReplace(file), std::move(expected), {}});
}

bool FileSetWrite::StageTemp(Kind kind, const fs::path& file, const fs::path& target,
                             std::string_view bytes, StillHolds expected) {
    if (!OpenRecord()) return false;
    const size_t entry = staged_.size();
    size_t folder = 0;
    if (!HoldFor(target, entry, file, folder)) return false;
    const OldBytes newBytes{false, bytes.size(), ContentHash(bytes)};
    // Each name is in the record before it is made, and made only while the folder is still the
    // one held; a name taken meanwhile is named again.
    bool recorded = true, looked = true;
    std::optional<TempFile> temp = TempFile::CreateBeside(
        target, {},
        [&](const fs::path& name) {
            recorded = !record_ || record_->Staged(entry, target, name, newBytes);
            looked = recorded && held_.Check(folder) == Look::Here;
            return looked;
        },
        held_.Fd(folder));
    if (!recorded) return FailRecord();
    if (!looked && held_.IsAway(folder)) return FailAway(folder, entry, file);
    if (!temp) return FailIn(folder, entry, file);
    // Removed by the set's own removal only, which looks at the folder first.
    temp->Keep();
    staged_.push_back(
        {kind, file, target, std::move(temp), std::move(expected), 0, newBytes, folder});
    Staged& made = staged_.back();
    struct stat st;
    if (::fstat(made.temp->Fd(), &st) != 0) return FailIn(folder, entry, file);
    made.stagedInode = st.st_ino;
    // A few files are flushed one by one; past them one flush of the file system serves them
    // all (ten thousand flushes of small files cost more than that one), before the renames.
    const bool flush = entry < kFlushedOneByOne || !FlushedWithItsFileSystem(made.temp->Fd());
    if (!flush) flushFileSystem_ = true;
    if (!made.temp->Write(bytes) || !made.temp->Seal(target, flush))
        return FailIn(folder, entry, file);
    return true;
}

FileSetWrite::Read FileSetWrite::ReadOld(const fs::path& target, const StillHolds& expected,
                                         OldFile& o, std::string& bytes, size_t folder) {
    // Read again while another program writes the file: what is kept is one state of it. A call
    // that fails in a folder that went away proves nothing, "no such file" least of all.
    auto failed = [&] { return WentAway(folder) ? Read::Away : Read::Failed; };
    const int at = held_.Fd(folder);
    const char* name = NameIn(at, target);
    for (int tries = 0; tries < 3; ++tries) {
        struct stat st;
        // A file that cannot be examined is not known to be gone: its old bytes are not kept.
        if (DiskCalls().statName(at, name, &st) != 0) {
            if (errno != ENOENT) return failed();
            if (WentAway(folder)) return Read::Away;
            o.existed = false;
            return expected && !expected(nullptr) ? Read::Changed : Read::Kept;
        }
        if (S_ISLNK(st.st_mode)) {
            bytes.assign(size_t(st.st_size) + 1, '\0');
            const ssize_t n = ::readlinkat(at, name, bytes.data(), bytes.size());
            if (n < 0 || size_t(n) == bytes.size()) continue;
            bytes.resize(size_t(n));
            o.existed = true;
            o.seen = st;
            o.bytes = {true, bytes.size(), ContentHash(bytes)};
            if (!expected) return Read::Kept;
            // The link's own text is what is kept; what its caller read is what a reader finds
            // through it, and that is what it is asked of.
            const FileReadResult through = ReadRegularFileIn(at, target, kDocumentFileLimit);
            return through.ok() && expected(&through.bytes) ? Read::Kept : Read::Changed;
        } else if (S_ISREG(st.st_mode)) {
            const int fd = ::openat(at, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT || errno == ELOOP) continue;
                return failed();
            }
            struct stat after;
            FileReadResult read;
            if (::fstat(fd, &st) == 0)
                read = ReadOpenFile(fd, static_cast<std::uint64_t>(st.st_size), kDocumentFileLimit);
            const bool ok = read.ok() && ::fstat(fd, &after) == 0;
            const int error = read.status == FileReadStatus::TooLarge ? EFBIG : errno;
            ::close(fd);
            if (!ok) {
                errno = error;
                return failed();
            }
            if (!SameState(st, after)) continue;
            bytes = std::move(read.bytes);
        } else {
            errno = EINVAL;  // nothing but a file or a link is kept
            return Read::Failed;
        }
        o.existed = true;
        o.seen = st;
        o.bytes = {S_ISLNK(st.st_mode), bytes.size(), ContentHash(bytes)};
        return expected && !expected(&bytes) ? Read::Changed : Read::Kept;
    }
    return Read::Changed;
}

FileSetWrite::Read FileSetWrite::KeepOld(size_t index, OldFile& o) {
    const Staged& s = staged_[index];
    std::string bytes;
    const Read read = ReadOld(s.target, s.expected, o, bytes, s.folder);
    if (read != Read::Kept) return read;
    if (!o.existed) {
        if (record_ && !record_->NothingKept(index, s.target)) return Read::RecordFailed;
        return Read::Kept;
    }
    const DiskSyncCalls calls = DiskCalls();
    const int at = held_.Fd(s.folder);
    const char* target = NameIn(at, s.target);
    // ".MorvXXXXXX.old": short, so that it fits wherever the file's own name does.
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path kept = TempFile::FreshName(FolderOf(s.target), ".Morv", ".old");
        if (record_ && !record_->Kept(index, s.target, kept, o.bytes)) return Read::RecordFailed;
        if (const Look look = held_.Check(s.folder); look != Look::Here)
            return look == Look::Away ? Read::Away : Read::Failed;
        const char* keptName = NameIn(at, kept);
        if (calls.link(at, target, at, keptName) == 0) {
            o.kept = kept;
            struct stat linked;
            if (::fstatat(at, keptName, &linked, AT_SYMLINK_NOFOLLOW) != 0)
                return WentAway(s.folder) ? Read::Away : Read::Failed;
            // The name holds the state that was read, else another took its place meanwhile. In
            // a folder that went away meanwhile it stays, with the record that names it.
            const bool same = SameState(linked, o.seen, false);
            if (!same && WentAway(s.folder)) return Read::Away;
            o.seen = linked;  // the link changed its change time
            return same ? Read::Kept : Read::Changed;
        }
        if (errno == EEXIST) continue;
        if (WentAway(s.folder)) return Read::Away;
        // No hard links here (FAT and exFAT sticks, some network shares): a copy at the name just
        // recorded, flushed unless the file system is flushed at once before the renames.
        if (o.bytes.link) return Read::Failed;
        std::optional<TempFile> copy = TempFile::CreateAt(kept, at);
        if (!copy && errno == EEXIST) continue;
        if (!copy) return WentAway(s.folder) ? Read::Away : Read::Failed;
        // Removed with the other kept names where the set is refused.
        copy->Keep();
        o.kept = kept;
        const bool flush = !flushFileSystem_ || !FlushedWithItsFileSystem(copy->Fd());
        const bool written = copy->Write(bytes);
        // The copy keeps the file's times: put back by a roll-back or a finishing, the file is as
        // it was, not one another program seems to have written since (a file system that keeps
        // no times leaves them as they are).
        const struct timespec times[2] = {o.seen.st_atim, o.seen.st_mtim};
        if (written) (void)::futimens(copy->Fd(), times);
        if (!written || !copy->Seal(s.target, flush)) {
            const int error = errno;
            copy.reset();
            errno = error;
            return WentAway(s.folder) ? Read::Away : Read::Failed;
        }
        return Read::Kept;
    }
    return Read::Failed;
}

bool FileSetWrite::FlushStaged() {
    if (!flushFileSystem_) return true;
    // Every staged file and kept copy lies beside its file: the file system of each folder is
    // flushed once.
    std::set<size_t> flushed;
    for (size_t i = 0; i < staged_.size(); ++i) {
        if (!flushed.insert(staged_[i].folder).second) continue;
        const size_t id = staged_[i].folder;
        const int fd = ::openat(held_.Fd(id), held_.Itself(id), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool ok = fd >= 0 && DiskCalls().syncFileSystem(fd) == 0;
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (!ok) {
            errno = error;
            if (WentAway(staged_[i].folder)) {
                NoteAway(staged_[i].folder, i, staged_[i].file);
                return false;
            }
            failed_ = staged_[i].file;
            failedIndex_ = i;
            failedError_ = error;
            return false;
        }
    }
    return true;
}

std::optional<bool> FileSetWrite::StateUnchanged(const fs::path& target, const struct stat& seen,
                                                 bool existed, size_t folder) {
    struct stat now;
    const int at = held_.Fd(folder);
    if (::fstatat(at, NameIn(at, target), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        if (WentAway(folder)) return std::nullopt;
        return errno == ENOENT && !existed;
    }
    return existed && SameState(now, seen);
}

std::optional<bool> FileSetWrite::GuardsUnchanged(size_t& away) {
    for (size_t i = 0; i < guards_.size(); ++i) {
        const Guard& g = guards_[i];
        const std::optional<bool> same =
            StateUnchanged(g.target, g.state.seen, g.state.existed, g.targetFolder);
        if (!same) {
            away = i;
            return std::nullopt;
        }
        if (!*same) {
            changed_.push_back(g.file);
            return false;
        }
    }
    return true;
}

void FileSetWrite::Undo(size_t done, std::vector<OldFile>& old) {
    // From the last file put in place, each while it still holds the set's bytes. A file that
    // cannot be put back keeps its record, which names its kept old bytes, for a later finishing;
    // where another program wrote the file since, its bytes stay and the old ones go in sight
    // beside it, named for the user. In a folder that went away nothing is done, and nothing seen
    // there counts: its files and their kept old bytes stay for the finishing that ends the set
    // once it is back.
    const DiskSyncCalls calls = DiskCalls();
    for (size_t i = done; i-- > 0;) {
        const Staged& s = staged_[i];
        if (s.kind == Kind::Removal) continue;
        OldFile& o = old[i];
        const int at = held_.Fd(s.folder);
        auto away = [&] {
            if (!held_.IsAway(s.folder) && !WentAway(s.folder)) return false;
            o.stays = true;
            return true;
        };
        const Look look = held_.Check(s.folder);
        if (look == Look::Away) {
            o.stays = true;
            continue;
        }
        // The file the rename put there, still holding the set's bytes: another program may
        // have written it in place since. One that cannot be examined is not known to be gone.
        std::optional<bool> holds;
        if (look == Look::Here) {
            struct stat now;
            if (calls.statName(at, NameIn(at, s.target), &now) == 0)
                holds = now.st_ino == s.stagedInode ? NameHolds(s.target, s.newBytes, at) : false;
            else if (errno == ENOENT || errno == ENOTDIR)
                holds = false;
            if ((!holds || !*holds) && away()) continue;
        }
        if (!holds) {
            // What it holds cannot be read now: a later finishing tells (its record stays),
            // else its old bytes stay where they are, named.
            const int error = errno;
            if (o.existed) o.stays = true;
            Pending({s.file, o.existed ? o.kept : fs::path(), NotRestored::Holds::Unknown}, false,
                    error);
            continue;
        }
        const bool ours = *holds;
        if (!o.existed) {
            if (ours) Remove(s.target, s.folder);
            continue;
        }
        if (ours) {
            const Look before = held_.Check(s.folder);
            if (before == Look::Here &&
                calls.rename(at, NameIn(at, o.kept), at, NameIn(at, s.target)) == 0) {
                Gone(s.folder, o.kept);
                o.kept.clear();
                continue;
            }
            if (away()) continue;
        }
        const int error = errno;
        o.stays = true;
        // Put back by a later finishing, where a record will; else, and where another program
        // wrote the file since, its old bytes go in sight at once.
        if (ours && record_) {
            Pending({s.file, o.kept, NotRestored::Holds::NewBytes}, false, error);
            continue;
        }
        const NotRestored::Holds holdsNow =
            ours ? NotRestored::Holds::NewBytes : HoldsNow(s.target, nullptr, at);
        const Look before = held_.Check(s.folder);
        std::optional<fs::path> moved;
        if (before == Look::Here)
            moved = MoveInSight(record_ ? &*record_ : nullptr, i, s.target, o.kept, {}, at);
        if (moved) {
            Gone(s.folder, o.kept);
            notRestored_.insert(notRestored_.begin(), {s.file, *moved, holdsNow});
        } else if (!away())
            Pending({s.file, o.kept, holdsNow}, false, errno);
    }
}

void FileSetWrite::RemoveKept(std::vector<OldFile>& old) {
    for (size_t i = 0; i < old.size(); ++i) {
        OldFile& o = old[i];
        if (o.existed && !o.stays && !o.kept.empty() && !Remove(o.kept, staged_[i].folder))
            o.stays = true;
        if (!o.stays) o.kept.clear();
    }
}

bool FileSetWrite::Commit() {
    if (!failed_.empty()) return false;
    // No rename before every file to be replaced has its old bytes where the roll-back finds
    // them and each still holds what its caller expects: otherwise the set is refused while no
    // file has changed. The kept names go before the record that names them.
    std::vector<OldFile> old(staged_.size());
    auto refuse = [&](std::optional<size_t> index, const fs::path& file, int error) {
        return Fail(index, file, error, &old);
    };
    for (size_t i = 0; i < staged_.size(); ++i) {
        const Read read = KeepOld(i, old[i]);
        if (read == Read::RecordFailed) return FailRecord(&old);
        if (read == Read::Away) return FailAway(staged_[i].folder, i, staged_[i].file, &old);
        if (read == Read::Failed) return refuse(i, staged_[i].file, errno);
        if (read == Read::Changed) changed_.push_back(staged_[i].file);
    }
    for (Guard& g : guards_) {
        // A guarded file is looked at where it is written, and where it is named.
        for (const auto& [where, id] : {std::pair(FolderOf(g.file), &g.folder),
                                        std::pair(FolderOf(g.target), &g.targetFolder)}) {
            const HeldFolders::Held held = held_.Hold(where);
            *id = held.id;
            if (held.look == Look::Away) return FailAway(held.id, std::nullopt, g.file, &old);
            if (held.look == Look::Unknown) return refuse(std::nullopt, g.file, errno);
        }
        std::string bytes;
        const Read read = ReadOld(g.target, g.expected, g.state, bytes, g.targetFolder);
        if (read == Read::Away) return FailAway(g.targetFolder, std::nullopt, g.file, &old);
        if (read != Read::Kept) changed_.push_back(g.file);
    }
    if (!changed_.empty()) return refuse(std::nullopt, changed_.front(), 0);
    if (!FlushStaged()) {
        if (!held_.AwayFolders().empty()) {
            Abandon(&old);
            return false;
        }
        return refuse(*failedIndex_, failed_, failedError_);
    }
    if (record_ && !record_->Committing()) return FailRecord(&old);

    const DiskSyncCalls calls = DiskCalls();
    size_t done = 0;
    std::optional<size_t> awayAt;  // the entry, or guard, whose folder went away
    bool guardAway = false;
    for (; done < staged_.size(); ++done) {
        Staged& s = staged_[done];
        if (s.kind == Kind::Removal) continue;
        // The window left to another program is this rename itself.
        if (const Look look = held_.Check(s.folder); look != Look::Here) {
            if (look == Look::Away) awayAt = done;
            failedError_ = errno;
            break;
        }
        std::optional<bool> same = true;
        if (s.expected)
            same = StateUnchanged(s.target, old[done].seen, old[done].existed, s.folder);
        if (!same) {
            awayAt = done;
            break;
        }
        if (!*same) changed_.push_back(s.file);
        size_t guard = 0;
        const std::optional<bool> guarded = *same ? GuardsUnchanged(guard) : false;
        if (!guarded) {
            awayAt = guard;
            guardAway = true;
            break;
        }
        if (!*same || !*guarded) break;
        const int at = held_.Fd(s.folder);
        if (calls.rename(at, NameIn(at, s.temp->Path()), at, NameIn(at, s.target)) != 0) {
            failedError_ = errno;
            if (WentAway(s.folder)) awayAt = done;
            break;
        }
        Gone(s.folder, s.temp->Path());
        s.temp.reset();  // its name is the file's now
    }
    if (awayAt) {
        const size_t folder = guardAway ? guards_[*awayAt].targetFolder : staged_[*awayAt].folder;
        NoteAway(folder, guardAway ? std::nullopt : awayAt,
                 guardAway ? guards_[*awayAt].file : staged_[*awayAt].file);
    }
    const bool ok = done == staged_.size();
    std::set<size_t> folders;
    for (const Staged& s : staged_) folders.insert(s.folder);
    // The renames live in the folders: flushed once each, they survive a crash; a folder whose
    // name no longer leads there once flushed, or whose disk no longer answers, is away (a
    // folder that cannot be flushed, as some file systems refuse, is no failure by itself).
    auto syncFolders = [&] {
        for (const size_t folder : folders) {
            if (held_.IsAway(folder)) continue;
            if (calls.syncFolder(held_.Fd(folder), held_.Itself(folder)) != 0) {
                (void)WentAway(folder);
                continue;
            }
            // Flushed in the folder held, whatever stands at its name by now.
            Flushed(folder);
            (void)held_.Check(folder);
        }
    };
    // The way is marked before any name of the set goes: without it, a record whose names are
    // all gone could not tell its own disk from another stick at the same folder, and would wait
    // for ever. A set whose way cannot be marked keeps its names and its record, and a later
    // finishing ends it by what the disk proves.
    bool marked = true;
    if (!ok) {
        // Marked before the first rename back: a crash in the roll-back is finished back.
        marked = !record_ || record_->RollingBack();
        const int error = errno;
        if (!awayAt) {
            failed_ = staged_[done].file;
            failedIndex_ = done;
        }
        Undo(done, old);
        if (!marked) Pending({}, true, error, record_->Path());
    } else {
        syncFolders();
        marked = !record_ || record_->InPlace();
        if (!marked) Pending({}, true, errno, record_->Path());
        // A file to remove goes only while it holds the bytes kept of it: another program may
        // have written it since (in place, as many editors and transfer tools do). One that
        // could not be read or removed keeps its kept name, which proves it the set's, for the
        // finishing that removes it later; so does one in a folder that went away.
        for (size_t i = 0; i < staged_.size(); ++i) {
            const Staged& s = staged_[i];
            if (s.kind != Kind::Removal || !old[i].existed) continue;
            if (!marked) {
                Pending({s.file, {}, NotRestored::Holds::Leftover}, false, EIO);
                continue;
            }
            // What a folder that went away answers tells nothing: the file stays, unread.
            const std::optional<bool> holds =
                held_.IsAway(s.folder) ? std::nullopt
                                       : NameHolds(s.target, old[i].bytes, held_.Fd(s.folder));
            if ((!holds || !*holds) && (held_.IsAway(s.folder) || WentAway(s.folder))) {
                old[i].stays = true;
            } else if (!holds) {
                old[i].stays = true;
                Pending({s.file, {}, NotRestored::Holds::Leftover}, false, errno);
            } else if (*holds && !Remove(s.target, s.folder)) {
                old[i].stays = true;
            }
        }
    }
    if (marked) RemoveKept(old);
    syncFolders();
    if (marked)
        RemoveStaged();
    else
        KeepStaged();
    // A folder that went away in the removals, or before the last flush of its folder, leaves the
    // set unfinished as well: the flush would have gone to what took its place.
    const bool away = !held_.AwayFolders().empty();
    if (away) NoteAway(*held_.Find(held_.AwayFolders().front()), std::nullopt, {});
    // The first file of the set in each folder, for a folder found away once the record went.
    std::vector<std::optional<size_t>> firstIn(held_.size());
    for (size_t i = staged_.size(); i-- > 0;) firstIn[staged_[i].folder] = i;
    std::vector<fs::path> files;
    for (const Staged& s : staged_) files.push_back(s.file);
    End(&old);
    if (!ok || away) return false;
    // Gone in the instant after that look, before the record went: every step there was made
    // and flushed, but the set is not told done while its folder is away.
    for (size_t id = 0; id < held_.size(); ++id)
        if (held_.IsHeld(id) && held_.Reach(id) == Look::Away) {
            Left().away = held_.AwayFolders();
            failedIndex_ = firstIn[id];
            if (firstIn[id]) failed_ = files[*firstIn[id]];
            return false;
        }
    return true;
}

}  // namespace platform
