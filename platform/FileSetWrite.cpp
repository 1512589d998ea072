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

void FileSetWrite::Abandon(std::vector<OldFile>* old) {
    // Refused before its renames: no file changed. The record says so before the names it
    // gives go, so that a crash in the middle of their removal leaves a record that is done
    // wherever they are not found. Where it cannot say so, the names stay with the record, for
    // a later finishing to remove: gone without it, they would leave a record that waits for
    // them for ever.
    if (record_ && !record_->Abandoning()) {
        Pending({}, true, errno, record_->Path());
        KeepStaged();
        End();
        return;
    }
    if (old) RemoveKept(*old);
    RemoveStaged();
    End();
}

void FileSetWrite::End() {
    // The record goes after the files it names; where one of them could not be removed (or put
    // back) it stays, for a later finishing.
    staged_.clear();
    if (unfinished_ && record_) {
        unfinished_->record = record_->Path();
        record_->Keep();
    }
    record_.reset();
}

void FileSetWrite::Pending(NotRestored left, bool hidden, int error, const fs::path& at) {
    if (!unfinished_) {
        unfinished_.emplace();
        unfinished_->error = error ? error : EIO;
        unfinished_->failedAt = at.empty() ? left.file : at;
        for (const Staged& s : staged_) unfinished_->files.push_back(s.target);
    }
    if (!hidden) unfinished_->pending.push_back(std::move(left));
}

bool FileSetWrite::Remove(const fs::path& name) {
    if (DiskCalls().unlink(name.c_str()) == 0 || errno == ENOENT) return true;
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
        Remove(s.temp->Path());
        s.temp->Keep();
    }
}

bool FileSetWrite::Stage(const fs::path& file, std::string_view bytes, StillHolds expected) {
    if (!failed_.empty()) return false;
    if (!MayReplaceFile(file)) return Fail(staged_.size(), file, EACCES);
    return StageTemp(Kind::File, file, FileToReplace(file), bytes, std::move(expected));
}

bool FileSetWrite::StageCopy(const fs::path& name, std::string_view bytes, StillHolds expected) {
    if (!failed_.empty()) return false;
    if (!MayReplaceName(name)) return Fail(staged_.size(), name, EACCES);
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
    if (record_ && !record_->Removed(staged_.size(), file)) {
        FailRecord();
        return;
    }
    staged_.push_back({Kind::Removal, file, file, std::nullopt, std::move(expected), 0, {}});
}

void FileSetWrite::StageGuard(const fs::path& file, StillHolds expected) {
    guards_.push_back({file, FileToReplace(file), std::move(expected), {}});
}

bool FileSetWrite::StageTemp(Kind kind, const fs::path& file, const fs::path& target,
                             std::string_view bytes, StillHolds expected) {
    if (!OpenRecord()) return false;
    const size_t entry = staged_.size();
    const OldBytes newBytes{false, bytes.size(), ContentHash(bytes)};
    // Each name is in the record before it is made; a name taken meanwhile is named again.
    bool recorded = true;
    std::optional<TempFile> temp = TempFile::CreateBeside(target, {}, [&](const fs::path& name) {
        recorded = !record_ || record_->Staged(entry, target, name, newBytes);
        return recorded;
    });
    if (!recorded) return FailRecord();
    if (!temp) return Fail(entry, file, errno);
    struct stat st;
    if (::fstat(temp->Fd(), &st) != 0) return Fail(entry, file, errno);
    // A few files are flushed one by one; past them one flush of the file system serves them
    // all (ten thousand flushes of small files cost more than that one), before the renames.
    const bool flush = staged_.size() < kFlushedOneByOne || !FlushedWithItsFileSystem(temp->Fd());
    if (!flush) flushFileSystem_ = true;
    staged_.push_back(
        {kind, file, target, std::move(temp), std::move(expected), st.st_ino, newBytes});
    TempFile& made = *staged_.back().temp;
    if (!made.Write(bytes) || !made.Seal(target, flush)) return Fail(entry, file, errno);
    return true;
}

