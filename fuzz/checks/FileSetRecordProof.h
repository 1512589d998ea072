// What the text of a set's record proves, as the file-set record check reads it: each name its
// lines give with the bytes they record for it, and the way a finishing took.
#pragma once

#include <charconv>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/checks/FileSetRecordInput.h"
#include "fuzz/checks/FolderSnapshot.h"
#include "platform/ContentHash.h"
#include "platform/FileSetRecordFormat.h"
#include "platform/RecordFields.h"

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

inline std::optional<std::uint64_t> NumberField(std::string_view f) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(f.data(), f.data() + f.size(), value);
    if (f.empty() || error != std::errc() || end != f.data() + f.size()) return std::nullopt;
    return value;
}

struct RecordProof {
    // Each name an S or K line gives (target, staged, kept), with the bytes recorded for it.
    std::multimap<std::string, Bytes> names;
    std::set<Bytes> newBytes, oldBytes;  // of its S lines, of its K lines
    // The kept names of its K lines that hold a file's bytes, with their recorded sizes.
    std::multimap<std::string, std::uint64_t> keptSizes;
    char way = 0;  // 'B' back, 'A' ahead, 'Z' left alone; 0 where none is taken yet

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
    const char way = r->damaged ? r->wayAfterDamage : r->way;
    return way == 'U' || way == 'B' ? 'B' : way == 'D' || way == 'A' ? 'A' : way == 'Z' ? 'Z' : 0;
}

// The lines of a record's text that a finishing may act on: those that prove themselves, or every
// line of a first version's record.
inline RecordProof ProofOf(std::string_view text) {
    RecordProof proof;
    proof.way = WayOf(text);
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos) return proof;
    const bool version1 = text.substr(0, headerEnd) == platform::setrecord::kHeaderVersion1;
    for (size_t pos = headerEnd + 1; pos < text.size();) {
        const size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) break;
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        std::vector<std::string_view> f = SplitFields(line);
        if (!version1) {
            if (!ProvesItself(line)) continue;
            f.pop_back();
        }
        auto name = [&](size_t i) { return platform::UnescapeField(f[i]); };
        // S [entry] target staged size hash; K entry target kept kind size hash.
        const size_t s = version1 ? 1 : 2;
        if (f[0] == "S" && f.size() == s + 4) {
            const auto size = NumberField(f[s + 2]), hash = NumberField(f[s + 3]);
            if (!size || !hash) continue;
            const Bytes bytes{false, *size, *hash};
            proof.names.emplace(name(s), bytes);
            proof.names.emplace(name(s + 1), bytes);
            proof.newBytes.insert(bytes);
        } else if (!version1 && f[0] == "K" && f.size() == 7) {
            const auto size = NumberField(f[5]), hash = NumberField(f[6]);
            if (!size || !hash || (f[4] != "F" && f[4] != "L")) continue;
            const Bytes bytes{f[4] == "L", *size, *hash};
            proof.names.emplace(name(2), bytes);
            proof.names.emplace(name(3), bytes);
            proof.oldBytes.insert(bytes);
            if (!bytes.link) proof.keptSizes.emplace(name(3), bytes.size);
        }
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
