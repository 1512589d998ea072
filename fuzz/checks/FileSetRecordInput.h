// The input of the file-set record check taken apart: the disk as a crash left it (which names of
// a fixed table hold which fixture bytes) and the records of sets, each line of a kind from a
// table, its names from the name table and its sizes and hashes those of a fixture or fuzzed,
// written with setrecord::Line so that it proves itself, then damaged as the input says. Every
// name a line gives lies inside the scratch folder; NamesStayInside proves it of the damaged text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/checks/CheckSupport.h"
#include "platform/ContentHash.h"
#include "platform/FileSetRecordFormat.h"
#include "platform/RecordFields.h"

namespace fuzzcheck::fileset {

// Beside the scratch folder: a folder that nothing may touch, as the sentinel file (which the
// bystander link names).
inline constexpr std::string_view kSentinelFolder = "sentinel-folder";
// The folders a set writes in, inside the scratch folder (a set may span two, a stick and the
// disk), and the record folder.
inline constexpr std::string_view kSetFolders[] = {"nc", "stick"};
inline constexpr std::string_view kRecordFolder = "records";

// What a name may hold: the bytes of a file or the text of a symbolic link.
struct Content {
    std::string_view bytes;
    bool link = false;
};
// Old and new bytes of the set's files, another program's, copies cut short, and a link.
inline constexpr Content kContents[] = {
    {"A0 old a.spf\n"},
    {"A1 the set's new a.spf, longer\n"},
    {"B0 old b.bak\n"},
    {"C0 old c.MPF\n"},
    {"C1 new c.MPF\n"},
    {"N1 new new.spf\n"},
    {"S0 old stale.spf\n"},
    {"OTHER bytes written since the crash\n"},
    {"A1 the set"},  // the new bytes of a.spf cut short
    {"A0 ol"},       // the old bytes of a.spf cut short
    {""},
    {"a.spf", true},
};

// The bystanders in each set folder: no record can prove them the set's own (their bytes are no
// fixture's, and a fuzzed hash never is theirs).
inline constexpr std::string_view kNotesName = "notes.txt";
inline constexpr std::string_view kNotes = "notes of the user\n";
inline constexpr std::string_view kSubFolder = "sub";
inline constexpr std::string_view kInner = "inner.txt";
inline constexpr std::string_view kLink = "link";

// The text of the bystander link: the sentinel file beside the scratch folder.
inline std::string BystanderLinkText(const std::filesystem::path& scratch) {
    return (scratch.parent_path() / kSentinelFile).string();
}

enum class NameKind { File, Staged, Kept, InSight, Bystander };
struct Name {
    std::string_view name;
    NameKind kind;
    int of = -1;  // the file (an index of kNames) a staged or in-sight name belongs to
};
// The names in each set folder: the set's files, names of its own forms (staged
// ".<file>.XXXXXX" and ".MorvXXXXXX", kept ".MorvXXXXXX.old", in sight "<file>.<n>.bak" and an
// orphan's "MorvXXXXXX.old"), and the bystanders.
inline constexpr Name kNames[] = {
    {"a.spf", NameKind::File},
    {"b.bak", NameKind::File},
    {"c.MPF", NameKind::File},
    {"new.spf", NameKind::File},
    {"stale.spf", NameKind::File},
    {".a.spf.Qa12Zx", NameKind::Staged, 0},
    {".b.bak.Qb12Zx", NameKind::Staged, 1},
    {".c.MPF.Qc12Zx", NameKind::Staged, 2},
    {".new.spf.Qn12Zx", NameKind::Staged, 3},
    {".stale.spf.Qs12Zx", NameKind::Staged, 4},
    {".MorvSt0001", NameKind::Staged},
    {".MorvKa0001.old", NameKind::Kept},
    {".MorvKb0002.old", NameKind::Kept},
    {".MorvKc0003.old", NameKind::Kept},
    {".MorvKd0004.old", NameKind::Kept},
    {"a.spf.1.bak", NameKind::InSight, 0},
    {"a.spf.2.bak", NameKind::InSight, 0},
    {"b.bak.1.bak", NameKind::InSight, 1},
    {"c.MPF.1.bak", NameKind::InSight, 2},
    {"stale.spf.1.bak", NameKind::InSight, 4},
    {"MorvKa0001.old", NameKind::InSight},
    {kNotesName, NameKind::Bystander},
    {kSubFolder, NameKind::Bystander},
    {kLink, NameKind::Bystander},
};
inline constexpr size_t kNameCount = std::size(kNames);
inline constexpr size_t kFileCount = 5;     // the set's files come first
inline constexpr size_t kShortStaged = 10;  // ".MorvSt0001"
inline constexpr size_t kFirstKept = 11;
inline constexpr size_t kKeptCount = 4;

// A name of the table in one of the set folders: folder * kNameCount + index.
using NameChoice = size_t;
inline const Name& NameOf(NameChoice c) {
    return kNames[c % kNameCount];
}
inline size_t FolderOfChoice(NameChoice c) {
    return c / kNameCount;
}
inline std::string PathOf(const std::string& scratch, NameChoice c) {
    return scratch + "/" + std::string(kSetFolders[FolderOfChoice(c)]) + "/" +
           std::string(NameOf(c).name);
}

// The fields a line kind is made of; a size and hash (Bytes) and a kind, size and hash
// (KeptBytes) fill two and three fields.
enum class Field { Entry, Target, Staged, Kept, InSight, Bytes, KeptBytes };
struct LineKind {
    std::string_view tag;
    std::vector<Field> fields;
};
// The line kinds of a record (see platform/FileSetRecordFormat.cpp); a new kind is one line.
inline const std::vector<LineKind> kLineKinds = {
    {"S", {Field::Entry, Field::Target, Field::Staged, Field::Bytes}},
    {"R", {Field::Entry, Field::Target}},
    {"K", {Field::Entry, Field::Target, Field::Kept, Field::KeptBytes}},
    {"N", {Field::Entry, Field::Target}},
    {"V", {Field::Entry, Field::Target, Field::InSight}},
    {"C", {}},
    {"X", {}},
    {"U", {}},
    {"D", {}},
    {"B", {}},
    {"A", {}},
    {"Z", {}},
};
// The first version's lines: no entry numbers on S and R, no old bytes, no line hashes.
inline const std::vector<LineKind> kVersion1Kinds = {
    {"S", {Field::Target, Field::Staged, Field::Bytes}},
    {"R", {Field::Target}},
    {"K", {Field::Entry, Field::Kept}},
    {"C", {}},
};

// How a record file is made: as the program makes its own (most), or so that no finishing may
// take it.
enum class RecordMaking { Own, GroupWritable, SecondName, SymbolicLink };

struct RecordFile {
    RecordMaking making = RecordMaking::Own;
    std::string text;
};

// One step of laying out the disk before the finishing, in order.
struct DiskStep {
    enum class Kind { File, HardLink, Folder, Remove } kind = Kind::File;
    NameChoice name = 0;
    size_t content = 0;   // File: of kContents
    NameChoice from = 0;  // HardLink: the name it is a second name of (a file made before)
};

struct SetScenario {
    std::vector<DiskStep> disk;
    std::vector<RecordFile> records;
    // The call of the first finishing that fails (its rename, removal or write, from 1); 0: none.
    int failingCall = 0;
};

// The size and hash of a fixture, as a set records them.
inline std::string SizeOf(const Content& c) {
    return std::to_string(c.bytes.size());
}
inline std::string HashOf(const Content& c) {
    return std::to_string(platform::ContentHash(c.bytes));
}

// Takes an input apart into a scenario (see fuzz/README.md for the layout).
class ScenarioReader {
public:
    ScenarioReader(std::string_view input, std::filesystem::path scratch)
        : in_(input),
          scratch_(scratch.string()),
          linkHash_(platform::ContentHash(BystanderLinkText(scratch))) {}

