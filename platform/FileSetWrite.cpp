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

bool FileSetWrite::Fail(std::optional<size_t> index, const fs::path& file, int error) {
    failed_ = file;
    failedIndex_ = index;
    failedError_ = error;
    // Nothing of the set stays on the disk; the record goes after the files it names.
    staged_.clear();
    record_.reset();
    return false;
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

void FileSetWrite::OpenRecord() {
    // Made with the first file, before any name exists that it must name.
    if (staged_.empty() && !record_) record_ = FileSetRecord::Create();
}

void FileSetWrite::StageRemoval(const fs::path& file, StillHolds expected) {
    if (!failed_.empty()) return;
    OpenRecord();
    if (record_) record_->Removed(staged_.size(), file);
    staged_.push_back({Kind::Removal, file, file, std::nullopt, std::move(expected)});
}

void FileSetWrite::StageGuard(const fs::path& file, StillHolds expected) {
    guards_.push_back({file, FileToReplace(file), std::move(expected), {}});
}

bool FileSetWrite::StageTemp(Kind kind, const fs::path& file, const fs::path& target,
                             std::string_view bytes, StillHolds expected) {
    OpenRecord();
    const size_t entry = staged_.size();
    // Each name is in the record before it is made; a name taken meanwhile is named again.
    std::optional<TempFile> temp = TempFile::CreateBeside(target, {}, [&](const fs::path& name) {
        if (record_) record_->Staged(entry, target, name, bytes);
    });
    if (!temp) return Fail(entry, file, errno);
    struct stat st;
    if (::fstat(temp->Fd(), &st) != 0) return Fail(entry, file, errno);
    // A few files are flushed one by one; past them one flush of the file system serves them
    // all (ten thousand flushes of small files cost more than that one), before the renames.
    const bool flush = staged_.size() < kFlushedOneByOne || !FlushedWithItsFileSystem(temp->Fd());
    if (!flush) flushFileSystem_ = true;
    if (!temp->Write(bytes) || !temp->Seal(target, flush)) return Fail(entry, file, errno);
    staged_.push_back({kind, file, target, std::move(temp), std::move(expected), st.st_ino});
    return true;
}

FileSetWrite::Read FileSetWrite::ReadOld(const fs::path& target, const StillHolds& expected,
                                         OldFile& o, std::string& bytes) {
    // Read again while another program writes the file: what is kept is one state of it.
    for (int tries = 0; tries < 3; ++tries) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno != ENOENT) return Read::Failed;
            o.existed = false;
            return expected && !expected(nullptr) ? Read::Changed : Read::Kept;
        }
        if (S_ISLNK(st.st_mode)) {
            bytes.assign(size_t(st.st_size) + 1, '\0');
            const ssize_t n = ::readlink(target.c_str(), bytes.data(), bytes.size());
            if (n < 0 || size_t(n) == bytes.size()) continue;
            bytes.resize(size_t(n));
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
        if (record_) record_->NothingKept(index, s.target);
        return Read::Kept;
    }
    // ".MorvXXXXXX.old": short, so that it fits wherever the file's own name does.
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path kept = TempFile::FreshName(FolderOf(s.target), ".Morv", ".old");
        if (record_) record_->Kept(index, s.target, kept, o.bytes);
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
        const bool flush = !flushFileSystem_ || !FlushedWithItsFileSystem(copy->Fd());
        if (!copy->Write(bytes) || !copy->Seal(s.target, flush)) {
            const int error = errno;
            copy.reset();
            errno = error;
            return Read::Failed;
        }
        copy->Keep();
        o.kept = kept;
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
    // From the last file put in place, each while it still holds the set's bytes. Old bytes that
    // cannot be put back stay in their kept file, the only place left that holds them, named for
    // the user.
    const DiskSyncCalls calls = DiskCalls();
    for (size_t i = done; i-- > 0;) {
        const Staged& s = staged_[i];
        if (s.kind == Kind::Removal) continue;
        OldFile& o = old[i];
        struct stat now;
        const bool ours = ::lstat(s.target.c_str(), &now) == 0 && now.st_ino == s.stagedInode;
        if (!o.existed) {
            if (ours) (void)calls.unlink(s.target.c_str());
        } else if (ours && calls.rename(o.kept.c_str(), s.target.c_str()) == 0) {
            o.kept.clear();
        } else {
            o.leftForUser = true;
            notRestored_.insert(notRestored_.begin(), {s.file, o.kept});
        }
    }
}

void FileSetWrite::RemoveKept(std::vector<OldFile>& old) {
    for (OldFile& o : old) {
        if (o.existed && !o.leftForUser && !o.kept.empty())
            (void)DiskCalls().unlink(o.kept.c_str());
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
        RemoveKept(old);
        return Fail(index, file, error);
    };
    for (size_t i = 0; i < staged_.size(); ++i) {
        const Read read = KeepOld(i, old[i]);
        if (read == Read::Failed) return refuse(i, staged_[i].file, errno);
        if (read == Read::Changed) changed_.push_back(staged_[i].file);
    }
    for (Guard& g : guards_) {
        std::string bytes;
        if (ReadOld(g.target, g.expected, g.state, bytes) != Read::Kept) changed_.push_back(g.file);
    }
    if (!changed_.empty()) return refuse(std::nullopt, changed_.front(), 0);
    if (!FlushStaged()) return refuse(*failedIndex_, failed_, failedError_);
    if (record_) record_->Committing();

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
    }
    const bool ok = done == staged_.size();
    std::set<fs::path> folders;
    for (const Staged& s : staged_) folders.insert(FolderOf(s.target));
    // The renames live in the folders: flushed once each, they survive a crash.
    auto syncFolders = [&] {
        for (const fs::path& folder : folders) (void)calls.syncFolder(folder.c_str());
    };
    if (!ok) {
        if (record_) record_->RollingBack();
        failed_ = staged_[done].file;
        failedIndex_ = done;
        Undo(done, old);
    } else {
        syncFolders();
        if (record_) record_->InPlace();
        // A file to remove goes only while it holds the bytes kept of it: another program may
        // have written it since (in place, as many editors and transfer tools do).
        for (size_t i = 0; i < staged_.size(); ++i) {
            const Staged& s = staged_[i];
            if (s.kind == Kind::Removal && old[i].existed && NameHolds(s.target, old[i].bytes))
                (void)calls.unlink(s.target.c_str());
        }
    }
    RemoveKept(old);
    syncFolders();
    staged_.clear();
    record_.reset();
    return ok;
}

}  // namespace platform
