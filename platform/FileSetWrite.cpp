// Before the first rename, the old bytes of every file to be replaced are kept under a second name
// beside it (a hard link, else a copy), so that a rename that fails half way can be undone.
#include "platform/FileSetWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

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

// The names that keep the old files until the set is in place or undone, by staged file (empty
// for a file that did not exist); every name still held here goes with the object.
class KeptFiles {
public:
    KeptFiles() = default;
    KeptFiles(const KeptFiles&) = delete;
    KeptFiles& operator=(const KeptFiles&) = delete;
    ~KeptFiles() { Remove(); }

    std::vector<fs::path> names;

    void Remove() {
        for (fs::path& name : names) {
            if (!name.empty()) (void)::unlink(name.c_str());
            name.clear();
        }
    }
};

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

// A copy of file's bytes beside it with its permissions, flushed unless flush is false (the
// caller flushes the file system); nothing when it cannot be made (a full disk).
std::optional<fs::path> CopyOldFile(const fs::path& file, bool flush) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::optional<TempFile> copy = TempFile::Create(folder, ".Morv", ".old");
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
    if (in >= 0) ::close(in);
    if (!ok || !copy->Seal(file, flush)) return std::nullopt;
    copy->Keep();
    return copy->Path();
}

// A second name beside file for the bytes it holds now: a hard link under a name of its own, or
// where the file system has none (FAT and exFAT sticks, some network shares) a copy, flushed
// unless flush is false. Empty when the file does not exist; nothing when its bytes cannot be
// kept.
std::optional<fs::path> KeepOldFile(const fs::path& file, bool flush) {
    struct stat st;
    if (::lstat(file.c_str(), &st) != 0)
        return errno == ENOENT ? std::optional<fs::path>(fs::path()) : std::nullopt;
    const auto link = CurrentDiskSyncCalls().link;
    for (int tries = 0; tries < 100; ++tries) {
        fs::path kept = file.parent_path() / KeptName();
        if ((link ? link : ::link)(file.c_str(), kept.c_str()) == 0) return kept;
        if (errno != EEXIST) break;
    }
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return CopyOldFile(file, flush);
}

}  // namespace

bool FileSetWrite::Commit() {
    if (!failed_.empty()) return false;
    auto refuse = [&](const fs::path& file) {
        failed_ = file;
        staged_.clear();
        return false;
    };
    // No rename before every file to be replaced has its old bytes where the roll-back finds
    // them: a file whose bytes cannot be kept refuses the set while no file has changed.
    KeptFiles kept;
    kept.names.reserve(staged_.size());  // a name once made is held without fail
    for (const Staged& s : staged_) {
        std::optional<fs::path> name = KeepOldFile(s.target, !flushFileSystem_);
        if (!name) return refuse(s.file);
        kept.names.push_back(std::move(*name));
    }
    if (flushFileSystem_ && !staged_.empty()) {
        // Every staged file (and copy) lies beside its target, in the folder of the first or
        // another one of the same program: the file system of each folder is flushed once.
        std::set<fs::path> flushed;
        for (const Staged& s : staged_) {
            const fs::path folder = s.temp.Path().parent_path();
            if (!flushed.insert(folder).second) continue;
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const auto sync = CurrentDiskSyncCalls().syncFileSystem;
            const bool ok = fd >= 0 && (sync ? sync(fd) : ::syncfs(fd)) == 0;
            if (fd >= 0) ::close(fd);
            if (!ok) return refuse(s.file);
        }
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
        // Undone from the last file put in place. Old bytes that cannot be put back stay in their
        // kept file, the only place left that holds them, named for the user.
        const auto rename = CurrentDiskSyncCalls().rename;
        for (size_t i = done; i-- > 0;) {
            fs::path& name = kept.names[i];
            if (name.empty()) {
                (void)::unlink(staged_[i].target.c_str());
                continue;
            }
            if (rename(name.c_str(), staged_[i].target.c_str()) != 0)
                notRestored_.insert(notRestored_.begin(), {staged_[i].file, name});
            name.clear();
        }
    }
    kept.Remove();
    // The renames live in the folders: flushed once each, they survive a crash.
    if (ok) {
        std::set<fs::path> folders;
        for (const Staged& s : staged_)
            folders.insert(s.target.has_parent_path() ? s.target.parent_path() : fs::path("."));
        for (const fs::path& folder : folders)
            (void)CurrentDiskSyncCalls().syncFolder(folder.c_str());
    }
    staged_.clear();
    return ok;
}

}  // namespace platform