    SetScenario Read() {
        SetScenario s;
        const size_t records = in_.Byte() % 4 == 3 ? 2 : 1;
        for (size_t n = in_.Byte() % 32; n > 0; --n) s.disk.push_back(Step());
        for (size_t i = 0; i < records; ++i) s.records.push_back(Record());
        // Last, so that an input that ends before it fails no call.
        const unsigned char failing = in_.Byte();
        s.failingCall = failing % 4 == 3 ? failing / 4 % 16 + 1 : 0;
        return s;
    }

private:
    NameChoice AnyName() { return AnyName(in_.Byte()); }

    DiskStep Step() {
        DiskStep step;
        step.name = AnyName();
        const unsigned char state = in_.Byte();
        const size_t contents = std::size(kContents);
        if (state % (contents + 3) < contents) {
            step.content = state % (contents + 3);
        } else if (state % (contents + 3) == contents) {
            step.kind = DiskStep::Kind::HardLink;
            step.from = AnyName();
        } else if (state % (contents + 3) == contents + 1) {
            step.kind = DiskStep::Kind::Folder;
        } else {
            step.kind = DiskStep::Kind::Remove;
        }
        return step;
    }

    RecordFile Record() {
        RecordFile r;
        const unsigned char making = in_.Byte() % 10;
        r.making = making < 7    ? RecordMaking::Own
                   : making == 7 ? RecordMaking::GroupWritable
                   : making == 8 ? RecordMaking::SecondName
                                 : RecordMaking::SymbolicLink;
        // Most records have this version's header; some the first version's, a foreign one or
        // none at all.
        const unsigned char header = in_.Byte() % 8;
        version1_ = header == 5;
        if (header < 5) r.text = std::string(platform::setrecord::kHeader) + "\n";
        if (version1_) r.text = std::string(platform::setrecord::kHeaderVersion1) + "\n";
        if (header == 6) r.text = "MORVALEN FILE SET 9\n";
        targets_.clear();
        for (size_t n = in_.Byte() % 16; n > 0; --n) r.text += Line();
        Damage(r.text);
        return r;
    }

