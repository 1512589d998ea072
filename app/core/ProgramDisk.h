// Whether a program's files still lie on the disks they were read from: a save writes only there
// (or where the user chose).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

// The disk the folder of file lies on now (platform::DiskOf); nothing where it cannot be told.
std::optional<std::string> DiskOfProgram(const std::filesystem::path& file);

// The disks files lie on, each folder looked up once: the sub-program files of a program share
// the main program's folder, and the mount table is read once for all of them. Each file is
// looked at once too (whether its name is a link, and the folder it leads to).
class FileDisks {
public:
    // The disk folder lies on now; nothing, with errno set, where it cannot be told.
    std::optional<std::string> OfFolder(const std::filesystem::path& folder);
    // The disk of the folder file's name leads to through its symbolic links (where a write of it
    // goes, platform::FileToReplace). Nothing, with errno set, where it cannot be told (ENOENT:
    // no such folder).
    std::optional<std::string> Of(const std::filesystem::path& file);
    // Of a file whose name is a symbolic link; nothing for any other (it lies in its own folder).
    std::optional<std::string> OfLink(const std::filesystem::path& file);
    // Whether file's name is a symbolic link.
    bool IsLink(const std::filesystem::path& file) { return Look(file).link; }

private:
    struct Told {
        std::optional<std::string> disk;
        int error = 0;
    };
    struct File {
        bool link = false;
        const Told* folder = nullptr;
    };
    const File& Look(const std::filesystem::path& file);
    const Told& Folder(const std::filesystem::path& folder);
    std::unordered_map<std::string, Told> folders_;
    std::unordered_map<std::string, File> files_;
};

// Why nothing may be written into the folder of file, whose program was read from (or last saved
// onto) disk: the folder now lies on another disk or is gone (29160: a stick taken out leaves its
// empty mount point on the system disk, another stick may stand in its place), or which disk it
// lies on cannot be told (29161 with the cause: a failed call proves nothing). Empty where disk
// is none (not known) or the folder still lies on it.
std::string OtherDiskRefusal(const std::filesystem::path& file,
                             const std::optional<std::string>& disk, FileDisks& disks);
// The same for a file written through its symbolic links, where it was read from disk: a link that
// leads into a folder on another disk now, or whose disk cannot be told, names the file and that
// folder (29163, 29164); a file that is no link names its folder (29160, 29161).
std::string FileDiskRefusal(const std::filesystem::path& file,
                            const std::optional<std::string>& disk, FileDisks& disks);
// The same for a file whose name is a symbolic link that no read of the program went through, where
// no disk holds the file (Save As, a new program: the user chose the folder, not where a link in it
// leads): a link that leads into a folder on another disk than its own folder's, or to no file (a
// stick taken out leaves its mount point empty, on the disk of the link's folder; a folder that is
// gone), names the file and the folder it leads into (29175); where that cannot be told, with the
// cause (29176). Empty where file is no link.
std::string UnreadLinkRefusal(const std::filesystem::path& file, FileDisks& disks);
