// Folders from the XDG rules and /proc, temporary files from mkstemps.
#include "platform/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Cp932.h"
#include "platform/DiskIdentity.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}
}  // namespace

fs::path LocalDataFolder() {
    // The XDG rules ignore a relative value.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg);
    std::string home = HomeFolder();
    if (home.empty()) return {};
    return fs::path(home) / ".local" / "share";
}

std::optional<fs::path> ExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return std::nullopt;
    return exe;
}

fs::path ProgramFolder() {
    auto exe = ExecutablePath();
    return exe ? exe->parent_path() : fs::path();
}

namespace {
int SyncFolder(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    const int r = ::fsync(fd);
    ::close(fd);
    return r;
}

int Rename(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::renameat(fromFolder, from, toFolder, to);
}

int Link(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::linkat(fromFolder, from, toFolder, to, 0);
}

int CreateExclusive(int folder, const char* name) {
    return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int Unlink(int folder, const char* name) {
    return ::unlinkat(folder, name, 0);
}

int RenameNoReplace(int fromFolder, const char* from, int toFolder, const char* to) {
    return ::renameat2(fromFolder, from, toFolder, to, RENAME_NOREPLACE);
}

int Open(int folder, const char* path, int flags, mode_t mode) {
    return ::openat(folder, path, flags, mode);
}

int StatName(int folder, const char* path, struct stat* st) {
    return ::fstatat(folder, path, st, AT_SYMLINK_NOFOLLOW);
}

int StatPath(int folder, const char* path, struct stat* st) {
    return ::fstatat(folder, path, st, 0);
}

ssize_t ReadLink(int folder, const char* path, char* text, size_t size) {
    return ::readlinkat(folder, path, text, size);
}

int StatFileSystem(int fd) {
    struct statfs info;
    return ::fstatfs(fd, &info);
}
}  // namespace

const char* NameIn(int folder, const fs::path& path) {
    // The last part by its separator, within the path's own text: a set names many files, and a
    // path's own split of its parts costs more than the call it names.
    const std::string& whole = path.native();
    if (folder == AT_FDCWD) return whole.c_str();
    const size_t slash = whole.rfind('/');
    return whole.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

DiskSyncCalls& CurrentDiskSyncCalls() {
    static DiskSyncCalls calls{::fsync,  Rename,          SyncFolder, ::syncfs, Link,
                               ::fchmod, CreateExclusive, ::write,    Unlink};
    return calls;
}

DiskSyncCalls DiskCalls() {
    DiskSyncCalls calls = CurrentDiskSyncCalls();
    if (!calls.syncFileSystem) calls.syncFileSystem = ::syncfs;
    if (!calls.link) calls.link = Link;
    if (!calls.setMode) calls.setMode = ::fchmod;
    if (!calls.createFile) calls.createFile = CreateExclusive;
    if (!calls.write) calls.write = ::write;
    if (!calls.unlink) calls.unlink = Unlink;
    if (!calls.renameNoReplace) calls.renameNoReplace = RenameNoReplace;
    if (!calls.truncate) calls.truncate = ::ftruncate;
    if (!calls.open) calls.open = Open;
    if (!calls.read) calls.read = ::read;
    if (!calls.statName) calls.statName = StatName;
    if (!calls.statPath) calls.statPath = StatPath;
    if (!calls.statOpen) calls.statOpen = ::fstat;
    if (!calls.readLink) calls.readLink = ReadLink;
    if (!calls.lock) calls.lock = ::flock;
    if (!calls.diskOf) calls.diskOf = SystemDiskOf;
    if (!calls.statFileSystem) calls.statFileSystem = StatFileSystem;
    return calls;
}

namespace {
// Six letters and digits, as mkstemp draws them.
std::string RandomLetters() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> letter(0, sizeof kLetters - 2);
    std::string letters(6, ' ');
    for (char& c : letters) c = kLetters[letter(random)];
    return letters;
}
}  // namespace

fs::path TempFolder() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : tmp;
}

std::optional<TempFile> TempFile::Create(const fs::path& folder, std::string_view prefix,
                                         std::string_view suffix) {
    std::string name = (folder / std::string(prefix)).string();
    name += "XXXXXX";
    name += suffix;
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    int fd = mkstemps(buf.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return std::nullopt;
    return TempFile(fs::path(buf.data()), fd, AT_FDCWD);
}

namespace {
// ".<name>.XXXXXX<suffix>" beside target, or the short ".MorvXXXXXX<suffix>" with shortName or
// where the long one would pass NAME_MAX: such a name fits no file system, yet not every driver
// says ENAMETOOLONG (the FUSE FAT driver says EPERM), so it is not tried.
fs::path NameBeside(const fs::path& target, std::string_view suffix, bool shortName) {
    const std::string prefix = "." + target.filename().string() + ".";
    const bool fits = prefix.size() + 6 + suffix.size() <= NAME_MAX;
    return TempFile::FreshName(FolderOf(target),
                               shortName || !fits ? std::string_view(".Morv") : prefix, suffix);
}
}  // namespace

std::optional<TempFile> TempFile::CreateBeside(const fs::path& target, std::string_view suffix,
                                               const std::function<bool(const fs::path&)>& naming,
                                               int folder) {
    bool shortName = false;
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path name = NameBeside(target, suffix, shortName);
        if (naming && !naming(name)) return std::nullopt;
        if (std::optional<TempFile> temp = CreateAt(name, folder)) return temp;
        if (errno == ENAMETOOLONG && !shortName)
            shortName = true;
        else if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TempFile> TempFile::CreateAt(const fs::path& path, int folder) {
    const int fd = DiskCalls().createFile(folder, NameIn(folder, path));
    if (fd < 0) return std::nullopt;
    return TempFile(path, fd, folder);
}

fs::path TempFile::FreshName(const fs::path& folder, std::string_view prefix,
                             std::string_view suffix) {
    return folder / (std::string(prefix) + RandomLetters() + std::string(suffix));
}

TempFile::TempFile(TempFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), folder_(other.folder_), keep_(other.keep_) {
    other.fd_ = -1;
    other.keep_ = true;
    other.path_.clear();
}

TempFile& TempFile::operator=(TempFile&& other) noexcept {
    if (this != &other) {
        Discard();
        path_ = std::move(other.path_);
        fd_ = other.fd_;
        folder_ = other.folder_;
        keep_ = other.keep_;
        other.fd_ = -1;
        other.keep_ = true;
        other.path_.clear();
    }
    return *this;
}

TempFile::~TempFile() {
    Discard();
}

void TempFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!keep_ && !path_.empty()) DiskCalls().unlink(folder_, NameIn(folder_, path_));
    path_.clear();
}