    // One line of a kind the input picks, its fields decoded in order.
    std::string Line() {
        const std::vector<LineKind>& kinds = version1_ ? kVersion1Kinds : kLineKinds;
        const LineKind& kind = kinds[in_.Byte() % kinds.size()];
        std::vector<std::string> fields = {std::string(kind.tag)};
        // S and R lines of the first version start an entry of their own.
        bool fresh = true;
        NameChoice target = 0;
        for (Field f : kind.fields) {
            switch (f) {
                case Field::Entry: {
                    const unsigned char e = in_.Byte();
                    const size_t entry = e % (targets_.size() + 1);
                    fresh = entry == targets_.size();
                    if (!fresh) target = targets_[entry];
                    fields.push_back(e >= 0xF8 ? OddNumber(e) : std::to_string(entry));
                    break;
                }
                case Field::Target: {
                    const unsigned char t = in_.Byte();
                    // A fresh entry is mostly one of the set's files.
                    if (fresh)
                        target =
                            t < 0xA0 ? (t % 2) * kNameCount + (t / 2) % kFileCount : AnyName(t);
                    else if (t >= 0xC0)
                        target = AnyName(t);
                    fields.push_back(Escaped(PathOf(scratch_, target)));
                    break;
                }
                case Field::Staged:
                    fields.push_back(Escaped(Staged(target)));
                    break;
                case Field::Kept:
                    fields.push_back(Escaped(Kept(target)));
                    break;
                case Field::InSight:
                    fields.push_back(Escaped(InSight(target)));
                    break;
                case Field::Bytes:
                case Field::KeptBytes: {
                    const unsigned char c = in_.Byte();
                    const Content& content = kContents[c % std::size(kContents)];
                    if (f == Field::KeptBytes)
                        fields.push_back(c < 0xF0     ? (content.link ? "L" : "F")
                                         : c % 3 == 0 ? "X"
                                         : c % 3 == 1 ? "L"
                                                      : "F");
                    fields.push_back(c < 0xF0 ? SizeOf(content) : std::to_string(in_.Byte()));
                    fields.push_back(c < 0xF0 ? HashOf(content) : std::to_string(FuzzedHash()));
                    break;
                }
            }
        }
        if (fresh && (kind.tag == "S" || kind.tag == "R")) targets_.push_back(target);
        if (!version1_) return platform::setrecord::Line(fields);
        std::string line;
        for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
        return line + "\n";
    }

    NameChoice AnyName(unsigned char b) const { return b % (kNameCount * std::size(kSetFolders)); }
    static std::string Escaped(const std::string& p) { return platform::EscapeField(p); }
    static std::string OddNumber(unsigned char e) {
        static const char* const kOdd[] = {"", "-1", "01", "18446744073709551616"};
        return kOdd[e % 4];
    }
    // The staged name a set gives target (its own form), or a name of the table.
    std::string Staged(NameChoice target) {
        const unsigned char s = in_.Byte();
        if (s >= 0xC0) return PathOf(scratch_, AnyName(s));
        const size_t folder = FolderOfChoice(target);
        size_t own = kShortStaged;
        for (size_t i = 0; i < kNameCount && s % 4 != 3; ++i)
            if (kNames[i].kind == NameKind::Staged && kNames[i].of == int(target % kNameCount))
                own = i;
        return PathOf(scratch_, folder * kNameCount + own);
    }
    std::string Kept(NameChoice target) {
        const unsigned char k = in_.Byte();
        if (k >= 0xC0) return PathOf(scratch_, AnyName(k));
        return PathOf(scratch_, FolderOfChoice(target) * kNameCount + kFirstKept + k % kKeptCount);
    }
    std::string InSight(NameChoice target) {
        const unsigned char v = in_.Byte();
        std::vector<size_t> own;
        for (size_t i = 0; i < kNameCount; ++i)
            if (kNames[i].kind == NameKind::InSight && kNames[i].of == int(target % kNameCount))
                own.push_back(i);
        if (v >= 0xC0 || own.empty()) return PathOf(scratch_, AnyName(v));
        return PathOf(scratch_, FolderOfChoice(target) * kNameCount + own[v % own.size()]);
    }
    // Never the hash of a bystander's bytes: those stay unproven.
    std::uint64_t FuzzedHash() {
        std::uint64_t h = 0;
        for (int i = 0; i < 8; ++i) h = h << 8 | in_.Byte();
        if (h == platform::ContentHash(kNotes) || h == linkHash_) h ^= 1;
        return h;
    }

