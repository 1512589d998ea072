// The text of a set's record, line by line, and the lock of the folder that holds the records:
// shared by the set that writes a record and the finishing that reads it after a crash.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSetRecord.h"

namespace platform::setrecord {

inline constexpr std::string_view kHeader = "MORVALEN FILE SET 2";
// The first version's records: no line hashes, no old bytes. Only what they prove is finished.
inline constexpr std::string_view kHeaderVersion1 = "MORVALEN FILE SET 1";
inline constexpr std::string_view kRecordPrefix = "set-";
inline constexpr std::string_view kRecordSuffix = ".rec";

// A record this user's program made: a file of its own (one name, nobody else may write it, as
// the program makes them), which alone may tell a finishing to rename or remove a file.
bool OwnRecord(const struct stat& st);

// One line of fields, with the hash of its text as its last field and its line end.
std::string Line(const std::vector<std::string>& fields);
// Writes all of text to fd (retrying where the system wrote part of it); false with errno.
bool WriteAll(int fd, std::string_view text);

// The lock of the record folder: shared while a record is made and locked, exclusive while a
// finishing takes the records no set holds, so it never takes one between its making and its
// locking.
class FolderLock {
public:
    FolderLock(const std::filesystem::path& folder, int how);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Puts from at to, where nothing may stand: never in place of a file made there meanwhile (errno
// EEXIST then). By a rename that cannot replace, else a second name and the first removed, else a
// copy made where none stands.
// Both names lie in the open folder given (AT_FDCWD: as their paths lead).
bool MoveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to,
                    int folder = AT_FDCWD);

// What a sound record says of one entry (one file of the set).
struct Entry {
    bool removal = false;
    std::filesystem::path target;
    std::filesystem::path staged;      // none for a removal
    std::uint64_t size = 0, hash = 0;  // of the staged bytes
    bool stagedMade = false;           // a later line shows the staged file was made
    bool keptKnown = false;            // a K or N line came
    std::filesystem::path kept;        // empty: no file stood at target
    std::optional<OldBytes> old;       // of kept; none in a first version's record
    bool keptMade = false;             // a later line shows the kept name was made
    // Names in sight that the kept old bytes were moved to, the latest last.
    std::vector<std::filesystem::path> inSight;
    std::size_t number = 0;  // its entry number in the record

    OldBytes New() const { return {false, size, hash}; }
    // The set's bytes are the ones the file held: the file tells nothing of the way.
    bool SameBytes() const { return old && *old == New(); }
};

struct Parsed {
    std::vector<Entry> entries;
    bool committing = false;  // C: the renames began
    bool abandoned = false;   // X: refused before its renames, removing its own names
    char way = 0;             // U or D of the set, B, A or Z of a finishing
    bool damaged = false;     // a line that fails its hash is followed by more, or a first version
    bool version1 = false;
    size_t soundBytes = 0;  // the header and the sound lines
    bool torn = false;      // more follows them that is no line of its own (a torn last line)
    // The folders that the lines after a damaged one name, where they prove themselves: names of
    // the set may lie there that no sound line gives any more.
    std::vector<std::filesystem::path> folders;
    char wayAfterDamage = 0;  // the last way among those lines (X too)
    // What those lines tell of entries: which file a kept name of the set belongs to, and what
    // its new bytes are. Only to name files and to move kept old bytes into sight.
    std::vector<Entry> late;
    // The disk each folder of the set lay on when the set wrote there (F lines, also after a
    // damaged one): a folder on another disk now holds none of its names.
    std::map<std::filesystem::path, std::string> disks;
    // The files the sound lines give (normal form): never a name of the set's own, whatever a
    // record says.
    std::set<std::filesystem::path> targets;
    // Names in sight that old bytes of files no line gives any more were moved to (O lines, also
    // after a damaged one).
    std::vector<std::filesystem::path> orphansInSight;
};

// The sound lines of a record's text: the first line that fails its hash (or says what no sound
// record can) ends them; where more follows it, the record is damaged, unless all that follows is
// the second line of a way (a way is written twice, so that one damaged line never loses it).
// Nothing for a text without its header: the record was cut short before it named any file.
std::optional<Parsed> Parse(std::string_view text);

}  // namespace platform::setrecord
