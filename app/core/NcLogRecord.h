// How a save of the logged document writes it, kept in the crash-recovery log beside its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/core/NcProgramFile.h"

// What the text after a record holds as a log writes it (each line followed by CR LF): its lines,
// and a hash of those bytes. A log cut short at a line end, or changed, is told from a whole one.
struct LogTextStamp {
    std::size_t lines = 0;
    std::uint64_t hash = 0;
    bool operator==(const LogTextStamp&) const = default;
};
// The stamp of lines[first] to the end.
LogTextStamp StampOfLogText(const std::vector<std::string>& lines, std::size_t first = 0);

// The record's lines (each ended by CR LF), written between a log's header and its text: the
// frame of the file as it was read, the blank-line setting, the .MPF split, the sub-programs the
// document knows, each with the stamp of what its file held when the text was taken from it, and
// the disk the program's files were read from where it is known, and of each file whose name is a
// symbolic link the disk it led to (options; none when the document
// does not know them: a text recovered from a log of an older version), and whether the text is
// a recovered one that no save has written into its file yet (a save of it asks where to write
// it). Its first line starts with a 0x1A byte, which no line read from an NC file holds, so a log
// of an older version is never taken for one. Empty when there is nothing to record. With text,
// the record ends with what its text holds: a record read back is damaged where the lines after
// it hold anything else.
std::string EncodeSaveRecord(const NcStoreOptions* options, bool recovered = false,
                             const LogTextStamp* text = nullptr);
inline std::string EncodeSaveRecord(const NcStoreOptions& options) {
    return EncodeSaveRecord(&options);
}

struct DecodedSaveRecord {
    std::size_t lineCount = 0;           // lines the record takes (0: none, an older log)
    std::optional<NcStoreOptions> save;  // set when the record holds how a save writes the text
    bool recovered = false;              // the text is a recovered one not saved since
    // What the record says its text holds, where it says so (the lines after it hold just that).
    std::optional<LogTextStamp> text;
    bool damaged = false;  // a record that cannot be read
};
// Reads a record from lines[first] on; a record of the previous form, without stamps, reads with
// stamped false.
DecodedSaveRecord DecodeSaveRecord(const std::vector<std::string>& lines, std::size_t first);
