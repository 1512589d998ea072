// Several files replaced as one: every file gets its new bytes, or none changes.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/Paths.h"

namespace platform {

// The new contents of several files, put in place together. Stage writes a file's bytes into a
// temporary file beside it (through symbolic links, as WriteFileAtomic), so that a full disk is
// met before any file changes. Commit keeps the old bytes of every file it replaces under a
// second name beside it (a hard link, or a copy where the file system has no hard links; a file
// whose old bytes cannot be kept refuses the set), makes sure the staged bytes are on the disk (a
// few files are flushed one by one as they are staged, many by one flush of their file system),
// then renames the staged files into place in the order they were staged; when one cannot be
// put in place, the files already replaced get their old bytes back (a file that did not exist
// before is removed again), so that no file changes. Whatever was not committed is removed with
// the object.
class FileSetWrite {
public:
    FileSetWrite() = default;
    FileSetWrite(const FileSetWrite&) = delete;
    FileSetWrite& operator=(const FileSetWrite&) = delete;

    // False when the file may not be replaced (MayReplaceFile) or its bytes cannot be written
    // and flushed; the set cannot be committed then, and every file staged is removed.
    bool Stage(const std::filesystem::path& file, std::string_view bytes);
    // True when every staged file is in place; false, with no file changed, when one is not.
    bool Commit();
    // The file, as given to Stage, that could not be staged or put in place; empty when none.
    const std::filesystem::path& Failed() const { return failed_; }
    // A file whose old bytes a failed Commit could not put back: it keeps its new bytes, and its
    // old bytes stay in `kept` (a file beside it) for the user to take back.
    struct NotRestored {
        std::filesystem::path file;  // as given to Stage
        std::filesystem::path kept;
    };
    // After a Commit that failed: the files it could not put back, in staging order; empty
    // otherwise.
    const std::vector<NotRestored>& NotRestoredFiles() const { return notRestored_; }

private:
    struct Staged {
        std::filesystem::path file;    // as given
        std::filesystem::path target;  // the file the write replaces (FileToReplace)
        TempFile temp;
    };
    static constexpr size_t kFlushedOneByOne = 16;
    std::vector<Staged> staged_;
    std::filesystem::path failed_;
    std::vector<NotRestored> notRestored_;
    bool flushFileSystem_ = false;  // files past the first few were staged unflushed
};

}  // namespace platform