bool TempFile::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = DiskCalls().write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // The FUSE FAT driver answers a full disk with EPERM; the caller is told the cause.
            struct statvfs info;
            if (errno == EPERM && ::fstatvfs(fd_, &info) == 0 &&
                info.f_bavail * info.f_frsize < left)
                errno = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool TempFile::Close() {
    if (fd_ < 0) return true;
    bool ok = CurrentDiskSyncCalls().syncFile(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    return ok;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

fs::path NumberedName(const fs::path& file, int number, std::string_view suffix) {
    fs::path name = file;
    name += "." + std::to_string(number) + std::string(suffix);
    return name;
}

bool MayReplaceFile(const fs::path& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return errno == ENOENT;
    return (st.st_mode & 0222) != 0 && ::access(file.c_str(), W_OK) == 0;
}

fs::path FileToReplace(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec)) return file;
    // Followed link by link: weakly_canonical stops at a target that does not exist yet and
    // gives back the link itself, which the rename would then turn into a plain file. A loop
    // ends at the bound; MayReplaceFile refuses such a path anyway.
    fs::path path = file;
    for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return file;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    fs::path real = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : real;
}

bool WriteFileAtomic(const fs::path& file, std::string_view bytes) {
    // The rename below would replace a read-only file as readily as any other.
    if (!MayReplaceFile(file)) return false;
    const fs::path path = FileToReplace(file);
    auto temp = TempFile::CreateBeside(path);
    return temp && temp->Write(bytes) && temp->CommitTo(path);
}

namespace {

// True when the file system of an open file keeps no Unix modes: there every file has the mode
// its mount gives, and a driver refuses another with EPERM (the kernel's FAT and exFAT drivers,
// unless mounted "quiet"). Asked of the open file (fstatfs), which no link or mount can hide.
// FUSE counts among them: the kernel does not tell which driver answers, those of sticks (FAT,
// exFAT, NTFS) answer so, and one that keeps modes has no cause to refuse one on a file the
// process has just made. Elsewhere EPERM is a true refusal (an immutable file, a file the
// process does not own).
bool KeepsNoModes(int fd) {
    struct statfs info;
    if (::fstatfs(fd, &info) != 0) return false;
    switch (static_cast<std::uint32_t>(info.f_type)) {
        case 0x4d44:      // FAT (msdos, vfat)
        case 0x2011bab0:  // exFAT
        case 0x5346544e:  // NTFS
        case 0x517b:      // SMB
        case 0xff534d42:  // CIFS
        case 0xfe534d42:  // SMB2
        case 0x65735546:  // FUSE
            return true;
        default:
            return false;
    }
}

// Gives an open file its mode; true also where its file system cannot hold one (no mode call at
// all, as the FUSE FAT driver, none for modes, or one that keeps none): the file then has the
// mode the file system gives.
bool SetMode(int fd, mode_t mode) {
    if (DiskCalls().setMode(fd, mode) == 0) return true;
    return errno == ENOSYS || errno == EOPNOTSUPP || (errno == EPERM && KeepsNoModes(fd));
}

}  // namespace

bool TempFile::Seal(const fs::path& target, bool flush) {
    if (path_.empty() || fd_ < 0) return false;
    mode_t mode;
    struct stat st;
    if (::fstatat(folder_, NameIn(folder_, target), &st, 0) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = SetMode(fd_, mode);
    if (flush) return Close() && ok;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    return ok;
}

bool TempFile::CommitTo(const fs::path& target) {
    bool ok = !path_.empty() && (fd_ < 0 || Seal(target));
    const DiskSyncCalls& calls = CurrentDiskSyncCalls();
    if (ok)
        ok = calls.rename(folder_, NameIn(folder_, path_), folder_, NameIn(folder_, target)) == 0;
    if (ok) {
        keep_ = true;
        path_.clear();
        // The rename lives in the folder: flushed, it survives a crash.
        if (folder_ == AT_FDCWD)
            (void)calls.syncFolder(AT_FDCWD, FolderOf(target).c_str());
        else
            (void)calls.syncFolder(folder_, ".");
    } else {
        Discard();
    }
    return ok;
}

std::string ExtensionOf(std::string_view path) {
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    return std::string(name.substr(dot));
}

bool HasExtensionNoCase(std::string_view path, std::string_view ext) {
    std::string have = ExtensionOf(path);
    if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
    if (have.empty()) return false;
    return EqualsNoCase(std::string_view(have).substr(1), ext);
}

}  // namespace platform
