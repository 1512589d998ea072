// Check of the crash-recovery log's save record: what a damaged or foreign log holds is read
// safely, and a record that is read writes back as the same record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/NcLogRecord.h"
#include "app/core/TextFile.h"

namespace fuzzcheck {

inline bool SameSave(const NcStoreOptions& a, const NcStoreOptions& b) {
    if (a.deleteBlankLines != b.deleteBlankLines || a.isMpf != b.isMpf || a.frame != b.frame ||
        a.stamped != b.stamped || a.disk != b.disk || a.mainDisk != b.mainDisk ||
        a.knownSubPrograms.size() != b.knownSubPrograms.size())
        return false;
    for (size_t i = 0; i < a.knownSubPrograms.size(); ++i) {
        const NcSubProgram& x = a.knownSubPrograms[i];
        const NcSubProgram& y = b.knownSubPrograms[i];
        if (x.marker != y.marker || x.suffix != y.suffix || x.path != y.path ||
            x.separated != y.separated || x.frame != y.frame || x.seen != y.seen ||
            x.disk != y.disk)
            return false;
    }
    return true;
}

// Reads the bytes as a log is read (its lines; the record after the header line). A record
// that is read must lie within the log and write back (EncodeSaveRecord) as lines that read as
// the same record; one that is not read takes no lines. "" when all holds, else what failed.
inline std::string CheckRecoveryLog(std::string_view bytes) {
    const std::vector<std::string> lines = textfile::SplitLines(bytes, false);
    const DecodedSaveRecord record = DecodeSaveRecord(lines, 1);
    const bool read = record.save || record.recovered;
    if (!read) return record.lineCount == 0 ? "" : "an unread record took lines";
    if (record.damaged) return "a record read and damaged";
    if (1 + record.lineCount > lines.size()) return "the record ran past the log";
    // Written again before the same text: what it says of the text holds for it too.
    const size_t text = 1 + record.lineCount;
    const std::vector<std::string> again = textfile::SplitLines(
        "Log file:x\r\n" +
            EncodeSaveRecord(record.save ? &*record.save : nullptr, record.recovered,
                             record.text ? &*record.text : nullptr) +
            textfile::JoinCrLf(lines, text),
        false);
    const DecodedSaveRecord second = DecodeSaveRecord(again, 1);
    if (second.damaged || second.lineCount + 1 + (lines.size() - text) != again.size())
        return "a written record did not read back";
    if (second.recovered != record.recovered || second.text != record.text ||
        second.save.has_value() != record.save.has_value() ||
        (record.save && !SameSave(*record.save, *second.save)))
        return "the record read back otherwise";
    return {};
}

}  // namespace fuzzcheck