FileSetWrite::Read FileSetWrite::ReadOld(const fs::path& target, const StillHolds& expected,
                                         OldFile& o, std::string& bytes) {
    // Read again while another program writes the file: what is kept is one state of it.
    for (int tries = 0; tries < 3; ++tries) {
        struct stat st;
        // A file that cannot be examined is not known to be gone: its old bytes are not kept.
        if (DiskCalls().statName(target.c_str(), &st) != 0) {
            if (errno != ENOENT) return Read::Failed;
            o.existed = false;
            return expected && !expected(nullptr) ? Read::Changed : Read::Kept;
        }
        if (S_ISLNK(st.st_mode)) {
            bytes.assign(size_t(st.st_size) + 1, '\0');
            const ssize_t n = ::readlink(target.c_str(), bytes.data(), bytes.size());
            if (n < 0 || size_t(n) == bytes.size()) continue;
            bytes.resize(size_t(n));
            o.existed = true;
            o.seen = st;
            o.bytes = {true, bytes.size(), ContentHash(bytes)};
            if (!expected) return Read::Kept;
            // The link's own text is what is kept; what its caller read is what a reader finds
            // through it, and that is what it is asked of.
            const FileReadResult through = ReadRegularFile(target, kDocumentFileLimit);
            return through.ok() && expected(&through.bytes) ? Read::Kept : Read::Changed;
        } else if (S_ISREG(st.st_mode)) {
            const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                if (errno == ENOENT || errno == ELOOP) continue;
                return Read::Failed;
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
                return Read::Failed;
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
    const Read read = ReadOld(s.target, s.expected, o, bytes);
    if (read != Read::Kept) return read;
    if (!o.existed) {
        if (record_ && !record_->NothingKept(index, s.target)) return Read::RecordFailed;
        return Read::Kept;
    }
    // ".MorvXXXXXX.old": short, so that it fits wherever the file's own name does.
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path kept = TempFile::FreshName(FolderOf(s.target), ".Morv", ".old");
        if (record_ && !record_->Kept(index, s.target, kept, o.bytes)) return Read::RecordFailed;
        if (DiskCalls().link(s.target.c_str(), kept.c_str()) == 0) {
            o.kept = kept;
            struct stat linked;
            if (::lstat(kept.c_str(), &linked) != 0) return Read::Failed;
            // The name holds the state that was read, else another took its place meanwhile.
            const bool same = SameState(linked, o.seen, false);
            o.seen = linked;  // the link changed its change time
            return same ? Read::Kept : Read::Changed;
        }
        if (errno == EEXIST) continue;
        // No hard links here (FAT and exFAT sticks, some network shares): a copy at the name just
        // recorded, flushed unless the file system is flushed at once before the renames.
        if (o.bytes.link) return Read::Failed;
        std::optional<TempFile> copy = TempFile::CreateAt(kept);
        if (!copy && errno == EEXIST) continue;
        if (!copy) return Read::Failed;
        // Removed with the other kept names where the set is refused.
        copy->Keep();
        o.kept = kept;
        const bool flush = !flushFileSystem_ || !FlushedWithItsFileSystem(copy->Fd());
        if (!copy->Write(bytes) || !copy->Seal(s.target, flush)) {
            const int error = errno;
            copy.reset();
            errno = error;
            return Read::Failed;
        }
        return Read::Kept;
    }
    return Read::Failed;
}

bool FileSetWrite::FlushStaged() {
    if (!flushFileSystem_) return true;
    // Every staged file and kept copy lies beside its file: the file system of each folder is
    // flushed once.
    std::set<fs::path> flushed;
    for (size_t i = 0; i < staged_.size(); ++i) {
        const fs::path folder = FolderOf(staged_[i].target);
        if (!flushed.insert(folder).second) continue;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool ok = fd >= 0 && DiskCalls().syncFileSystem(fd) == 0;
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (!ok) {
            failed_ = staged_[i].file;
            failedIndex_ = i;
            failedError_ = error;
            return false;
        }
    }
    return true;
}

namespace {

// The file is still the one that was kept (or, where none was, still not there).
bool StateUnchanged(const fs::path& target, const struct stat& seen, bool existed) {
    struct stat now;
    if (::lstat(target.c_str(), &now) != 0) return errno == ENOENT && !existed;
    return existed && SameState(now, seen);
}

}  // namespace

bool FileSetWrite::GuardsUnchanged() {
    for (const Guard& g : guards_)
        if (!StateUnchanged(g.target, g.state.seen, g.state.existed)) {
            changed_.push_back(g.file);
            return false;
        }
    return true;
}

void FileSetWrite::Undo(size_t done, std::vector<OldFile>& old) {
    // From the last file put in place, each while it still holds the set's bytes. A file that
    // cannot be put back keeps its record, which names its kept old bytes, for a later finishing;
    // where another program wrote the file since, its bytes stay and the old ones go in sight
    // beside it, named for the user.
    const DiskSyncCalls calls = DiskCalls();
    for (size_t i = done; i-- > 0;) {
        const Staged& s = staged_[i];
        if (s.kind == Kind::Removal) continue;
        OldFile& o = old[i];
        // The file the rename put there, still holding the set's bytes: another program may
        // have written it in place since. One that cannot be examined is not known to be gone.
        struct stat now;
        std::optional<bool> holds;
        if (calls.statName(s.target.c_str(), &now) == 0)
            holds = now.st_ino == s.stagedInode ? NameHolds(s.target, s.newBytes) : false;
        else if (errno == ENOENT || errno == ENOTDIR)
            holds = false;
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
            if (ours) Remove(s.target);
            continue;
        }
        if (ours && calls.rename(o.kept.c_str(), s.target.c_str()) == 0) {
            o.kept.clear();
            continue;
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
            ours ? NotRestored::Holds::NewBytes : HoldsNow(s.target);
        if (const auto moved = MoveInSight(record_ ? &*record_ : nullptr, i, s.target, o.kept))
            notRestored_.insert(notRestored_.begin(), {s.file, *moved, holdsNow});
        else
            Pending({s.file, o.kept, holdsNow}, false, errno);
    }
}

void FileSetWrite::RemoveKept(std::vector<OldFile>& old) {
    for (OldFile& o : old) {
        if (o.existed && !o.stays && !o.kept.empty()) Remove(o.kept);
        o.kept.clear();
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
        if (read == Read::Failed) return refuse(i, staged_[i].file, errno);
        if (read == Read::Changed) changed_.push_back(staged_[i].file);
    }
    for (Guard& g : guards_) {
        std::string bytes;
        if (ReadOld(g.target, g.expected, g.state, bytes) != Read::Kept) changed_.push_back(g.file);
    }
    if (!changed_.empty()) return refuse(std::nullopt, changed_.front(), 0);
    if (!FlushStaged()) return refuse(*failedIndex_, failed_, failedError_);
    if (record_ && !record_->Committing()) return FailRecord(&old);

    const DiskSyncCalls calls = DiskCalls();
    size_t done = 0;
    for (; done < staged_.size(); ++done) {
        Staged& s = staged_[done];
        if (s.kind == Kind::Removal) continue;
        // The window left to another program is this rename itself.
        const bool changed =
            s.expected && !StateUnchanged(s.target, old[done].seen, old[done].existed);
        if (changed) changed_.push_back(s.file);
        if (changed || !GuardsUnchanged()) break;
        if (calls.rename(s.temp->Path().c_str(), s.target.c_str()) != 0) {
            failedError_ = errno;
            break;
        }
        s.temp->Keep();
        s.temp.reset();  // its name is the file's now
    }
    const bool ok = done == staged_.size();
    std::set<fs::path> folders;
    for (const Staged& s : staged_) folders.insert(FolderOf(s.target));
    // The renames live in the folders: flushed once each, they survive a crash.
    auto syncFolders = [&] {
        for (const fs::path& folder : folders) (void)calls.syncFolder(folder.c_str());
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
        failed_ = staged_[done].file;
        failedIndex_ = done;
        Undo(done, old);
        if (!marked) Pending({}, true, error, record_->Path());
    } else {
        syncFolders();
        marked = !record_ || record_->InPlace();
        if (!marked) Pending({}, true, errno, record_->Path());
        // A file to remove goes only while it holds the bytes kept of it: another program may
        // have written it since (in place, as many editors and transfer tools do). One that
        // could not be read or removed keeps its kept name, which proves it the set's, for the
        // finishing that removes it later.
        for (size_t i = 0; i < staged_.size(); ++i) {
            const Staged& s = staged_[i];
            if (s.kind != Kind::Removal || !old[i].existed) continue;
            if (!marked) {
                Pending({s.file, {}, NotRestored::Holds::Leftover}, false, EIO);
                continue;
            }
            const std::optional<bool> holds = NameHolds(s.target, old[i].bytes);
            if (!holds) {
                old[i].stays = true;
                Pending({s.file, {}, NotRestored::Holds::Leftover}, false, errno);
            } else if (*holds && !Remove(s.target)) {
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
    End();
    return ok;
}

}  // namespace platform
