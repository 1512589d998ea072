// Finding the file a name given in text means, whatever the case of its letters.
#pragma once

#include <filesystem>

namespace platform {

// The file a name written in a program or a data file means, as on the systems those files
// come from: the path itself when it exists; else the entry of its folder whose file name equals
// the written one ignoring the case of ASCII letters (the first in byte order when several do);
// else the path as written (a file to be created gets the name as written).
// Only the file name is matched so; the folder is taken as given, and bytes other than ASCII
// letters compare exactly. Folders among the entries are passed over: a name means a file. A
// folder that cannot be listed gives the path as written. Never throws.
std::filesystem::path FindFileAnyCase(const std::filesystem::path& named);

}  // namespace platform
