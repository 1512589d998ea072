// Folders of the user and of the program, temporary files, and extension tests.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The user's local application-data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share (home from $HOME, else from the password database). Not created here.
// Empty when no home folder can be found at all.
std::filesystem::path LocalDataFolder();

// The running executable (/proc/self/exe); nothing when it cannot be read.
std::optional<std::filesystem::path> ExecutablePath();
// The folder of the running executable, without a trailing separator; empty when unknown.
std::filesystem::path ProgramFolder();

// The folder of a file: its parent, or "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);
// "<file>.<number><suffix>" beside file ("PROG1.spf.2.bak"): a numbered copy of it.
std::filesystem::path NumberedName(const std::filesystem::path& file, int number,
                                   std::string_view suffix);

// True when file does not exist, or exists and may be replaced: the process may write it and
// its mode has a write bit (a read-only file stays read-only, also for the super-user).
bool MayReplaceFile(const std::filesystem::path& file);

// The file that a write of file replaces: the file a symbolic link names (also through further
// links; it need not exist yet), else file itself. A write through a link keeps the link.
std::filesystem::path FileToReplace(const std::filesystem::path& file);

// Writes bytes as the whole file through a temporary file in its folder and a rename, so that
// readers see either the old or the whole new file (data flushed before the rename, the folder
// after it: see DiskSyncCalls). Writes through a symbolic link to the file it names; keeps the
// file's permissions (a new file gets 0666 less the umask) and refuses a file that may not be
// replaced (MayReplaceFile). False on any error; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

// The calls that put an atomic write on disk in order: the data is flushed before the rename
// and the folder after it, so that after a crash the file is either the old one or the whole
// new one, and a rename that was reported stays done. Each returns 0, or -1 with errno set.
// Tests put recording or failing stand-ins in place; nothing else changes them.
// A name is given as the *at calls take it: relative to the open folder before it (a folder held
// by its descriptor, so that the call reaches that very folder whatever stands at its path now),
// or, with AT_FDCWD, as a path.
struct DiskSyncCalls {
    int (*syncFile)(int fd);  // flushes an open file's data (fsync)
    // Puts a file in place of another (renameat).
    int (*rename)(int fromFolder, const char* from, int toFolder, const char* to);
    // Flushes a folder's entries: the folder name ("." for folder itself).
    int (*syncFolder)(int folder, const char* name);
    // Flushes the file system an open file lies on (syncfs): one call for many files written
    // together; left unset, the system's call serves.
    int (*syncFileSystem)(int fd) = nullptr;
    // Gives a file a second name (linkat, links not followed), which keeps its old bytes while a
    // set of files is replaced; left unset, the system's call serves.
    int (*link)(int fromFolder, const char* from, int toFolder, const char* to) = nullptr;
    // Gives an open file its permissions (fchmod); left unset, the system's call serves.
    int (*setMode)(int fd, mode_t mode) = nullptr;
    // Makes a file at a name where none stands (O_EXCL), open for writing with mode 0600, and
    // returns its descriptor; left unset, the system's call serves.
    int (*createFile)(int folder, const char* name) = nullptr;
    // Writes to an open file (write); left unset, the system's call serves.
    ssize_t (*write)(int fd, const void* data, size_t size) = nullptr;
    // Removes a name (unlinkat); left unset, the system's call serves.
    int (*unlink)(int folder, const char* name) = nullptr;
    // Puts a file at a name where nothing stands, never in place of another (renameat2 with
    // RENAME_NOREPLACE; EINVAL where the file system cannot); left unset, the system's call serves.
    int (*renameNoReplace)(int fromFolder, const char* from, int toFolder,
                           const char* to) = nullptr;
    // Cuts an open file to size (ftruncate): a record takes off a line cut short, or what a crash
    // tore; left unset, the system's call serves.
    int (*truncate)(int fd, off_t size) = nullptr;
    // The calls that only look, which fail on a failing disk as well (a read that fails answers
    // nothing); left unset, the system's serve. open as openat(2), with the mode of a new file.
    int (*open)(int folder, const char* path, int flags, mode_t mode) = nullptr;
    ssize_t (*read)(int fd, void* data, size_t size) = nullptr;
    int (*statName)(int folder, const char* path, struct stat* st) = nullptr;  // links not followed
    int (*statPath)(int folder, const char* path, struct stat* st) = nullptr;  // links followed
    int (*statOpen)(int fd, struct stat* st) = nullptr;                        // fstat
    ssize_t (*readLink)(int folder, const char* path, char* text, size_t size) = nullptr;
    int (*lock)(int fd, int how) = nullptr;  // flock
    // The disk a folder lies on (DiskOf); left unset, the system's answer serves.
    int (*diskOf)(const char* folder, std::string* identity) = nullptr;
    // Asks the file system an open folder lies on about itself (fstatfs): a call that reaches
    // its disk's driver, where a look at a name may be answered from what the system keeps in
    // memory; left unset, the system's call serves.
    int (*statFileSystem)(int fd) = nullptr;
};
// The name to give a call about path: its last part where folder is the descriptor of the
// folder path lies in, else path as it stands (folder AT_FDCWD). Within path's own text: valid
// while path is, and unchanged.
const char* NameIn(int folder, const std::filesystem::path& path);
// The calls in force: the system's unless a test has changed them.
DiskSyncCalls& CurrentDiskSyncCalls();
// The calls in force, with the system's own where a test left one unset.
DiskSyncCalls DiskCalls();

