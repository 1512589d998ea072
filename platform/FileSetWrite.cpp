// Before the first rename, the old bytes of every file to be replaced are kept under a second name
// beside it (a hard link, else a copy), so that a rename that fails half way can be undone, and
// so that what a file holds is checked on the very bytes the set replaces.
#include "platform/FileSetWrite.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <set>
#include <string>
#include <vector>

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

// ".MorvXXXXXX.old" with six random letters (retried by the caller where the name is taken):
// short, so that it fits wherever the file's own name does.
std::string KeptName() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
    std::string name = ".Morv";
    for (int i = 0; i < 6; ++i) name += kLetters[letter(random)];
    return name + ".old";
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Whether one flush of the file system an open file lies on (syncfs) puts it on the disk: a FUSE
// driver (a FAT stick's) is never asked by it, so each of its files is flushed by itself.
bool FlushedWithItsFileSystem(int fd) {
    struct statfs info;
    constexpr decltype(info.f_type) kFuse = 0x65735546;
    return ::fstatfs(fd, &info) == 0 && info.f_type != kFuse;
}

// A copy of file's bytes beside it with its permissions, flushed unless flush is false (the
// caller flushes the file system); nothing when it cannot be made (a full disk).
std::optional<fs::path> CopyOldFile(const fs::path& file, bool flush) {
    std::optional<TempFile> copy = TempFile::Create(FolderOf(file), ".Morv", ".old");
    if (copy && !FlushedWithItsFileSystem(copy->Fd())) flush = true;
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = copy && in >= 0;
    std::vector<char> buffer(ok ? 64 * 1024 : 0);
    while (ok) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = copy->Write(std::string_view(buffer.data(), static_cast<size_t>(n)));
    }
    const int error = errno;
    if (in >= 0) ::close(in);
    if (!ok || !copy->Seal(file, flush)) {
        errno = ok ? errno : error;
        return std::nullopt;
    }
    copy->Keep();
    return copy->Path();
}

// A second name beside file for the bytes it holds now: a hard link under a name of its own, or
// where the file system has none (FAT and exFAT sticks, some network shares) a copy, flushed
// unless flush is false. Nothing when its bytes cannot be kept (errno tells why).
std::optional<fs::path> KeepOldBytes(const fs::path& file, const struct stat& st, bool flush) {
    const auto link = CurrentDiskSyncCalls().link;
    for (int tries = 0; tries < 100; ++tries) {
        fs::path kept = file.parent_path() / KeptName();
        if ((link ? link : ::link)(file.c_str(), kept.c_str()) == 0) return kept;
        if (errno != EEXIST) break;
    }
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return CopyOldFile(file, flush);
}

bool SameState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

bool FileSetWrite::Fail(const fs::path& file, int error) {
    failed_ = file;
    failedError_ = error;
    // Nothing of the set stays on the disk; the record goes after the files it names.
    staged_.clear();
    record_.reset();
    return false;
}

bool FileSetWrite::Stage(const fs::path& file, std::string_view bytes, StillHolds expected) {
    if (!failed_.empty()) return false;
    if (!MayReplaceFile(file)) return Fail(file, EACCES);
    return StageTemp(Kind::File, file, FileToReplace(file), bytes, std::move(expected));
}

bool FileSetWrite::StageCopy(const fs::path& name, std::string_view bytes) {
    if (!failed_.empty()) return false;
    if (!MayReplaceName(name)) return Fail(name, EACCES);
    return StageTemp(Kind::Copy, name, name, bytes, {});
}

void FileSetWrite::OpenRecord() {
    // Made with the first file, before any staged name exists that it must name.
    if (staged_.empty() && !record_) record_ = FileSetRecord::Create();
}

void FileSetWrite::StageRemoval(const fs::path& file, StillHolds expected) {
    if (!failed_.empty()) return;
    OpenRecord();
    if (record_) record_->Removed(file);
    staged_.push_back({Kind::Removal, file, file, std::nullopt, std::move(expected)});
}

bool FileSetWrite::StageTemp(Kind kind, const fs::path& file, const fs::path& target,
                             std::string_view bytes, StillHolds expected) {
    OpenRecord();
    std::optional<TempFile> temp = TempFile::CreateBeside(target);
    if (!temp) return Fail(file, errno);
    if (record_) record_->Staged(target, temp->Path(), bytes);
    // A few files are flushed one by one; past them one flush of the file system serves them
    // all (ten thousand flushes of small files cost more than that one), before the renames.
    const bool flush = staged_.size() < kFlushedOneByOne || !FlushedWithItsFileSystem(temp->Fd());
    if (!flush) flushFileSystem_ = true;
    if (!temp->Write(bytes) || !temp->Seal(target, flush)) return Fail(file, errno);
    staged_.push_back({kind, file, target, std::move(temp), std::move(expected)});
    return true;
}

