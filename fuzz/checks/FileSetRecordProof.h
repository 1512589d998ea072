// What the text of a set's record proves, as the file-set record check reads it: each name its
// entries give with the bytes they record for it, and the way a finishing took.
#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/checks/FolderSnapshot.h"
#include "platform/ContentHash.h"
#include "platform/FileSetRecordFormat.h"

namespace fuzzcheck::fileset {

// Bytes as a record gives them: a file's or a link's text, by size and hash.
struct Bytes {
    bool link = false;
    std::uint64_t size = 0, hash = 0;
    auto operator<=>(const Bytes&) const = default;
};

inline std::optional<Bytes> BytesOf(const HeldAt& held) {
    if (held.type != 'f' && held.type != 'l') return std::nullopt;
    return Bytes{held.type == 'l', held.bytes.size(), platform::ContentHash(held.bytes)};
}

struct RecordProof {
    // Each name an entry gives (target, staged, kept), with the bytes recorded for it.
    std::multimap<std::string, Bytes> names;
    std::set<Bytes> newBytes, oldBytes;  // of its entries
    // The kept names of its entries that hold a file's bytes, with their recorded sizes.
    std::multimap<std::string, std::uint64_t> keptSizes;
    // The way its finishing took: 'B' back, 'A' ahead, 'Z' left alone; 0 where none is known
    // (WayOf, of the text without the lines the finishing added in sight).
    char way = 0;

    bool Proves(const std::string& name, const Bytes& bytes) const {
        const auto [from, to] = names.equal_range(name);
        for (auto it = from; it != to; ++it)
            if (it->second == bytes) return true;
        return false;
    }
};

// The way a finishing takes for a record that holds this text at its end (the set's own U or D,
// a finishing's B, A or Z; a refused set's X goes back; a first version's record is left alone).
inline char WayOf(std::string_view text) {
    const std::optional<platform::setrecord::Parsed> r = platform::setrecord::Parse(text);
    if (!r) return 0;
    if (r->version1) return 'Z';
    if (r->abandoned) return 'B';
    // A damaged record is left as it is, whatever way its later lines tell (a set whose files
    // all hold one way's end, with no name of its own left, has nothing left to lose).
    if (r->damaged) return 'Z';
    const char way = r->way;
    return way == 'U' || way == 'B' ? 'B' : way == 'D' || way == 'A' ? 'A' : way == 'Z' ? 'Z' : 0;
}

// What the sound lines of a record's text say of each entry, as the finishing reads them (a later
// line of an entry takes the place of an earlier one): its file and staged name with its new
// bytes, its file and kept name with its old bytes.
inline RecordProof ProofOf(std::string_view text) {
    RecordProof proof;
    const std::optional<platform::setrecord::Parsed> r = platform::setrecord::Parse(text);
    if (!r) return proof;
    for (const platform::setrecord::Entry& e : r->entries) {
        if (!e.removal) {
            const Bytes bytes{false, e.size, e.hash};
            proof.names.emplace(e.target.string(), bytes);
            proof.names.emplace(e.staged.string(), bytes);
            proof.newBytes.insert(bytes);
        }
        if (!e.old) continue;
        const Bytes bytes{e.old->link, e.old->size, e.old->hash};
        proof.names.emplace(e.target.string(), bytes);
        proof.names.emplace(e.kept.string(), bytes);
        proof.oldBytes.insert(bytes);
        if (!bytes.link) proof.keptSizes.emplace(e.kept.string(), bytes.size);
    }
    return proof;
}

// The forms of the set's own names: staged ".<file>.XXXXXX" or ".MorvXXXXXX", kept
// ".MorvXXXXXX.old".
inline bool Alphanumeric(std::string_view s) {
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}
inline bool StagedForm(std::string_view n) {
    if (n.size() == 11 && n.starts_with(".Morv")) return Alphanumeric(n.substr(5));
    return n.size() >= 9 && n[0] == '.' && n[n.size() - 7] == '.' &&
           Alphanumeric(n.substr(n.size() - 6));
}
inline bool KeptForm(std::string_view n) {
    return n.size() == 15 && n.starts_with(".Morv") && n.ends_with(".old") &&
           Alphanumeric(n.substr(5, 6));
}

}  // namespace fuzzcheck::fileset
