// Check of the finishing of sets of files that a crash cut short (FinishCutShortFileSets): fuzzed
// records, laid beside a fuzzed disk in a scratch folder of the check's own, are finished twice,
// the first time on a disk that may fail one call. Nothing outside the scratch folder and no
// bystander changes; a name changes only where a record proves it the set's (an entry gives it
// with the bytes it held) or it has a form of the set's own; no bytes are lost but a set's own
// (staged files, copies cut short, the new bytes of a set gone back, the old ones of a set gone
// ahead); the finishing that ends a set tells of every name it leaves; the second finishing acts
// only on sets the first left, takes back a set the first took back, and no record stays that
// waits for nothing.
#pragma once

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/checks/FailingDiskCall.h"
#include "fuzz/checks/FileSetPlaces.h"
#include "fuzz/checks/FileSetRecordInput.h"
#include "fuzz/checks/FileSetRecordProof.h"
#include "fuzz/checks/FolderSnapshot.h"
#include "platform/FileSetRecord.h"
#include "platform/Paths.h"

namespace fuzzcheck::fileset {

// Keeps the text of every record the finishing removes: the last word of a finished set.
class RemovedRecords {
public:
    explicit RemovedRecords(const fs::path& folder) : saved_(platform::CurrentDiskSyncCalls()) {
        Folder() = folder.string() + "/";
        Texts().clear();
        Below() = platform::DiskCalls().unlink;
        // Records are removed by their paths.
        platform::CurrentDiskSyncCalls().unlink = [](int folder, const char* path) {
            if (folder == AT_FDCWD && std::string_view(path).starts_with(Folder()))
                Texts()[path] = ReadWhole(path);
            return Below()(folder, path);
        };
    }
    ~RemovedRecords() { platform::CurrentDiskSyncCalls().unlink = saved_.unlink; }
    RemovedRecords(const RemovedRecords&) = delete;
    RemovedRecords& operator=(const RemovedRecords&) = delete;

    static std::map<std::string, std::string>& Texts() {
        static std::map<std::string, std::string> texts;
        return texts;
    }

private:
    static std::string& Folder() {
        static std::string folder;
        return folder;
    }
    using Unlink = int (*)(int, const char*);
    static Unlink& Below() {
        static Unlink below = nullptr;
        return below;
    }
    platform::DiskSyncCalls saved_;
};

// The text of each of the program's own records now (by its place among the input's records):
// as the finishing left it, or (withRemoved) as it was when the finishing removed it; none for
// another record, or one that is gone.
using RecordTexts = std::vector<std::optional<std::string>>;
inline RecordTexts TextsNow(const SetScenario& s, const SetPlaces& places, bool withRemoved) {
    RecordTexts texts(s.records.size());
    for (size_t i = 0; i < s.records.size(); ++i) {
        if (s.records[i].making != RecordMaking::Own) continue;
        const std::string path = places.RecordPath(i);
        const HeldAt now = LookAt(path);
        const auto removed = RemovedRecords::Texts().find(path);
        if (now.type == 'f')
            texts[i] = now.bytes;
        else if (withRemoved && removed != RemovedRecords::Texts().end())
            texts[i] = removed->second;
    }
    return texts;
}

// The text without the V lines a finishing added to the text it started from (the names in sight
// of old bytes): the way it took is the one the rest tells.
inline std::string WithoutAddedInSight(const std::string& text, const std::string& start) {
    size_t same = 0;
    while (same < text.size() && same < start.size() && text[same] == start[same]) ++same;
    same = same == 0 ? 0 : text.rfind('\n', same - 1) + 1;
    std::string kept = text.substr(0, same);
    for (size_t pos = same; pos < text.size();) {
        const size_t end = std::min(text.find('\n', pos), text.size() - 1) + 1;
        if (text.compare(pos, 2, "V\t") != 0) kept += text.substr(pos, end - pos);
        pos = end;
    }
    return kept;
}

// The way each record's finishing took, from the texts before and after it; a record gone before
// it keeps the way it had.
using Ways = std::vector<char>;
inline Ways WaysTaken(const RecordTexts& before, const RecordTexts& after, const Ways& earlier) {
    Ways ways = earlier;
    ways.resize(after.size(), 0);
    for (size_t i = 0; i < after.size(); ++i)
        if (before[i] && after[i]) ways[i] = WayOf(WithoutAddedInSight(*after[i], *before[i]));
    return ways;
}

// What the records prove, each with the way its finishing took. A text is read once.
using ProofCache = std::map<std::string, RecordProof>;
inline std::vector<RecordProof> Proofs(const RecordTexts& texts, const Ways& ways,
                                       ProofCache& cache) {
    std::vector<RecordProof> proofs;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i]) continue;
        auto at = cache.find(*texts[i]);
        if (at == cache.end()) at = cache.emplace(*texts[i], ProofOf(*texts[i])).first;
        proofs.push_back(at->second);
        if (i < ways.size()) proofs.back().way = ways[i];
    }
    return proofs;
}

