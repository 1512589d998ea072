// The disk a program's folder lies on, and the refusal to write where it is another one.
#include "app/core/ProgramDisk.h"

#include <cerrno>
#include <cstring>

#include "app/core/AppMessages.h"
#include "platform/DiskIdentity.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

std::optional<std::string> DiskOfProgram(const fs::path& file) {
    return platform::DiskOf(platform::FolderOf(file));
}

std::string OtherDiskRefusal(const fs::path& file, const std::optional<std::string>& disk) {
    if (!disk) return {};
    errno = 0;
    const std::optional<std::string> now = DiskOfProgram(file);
    const int error = now ? 0 : errno;
    if (now == disk) return {};
    const std::string folder = platform::FolderOf(file).string();
    // No such folder: the disk it lay on is not there (a share gone, a stick whose mount point
    // went with it).
    if (now || error == ENOENT) return FillMessage(AppMessage(kMsgReadFromAnotherDisk), {folder});
    return FillMessage(AppMessage(kMsgDiskCannotBeTold),
                       {folder, std::strerror(error ? error : EIO)});
}