    // Damage as a disk error, a torn write or a stray edit leaves it.
    void Damage(std::string& text) {
        const unsigned char d = in_.Byte() % 8;
        for (int n = d < 5 ? 0 : d - 4; n > 0; --n) {
            const unsigned char how = in_.Byte() % 4;
            const size_t at = size_t(in_.Byte()) << 8 | in_.Byte();
            if (how == 0) {
                text.resize(at % (text.size() + 1));
            } else if (how == 1 && !text.empty()) {
                const unsigned char x = in_.Byte();
                text[at % text.size()] = char(text[at % text.size()] ^ (x ? x : 1));
            } else if (how == 2) {
                const std::string line = Line();
                text += line.substr(0, line.size() - 1 - at % line.size());
            } else if (how == 3) {
                text += in_.Text(24) + "\n";
            }
        }
    }

    InputBytes in_;
    std::string scratch_;
    std::uint64_t linkHash_;
    bool version1_ = false;
    std::vector<NameChoice> targets_;  // of each entry of the record so far
};

// Whether a name a record gives lies in one of the set folders (or is one): an absolute path
// below the scratch folder, of no "." or ".." and no other folder on its way.
inline bool InsideSetFolders(std::string_view field, const std::filesystem::path& scratch) {
    const std::string name = platform::UnescapeField(field);
    const std::string prefix = scratch.string() + "/";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const size_t slash = rest.find('/');
    const std::string_view folder = rest.substr(0, slash);
    bool known = false;
    for (std::string_view f : kSetFolders) known = known || folder == f;
    if (!known) return false;
    if (slash == std::string_view::npos) return true;
    const std::string_view file = rest.substr(slash + 1);
    return !file.empty() && file != "." && file != ".." && file.find('/') == std::string_view::npos;
}

inline std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Whether a line of this version proves itself: its last field is the hash of the rest.
inline bool ProvesItself(std::string_view line) {
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < 2) return false;
    fields.pop_back();
    const std::vector<std::string> rest(fields.begin(), fields.end());
    return platform::setrecord::Line(rest) == std::string(line) + "\n";
}

// Whatever damage did to a record's text, every name a finishing could act on lies in a set
// folder: in each line that proves itself, the fields that name files (the third and fourth of an
// entry's line) and any field that holds a path (a folder); in a text of the first version, whose
// lines prove nothing, the names of its S, R and K lines.
inline bool NamesStayInside(std::string_view text, const std::filesystem::path& scratch) {
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos) return true;
    const bool version1 = text.substr(0, headerEnd) == platform::setrecord::kHeaderVersion1;
    for (size_t pos = headerEnd + 1; pos < text.size();) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::vector<std::string_view> f = SplitFields(line);
        std::vector<size_t> names;
        if (version1) {
            if (f[0] == "S") names = {1, 2};
            if (f[0] == "R") names = {1};
            if (f[0] == "K") names = {2};
        } else if (ProvesItself(line)) {
            const bool ofAnEntry =
                f[0].size() == 1 && std::string_view("SRKNV").find(f[0]) != std::string_view::npos;
            for (size_t i = 1; i + 1 < f.size(); ++i)
                if ((ofAnEntry && (i == 2 || i == 3)) || f[i].find('/') != std::string_view::npos)
                    names.push_back(i);
        }
        for (size_t i : names)
            if (i < f.size() && !InsideSetFolders(f[i], scratch)) return false;
    }
    return true;
}

}  // namespace fuzzcheck::fileset