inline std::string Named(const std::string& name, const SetPlaces& places) {
    return name.substr(std::min(name.size(), places.scratch.string().size() + 1));
}

// Each bystander (the notes, the sub-folder and what it holds, the link) as it was.
inline bool Bystander(const std::string& rel) {
    const size_t slash = rel.find('/');
    if (slash == std::string::npos) return false;
    const std::string_view name = std::string_view(rel).substr(slash + 1);
    return name == kNotesName || name == kLink || name == kSubFolder ||
           name.starts_with(std::string(kSubFolder) + "/");
}
inline std::string BystandersKept(const FolderSnapshot& before, const FolderSnapshot& after,
                                  const SetPlaces& places) {
    for (const FolderSnapshot* names : {&before, &after})
        for (const auto& [name, held] : *names) {
            if (!Bystander(Named(name, places))) continue;
            const auto was = before.find(name), now = after.find(name);
            if (was == before.end() || now == after.end() || !(now->second == was->second))
                return "the bystander " + Named(name, places) + " changed";
        }
    return {};
}

inline bool OwnForm(const std::string& name) {
    const std::string_view n = std::string_view(name).substr(name.rfind('/') + 1);
    return StagedForm(n) || KeptForm(n);
}

// Each name that is gone or holds other bytes is one a record proves the set's own (a line gives
// it with the bytes it held), or has a form of the set's own.
inline std::string OnlyProvenNamesChanged(const FolderSnapshot& before, const FolderSnapshot& after,
                                          const std::vector<RecordProof>& proofs,
                                          const SetPlaces& places) {
    for (const auto& [name, held] : before) {
        const auto now = after.find(name);
        if ((now != after.end() && now->second.SameBytes(held)) || OwnForm(name)) continue;
        const std::optional<Bytes> bytes = BytesOf(held);
        bool proven = false;
        for (const RecordProof& p : proofs) proven = proven || (bytes && p.Proves(name, *bytes));
        if (!proven)
            return Named(name, places) + (now == after.end() ? " went" : " changed") +
                   ", and no record proves what it held the set's";
    }
    return {};
}

// Bytes that may be gone afterwards: those held only by staged names or by kept copies cut short
// (a copy never made whole), the old bytes of a set gone ahead, and the new bytes of a set gone
// back (also where they are the old bytes of another of its files, as a copy of a file the set
// replaces is: those are kept under that file's own kept name, which the record gives).
inline bool MayGo(const std::string& key, const FolderSnapshot& before,
                  const std::vector<RecordProof>& proofs) {
    bool onlyLeftovers = true;
    std::optional<Bytes> bytes;
    for (const auto& [name, held] : before) {
        if (held.Key() != key) continue;
        bytes = BytesOf(held);
        bool cutShortCopy = false;
        for (const RecordProof& p : proofs) {
            const auto [from, to] = p.keptSizes.equal_range(name);
            for (auto it = from; it != to; ++it)
                cutShortCopy = cutShortCopy || (held.type == 'f' && held.links == 1 &&
                                                held.bytes.size() < it->second);
        }
        const std::string_view n = std::string_view(name).substr(name.rfind('/') + 1);
        onlyLeftovers = onlyLeftovers && (StagedForm(n) || cutShortCopy);
    }
    if (onlyLeftovers || !bytes) return true;
    for (const RecordProof& p : proofs)
        if ((p.way == 'A' && p.oldBytes.count(*bytes)) ||
            (p.way == 'B' && p.newBytes.count(*bytes)))
            return true;
    return false;
}