// The temporary folder ($TMPDIR, else /tmp).
std::filesystem::path TempFolder();

// A new file made with mkstemp (mode 0600, never a predictable name, never an existing file),
// open for writing. It is removed when the object dies unless Commit or Keep was called.
class TempFile {
public:
    // A file "<prefix>XXXXXX<suffix>" in folder; nothing when it cannot be made.
    static std::optional<TempFile> Create(const std::filesystem::path& folder,
                                          std::string_view prefix, std::string_view suffix = {});
    // A file ".<name>.XXXXXX<suffix>" in the folder of target, named after it; when that name
    // passes the file system's limit of a name (a name near 255 bytes), the short
    // ".MorvXXXXXX<suffix>" in the same folder, so that the rename stays within one folder.
    // naming hears each name before it is tried (a caller that must name its files before they
    // exist), and may refuse it (false, with errno set: nothing is made); a later name replaces
    // one that was taken. folder: the open folder of target, where the file is made whatever
    // stands at the folder's path by then (AT_FDCWD: the folder the path leads to); the object
    // uses it as long as it lives.
    static std::optional<TempFile> CreateBeside(
        const std::filesystem::path& target, std::string_view suffix = {},
        const std::function<bool(const std::filesystem::path&)>& naming = {},
        int folder = AT_FDCWD);
    // A new file at exactly path, where none may stand yet; nothing when it cannot be made (errno
    // EEXIST where a file took the name). For a caller that must name the file before it exists.
    // folder as for CreateBeside.
    static std::optional<TempFile> CreateAt(const std::filesystem::path& path,
                                            int folder = AT_FDCWD);
    // "<prefix>XXXXXX<suffix>" in folder, with six random letters and digits.
    static std::filesystem::path FreshName(const std::filesystem::path& folder,
                                           std::string_view prefix, std::string_view suffix = {});
    TempFile(TempFile&& other) noexcept;
    TempFile& operator=(TempFile&& other) noexcept;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile();

    const std::filesystem::path& Path() const { return path_; }
    int Fd() const { return fd_; }
    // Writes all bytes (retrying short writes); false on any error, with errno ENOSPC where the
    // disk has no room left for them (whatever its driver answered).
    bool Write(std::string_view bytes);
    // Flushes to disk and closes; false on any error. Idempotent.
    bool Close();
    // Gives the file the permissions target (in its folder) has (or those of a new file under
    // the process umask), flushes it to disk (unless flush is false: the caller flushes its file
    // system) and closes it: all that is left of CommitTo is the rename. False on any error (a full
    // disk is met here, before anything replaces target), except a mode that the file system
    // cannot hold (FAT and exFAT sticks, network shares without modes): the file then keeps the
    // mode the file system gives it, and its bytes are what count.
    bool Seal(const std::filesystem::path& target, bool flush = true);
    // Seals the file (when Seal has not) and renames it over target, so that readers see either the
    // old or the whole new file; then flushes target's folder. False on any error before the rename
    // is done; the temporary file is then removed. A folder that cannot be flushed (some file
    // systems refuse) is no error: the new file is in place.
    bool CommitTo(const std::filesystem::path& target);
    // Leaves the file on disk when the object dies.
    void Keep() { keep_ = true; }

private:
    TempFile(std::filesystem::path path, int fd, int folder)
        : path_(std::move(path)), fd_(fd), folder_(folder) {}
    void Discard();

    std::filesystem::path path_;
    int fd_ = -1;
    int folder_ = AT_FDCWD;  // the open folder it lies in, or AT_FDCWD
    bool keep_ = false;
};

// The extension of the last path component, with its dot ("a.b/c.NC" -> ".NC"); empty when
// the name has none.
std::string ExtensionOf(std::string_view path);
// True when the extension of path equals ext, ASCII case ignored; ext with or without its
// dot ("a.NMD" has the extension "nmd" and ".nmd").
bool HasExtensionNoCase(std::string_view path, std::string_view ext);

}  // namespace platform
