// Whether a program's folder still lies on the disk its files were read from: a save writes
// only there (or where the user chose).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The disk the folder of file lies on now (platform::DiskOf); nothing where it cannot be told.
std::optional<std::string> DiskOfProgram(const std::filesystem::path& file);

// Why nothing may be written into the folder of file, whose program was read from (or last saved
// onto) disk: the folder now lies on another disk or is gone (29160: a stick taken out leaves its
// empty mount point on the system disk, another stick may stand in its place), or which disk it
// lies on cannot be told (29161 with the cause: a failed call proves nothing). Empty where disk
// is none (not known) or the folder still lies on it.
std::string OtherDiskRefusal(const std::filesystem::path& file,
                             const std::optional<std::string>& disk);