inline std::string NoBytesLost(const FolderSnapshot& before, const FolderSnapshot& after,
                               const std::vector<RecordProof>& proofs, const SetPlaces& places) {
    const std::set<std::string> now = Contents(after);
    for (const std::string& key : Contents(before)) {
        if (now.count(key) || MayGo(key, before, proofs)) continue;
        std::string holders;
        for (const auto& [name, held] : before)
            if (held.Key() == key) holders += " " + Named(name, places);
        return "the bytes held by" + holders + " are lost";
    }
    return {};
}

// Each record of the program's own that stays is one of a set that waits: for its files (away)
// or for a call that failed.
inline std::string NoIdleRecord(const SetScenario& s, const SetPlaces& places,
                                const platform::FinishedFileSets& finished) {
    size_t left = 0;
    for (size_t i = 0; i < s.records.size(); ++i)
        if (struct stat st; s.records[i].making == RecordMaking::Own &&
                            ::lstat(places.RecordPath(i).c_str(), &st) == 0)
            ++left;
    if (left != finished.unfinished.size())
        return std::to_string(left) + " records stay for " +
               std::to_string(finished.unfinished.size()) + " unfinished sets";
    for (const platform::UnfinishedFileSet& u : finished.unfinished)
        if (u.away.empty() && u.error == 0) return "a record stays that waits for nothing";
    return {};
}

// Records no finishing may take keep their bytes and names.
inline std::string ForeignRecordsKept(const SetScenario& s, const FolderSnapshot& before,
                                      const SetPlaces& places) {
    const FolderSnapshot now = Snapshot(places.records);
    for (size_t i = 0; i < s.records.size(); ++i) {
        if (s.records[i].making == RecordMaking::Own) continue;
        const std::string record = fs::path(places.RecordPath(i)).filename().string();
        for (const auto& [name, held] : before) {
            if (name.find(record) == std::string::npos) continue;
            const auto at = now.find(name);
            if (at == now.end() || !(at->second == held))
                return "a record that is not the program's own changed: " + Named(name, places);
        }
    }
    return {};
}

// A set that its first finishing took back and left unfinished is taken back by the next one, not
// left as it is. (Where records of several sets stay, the counts do not tell which set went which
// way: those are not judged.)
inline std::string SameWay(const RecordTexts& left, const Ways& firstWays,
                           const platform::FinishedFileSets& second) {
    size_t stayed = 0, at = 0;
    for (size_t i = 0; i < left.size(); ++i)
        if (left[i]) ++stayed, at = i;
    if (stayed != 1 || firstWays[at] != 'B' || second.leftAlone == 0) return {};
    return "a set the first finishing took back is left as it is";
}

// The names a finishing tells of: files left otherwise than their set leaves them and where their
// old bytes are, and names it could not prove the set's.
inline std::set<std::string> Told(const platform::FinishedFileSets& f) {
    std::set<std::string> told;
    auto add = [&](const std::vector<platform::NotRestoredFile>& files) {
        for (const platform::NotRestoredFile& n : files) {
            told.insert(n.file.string());
            told.insert(n.kept.string());
        }
    };
    add(f.notRestored);
    add(f.leftAsTheyAre);
    for (const platform::UnfinishedFileSet& u : f.unfinished) add(u.pending);
    for (const auto* names : {&f.unproven, &f.leftUnproven})
        for (const fs::path& n : *names) told.insert(n.string());
    return told;
}

// Each name a finishing made that is none of the set's files (old bytes moved into sight) is told
// of by the finishing that ends the set: also those an earlier one made, which it named before it
// failed. (Judged where the program's own record is one.)
inline std::string NewNamesTold(const FolderSnapshot& before, const FolderSnapshot& after,
                                const platform::FinishedFileSets& ending, const SetPlaces& places) {
    const std::set<std::string> told = Told(ending);
    for (const auto& [name, held] : after) {
        if (before.count(name) || held.type == 'd' || told.count(name)) continue;
        const std::string file = fs::path(name).filename().string();
        bool ofTheSet = false;
        for (const Name& n : kNames)
            ofTheSet = ofTheSet || (n.kind == NameKind::File && n.name == file);
        if (!ofTheSet)
            return Named(name, places) + " is left, and the finishing does not tell of it";
    }
    return {};
}