bool FileSetWrite::KeepOldFiles(std::vector<OldFile>& old) {
    old.reserve(staged_.size());  // a name once made is held without fail
    for (size_t i = 0; i < staged_.size(); ++i) {
        const Staged& s = staged_[i];
        OldFile& o = old.emplace_back();
        struct stat st;
        if (::lstat(s.target.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            if (record_) record_->Kept(i, {});
            continue;
        }
        std::optional<fs::path> kept = KeepOldBytes(s.target, st, !flushFileSystem_);
        if (!kept) return false;
        o.existed = true;
        o.kept = std::move(*kept);
        if (record_) record_->Kept(i, o.kept);
        // Taken after the link, which changes the file's change time.
        if (::lstat(s.target.c_str(), &o.seen) != 0) return false;
    }
    return true;
}

bool FileSetWrite::StillAsExpected(const std::vector<OldFile>& old) {
    for (size_t i = 0; i < staged_.size(); ++i) {
        const Staged& s = staged_[i];
        if (!s.expected) continue;
        bool holds = false;
        if (!old[i].existed) {
            holds = s.expected(nullptr);
        } else {
            const FileReadResult read = ReadRegularFile(old[i].kept, kDocumentFileLimit);
            holds = read.ok() && s.expected(&read.bytes);
        }
        if (!holds) changed_.push_back(s.file);
    }
    return changed_.empty();
}

bool FileSetWrite::FlushStaged() {
    if (!flushFileSystem_) return true;
    // Every staged file (and copy) lies beside its target, in the folder of the first or another
    // one of the same program: the file system of each folder is flushed once.
    std::set<fs::path> flushed;
    for (const Staged& s : staged_) {
        if (!s.temp) continue;
        const fs::path folder = s.temp->Path().parent_path();
        if (!flushed.insert(folder).second) continue;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const auto sync = CurrentDiskSyncCalls().syncFileSystem;
        const bool ok = fd >= 0 && (sync ? sync(fd) : ::syncfs(fd)) == 0;
        const int error = errno;
        if (fd >= 0) ::close(fd);
        if (!ok) {
            failed_ = s.file;
            failedError_ = error;
            return false;
        }
    }
    return true;
}

bool FileSetWrite::UnchangedSinceKept(const Staged& s, const OldFile& old) const {
    if (!s.expected) return true;
    struct stat now;
    if (::lstat(s.target.c_str(), &now) != 0) return errno == ENOENT && !old.existed;
    return old.existed && SameState(now, old.seen);
}

void FileSetWrite::Undo(size_t done, std::vector<OldFile>& old) {
    // From the last file put in place. Old bytes that cannot be put back stay in their kept
    // file, the only place left that holds them, named for the user.
    const auto rename = CurrentDiskSyncCalls().rename;
    for (size_t i = done; i-- > 0;) {
        const Staged& s = staged_[i];
        if (s.kind == Kind::Removal) continue;
        OldFile& o = old[i];
        if (!o.existed) {
            (void)::unlink(s.target.c_str());
        } else if (rename(o.kept.c_str(), s.target.c_str()) == 0) {
            o.kept.clear();
        } else {
            o.leftForUser = true;
            notRestored_.insert(notRestored_.begin(), {s.file, o.kept});
        }
    }
}

void FileSetWrite::RemoveKept(std::vector<OldFile>& old) {
    for (OldFile& o : old) {
        if (o.existed && !o.leftForUser && !o.kept.empty()) (void)::unlink(o.kept.c_str());
        o.kept.clear();
    }
}

bool FileSetWrite::Commit() {
    if (!failed_.empty()) return false;
    // No rename before every file to be replaced has its old bytes where the roll-back finds
    // them and each still holds what its caller expects: otherwise the set is refused while no
    // file has changed. The kept names go before the record that names them.
    std::vector<OldFile> old;
    auto refuse = [&](const fs::path& file, int error) {
        RemoveKept(old);
        return Fail(file, error);
    };
    if (!KeepOldFiles(old)) return refuse(staged_[old.size() - 1].file, errno);
    if (!StillAsExpected(old)) return refuse(changed_.front(), 0);
    if (!FlushStaged()) return refuse(failed_, failedError_);
    if (record_) record_->Committing();

    size_t done = 0;
    for (; done < staged_.size(); ++done) {
        Staged& s = staged_[done];
        if (s.kind == Kind::Removal) continue;
        // The window left to another program is this rename itself.
        if (!UnchangedSinceKept(s, old[done])) {
            changed_.push_back(s.file);
            break;
        }
        if (CurrentDiskSyncCalls().rename(s.temp->Path().c_str(), s.target.c_str()) != 0) {
            failedError_ = errno;
            break;
        }
        s.temp->Keep();
    }
    const bool ok = done == staged_.size();
    std::set<fs::path> folders;
    if (!ok) {
        failed_ = staged_[done].file;
        Undo(done, old);
    } else {
        // The set is in place: a file to remove goes while it is still the one that was kept.
        for (size_t i = 0; i < staged_.size(); ++i) {
            const Staged& s = staged_[i];
            if (s.kind == Kind::Removal && old[i].existed && UnchangedSinceKept(s, old[i]))
                (void)::unlink(s.target.c_str());
        }
        for (const Staged& s : staged_) folders.insert(FolderOf(s.target));
    }
    RemoveKept(old);
    // The renames live in the folders: flushed once each, they survive a crash.
    for (const fs::path& folder : folders) (void)CurrentDiskSyncCalls().syncFolder(folder.c_str());
    staged_.clear();
    record_.reset();
    return ok;
}

}  // namespace platform
