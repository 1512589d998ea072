// The old file of each target is kept under a second name (a hard link) until every new file is
// in place, so that a rename that fails half way can be undone.
#include "platform/FileSetWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

namespace platform {

namespace fs = std::filesystem;

bool FileSetWrite::Stage(const fs::path& file, std::string_view bytes) {
    if (!failed_.empty()) return false;
    std::optional<TempFile> temp;
    fs::path target;
    if (MayReplaceFile(file)) {
        target = FileToReplace(file);
        temp = TempFile::CreateBeside(target);
    }
    // A few files are flushed one by one; past them one flush of the file system serves them
    // all (ten thousand flushes of small files cost more than that one), before the renames.
    const bool flush = staged_.size() < kFlushedOneByOne;
    if (!flush) flushFileSystem_ = true;
    if (!temp || !temp->Write(bytes) || !temp->Seal(target, flush)) {
        // The set cannot be committed: nothing of it stays on the disk.
        failed_ = file;
        staged_.clear();
        return false;
    }
    staged_.push_back({file, std::move(target), std::move(*temp)});
    return true;
}

namespace {

// A second name beside file for what it holds now, made from the name of the staged file that
// replaces it (unique in the folder); empty when none can be made (a file system without hard
// links): that file's replacement cannot be undone then.
fs::path KeepOldFile(const fs::path& file, const fs::path& staged) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    fs::path kept = staged;
    kept += ".old";
    const auto link = CurrentDiskSyncCalls().link;
    return (link ? link : ::link)(file.c_str(), kept.c_str()) == 0 ? kept : fs::path();
}

}  // namespace

bool FileSetWrite::Commit() {
    if (!failed_.empty()) return false;
    if (flushFileSystem_ && !staged_.empty()) {
        // Every staged file lies beside its target, in the folder of the first or another one
        // of the same program: the file system of each folder is flushed once.
        std::set<fs::path> flushed;
        for (const Staged& s : staged_) {
            const fs::path folder = s.temp.Path().parent_path();
            if (!flushed.insert(folder).second) continue;
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const auto sync = CurrentDiskSyncCalls().syncFileSystem;
            const bool ok = fd >= 0 && (sync ? sync(fd) : ::syncfs(fd)) == 0;
            if (fd >= 0) ::close(fd);
            if (!ok) {
                failed_ = s.file;
                staged_.clear();
                return false;
            }
        }
    }
    struct Old {
        bool existed = false;
        fs::path kept;
    };
    std::vector<Old> old(staged_.size());
    for (size_t i = 0; i < staged_.size(); ++i) {
        struct stat st;
        old[i].existed = ::lstat(staged_[i].target.c_str(), &st) == 0;
        old[i].kept = KeepOldFile(staged_[i].target, staged_[i].temp.Path());
    }
    size_t done = 0;
    for (; done < staged_.size(); ++done) {
        Staged& s = staged_[done];
        if (CurrentDiskSyncCalls().rename(s.temp.Path().c_str(), s.target.c_str()) != 0) break;
        s.temp.Keep();
    }
    const bool ok = done == staged_.size();
    if (!ok) {
        failed_ = staged_[done].file;
        for (size_t i = 0; i < done; ++i) {
            if (!old[i].kept.empty())
                (void)::rename(old[i].kept.c_str(), staged_[i].target.c_str());
            else if (!old[i].existed)
                (void)::unlink(staged_[i].target.c_str());
        }
    }
    std::set<fs::path> folders;
    for (size_t i = 0; i < staged_.size(); ++i) {
        if (!old[i].kept.empty()) (void)::unlink(old[i].kept.c_str());
        folders.insert(staged_[i].target.has_parent_path() ? staged_[i].target.parent_path()
                                                           : fs::path("."));
    }
    // The renames live in the folders: flushed once each, they survive a crash.
    if (ok)
        for (const fs::path& folder : folders)
            (void)CurrentDiskSyncCalls().syncFolder(folder.c_str());
    staged_.clear();
    return ok;
}

}  // namespace platform