// The place of the one record of the program's own among the input's records.
inline size_t OnlyOwn(const SetScenario& s) {
    for (size_t i = 0; i < s.records.size(); ++i)
        if (s.records[i].making == RecordMaking::Own) return i;
    return 0;
}

inline std::string FirstFault(std::string_view when, std::initializer_list<std::string> faults) {
    for (const std::string& f : faults)
        if (!f.empty()) return std::string(when) + ": " + f;
    return {};
}

// Lays out the input's disk and records and finishes them twice (with finish, which a test of the
// check replaces); "" where all holds (or the input names a file outside the set folders, which
// is never run), else what failed.
using Finishing = platform::FinishedFileSets (*)(const fs::path& folder);
inline std::string CheckFileSetRecord(std::string_view input, const SetPlaces& places,
                                      Finishing finish = platform::FinishCutShortFileSets) {
    const SetScenario s = ScenarioReader(input, places.scratch).Read();
    for (const RecordFile& r : s.records)
        if (!NamesStayInside(r.text, places.scratch)) return {};
    places.Reset();
    places.intact = false;
    Lay(s, places);
    const FolderSnapshot files = places.Files();
    bool foreign = false;
    for (const RecordFile& r : s.records) foreign = foreign || r.making != RecordMaking::Own;
    const FolderSnapshot records = foreign ? Snapshot(places.records) : FolderSnapshot();
    ProofCache cache;
    const RecordTexts start = TextsNow(s, places, false);
    const std::vector<RecordProof> taken = Proofs(start, {}, cache);
    RemovedRecords removed(places.records);

    platform::FinishedFileSets first;
    {
        const FailingDiskCall failing(s.failingCall);
        first = finish(places.records);
    }
    const FolderSnapshot once = places.Files(&files);
    const RecordTexts afterFirst = TextsNow(s, places, true), left = TextsNow(s, places, false);
    const Ways firstWays = WaysTaken(start, afterFirst, {});
    std::string fault =
        FirstFault("the first finishing",
                   {
                       BystandersKept(files, once, places),
                       OnlyProvenNamesChanged(files, once, taken, places),
                       NoBytesLost(files, once, Proofs(afterFirst, firstWays, cache), places),
                       // A record whose own removal failed goes at the next start.
                       s.failingCall ? "" : NoIdleRecord(s, places, first),
                   });
    if (fault.empty() && taken.empty() && !(once == files))
        fault = "a file changed though no record was taken";
    const bool oneRecord = taken.size() == 1;
    const bool endedFirst =
        std::none_of(left.begin(), left.end(), [](const auto& t) { return t.has_value(); });
    if (fault.empty() && oneRecord && endedFirst) fault = NewNamesTold(files, once, first, places);
    if (!fault.empty()) return fault;

    // The second acts only on the sets whose records the first left, each the way it took.
    const platform::FinishedFileSets second = finish(places.records);
    const FolderSnapshot twice = places.Files(&once);
    const RecordTexts afterSecond = TextsNow(s, places, true);
    fault = FirstFault(
        "the second finishing",
        {
            places.Outside() == places.outside ? "" : "a name outside the scratch folder changed",
            BystandersKept(files, twice, places),
            OnlyProvenNamesChanged(once, twice, Proofs(left, {}, cache), places),
            NoBytesLost(once, twice,
                        Proofs(afterSecond, WaysTaken(left, afterSecond, firstWays), cache),
                        places),
            NoIdleRecord(s, places, second),
            ForeignRecordsKept(s, records, places),
            SameWay(left, firstWays, second),
            oneRecord && !endedFirst && !TextsNow(s, places, false)[OnlyOwn(s)]
                ? NewNamesTold(files, twice, second, places)
                : "",
        });
    if (fault.empty() && endedFirst && !(twice == once))
        fault = "the second finishing changed a file, though the first left no record";
    places.intact = fault.empty();
    return fault;
}

}  // namespace fuzzcheck::fileset
