// The save record of a crash-recovery log: escaped fields separated by tabs, one record a line.
#include "app/core/NcLogRecord.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <span>
#include <string_view>

#include "app/core/TextFile.h"
#include "platform/ContentHash.h"

namespace {

constexpr std::string_view kMagic = "\x1aMORVALEN SAVE 1";

// Control bytes (line ends, tabs, 0x1A) and '%' as "%XX": every field stays on its line.
void AppendEscaped(std::string& out, std::string_view field) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : field) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

std::optional<std::string> Unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '%') {
            out += field[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= field.size()) return std::nullopt;
        const auto r = std::from_chars(field.data() + i + 1, field.data() + i + 3, value, 16);
        if (r.ec != std::errc() || r.ptr != field.data() + i + 3) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

void AppendLine(std::string& out, std::span<const std::string_view> fields) {
    bool first = true;
    for (std::string_view f : fields) {
        if (!first) out += '\t';
        first = false;
        AppendEscaped(out, f);
    }
    out += "\r\n";
}

void AppendLine(std::string& out, std::initializer_list<std::string_view> fields) {
    AppendLine(out, std::span(fields.begin(), fields.size()));
}

std::string Hex(std::uint64_t value) {
    char text[17];
    const auto r = std::to_chars(text, text + sizeof text, value, 16);
    return std::string(text, r.ptr);
}

// A whole field as a number of the base; false for anything else.
bool NumberOf(std::string_view f, int base, std::uint64_t& value) {
    const auto r = std::from_chars(f.data(), f.data() + f.size(), value, base);
    return !f.empty() && r.ec == std::errc() && r.ptr == f.data() + f.size();
}

std::string_view Flag(bool b) {
    return b ? "1" : "0";
}

std::optional<bool> FlagOf(std::string_view f) {
    if (f == "1") return true;
    if (f == "0") return false;
    return std::nullopt;
}

// bom, lfOnly, lastLineEnded, rest from four fields.
bool FrameOf(const std::vector<std::string_view>& f, size_t at, NcFileFrame& frame) {
    auto bom = FlagOf(f[at]), lf = FlagOf(f[at + 1]), ended = FlagOf(f[at + 2]);
    auto rest = Unescaped(f[at + 3]);
    if (!bom || !lf || !ended || !rest) return false;
    frame = {*bom, *lf, *ended, std::move(*rest)};
    return true;
}

}  // namespace

LogTextStamp StampOfLogText(const std::vector<std::string>& lines, size_t first) {
    first = std::min(first, lines.size());
    return {lines.size() - first, platform::ContentHash(textfile::JoinCrLf(lines, first))};
}

std::string EncodeSaveRecord(const NcStoreOptions* options, bool recovered,
                             const LogTextStamp* text) {
    if (!options && !recovered) return {};
    std::string body;
    size_t count = 0;
    if (recovered) {
        AppendLine(body, {"recovered"});
        ++count;
    }
    if (options) {
        AppendLine(body, {"store", Flag(options->deleteBlankLines), Flag(options->isMpf),
                          Flag(options->stamped)});
        const NcFileFrame& f = options->frame;
        // The closing line after the sections is a last field, written only when set: the
        // record of any other program reads in older versions as before.
        if (f.closedAfterSections)
            AppendLine(body, {"frame", Flag(f.bom), Flag(f.lfOnly), Flag(f.lastLineEnded), f.rest,
                              Flag(true)});
        else
            AppendLine(body, {"frame", Flag(f.bom), Flag(f.lfOnly), Flag(f.lastLineEnded), f.rest});
        // Only where it is known: a log without it is written back wherever the folder lies.
        if (options->disk) {
            AppendLine(body, {"disk", *options->disk});
            ++count;
        }
        // Where a file's name is a link, the disk it led to: a last field of its own line.
        if (options->mainDisk) {
            AppendLine(body, {"main-disk", *options->mainDisk});
            ++count;
        }
        for (const NcSubProgram& s : options->knownSubPrograms) {
            const std::string size = s.seen ? std::to_string(s.seen->size) : std::string();
            const std::string hash = s.seen ? Hex(s.seen->hash) : std::string();
            const std::string_view fields[] = {
                "sub",
                s.marker,
                s.suffix,
                s.path.native(),
                Flag(s.separated),
                Flag(s.frame.bom),
                Flag(s.frame.lfOnly),
                Flag(s.frame.lastLineEnded),
                s.frame.rest,
                size,
                hash,
                s.disk ? std::string_view(*s.disk) : std::string_view()};
            AppendLine(body, std::span(fields).first(s.disk ? 12 : 11));
        }
        count += 2 + options->knownSubPrograms.size();
    }
    if (text) {
        AppendLine(body, {"text", std::to_string(text->lines), Hex(text->hash)});
        ++count;
    }
    std::string out(kMagic);
    out += '\t';
    out += std::to_string(count);
    out += "\r\n";
    out += body;
    return out;
}

DecodedSaveRecord DecodeSaveRecord(const std::vector<std::string>& lines, size_t first) {
    DecodedSaveRecord result;
    if (first >= lines.size()) return result;
    std::string_view head = lines[first];
    // No line read from an NC file starts with a 0x1A byte: one that does is a record, and one
    // torn or changed inside its magic is a damaged record, never the first line of a text.
    if (!head.starts_with(kMagic.front())) return result;
    result.damaged = true;
    if (head.substr(0, kMagic.size()) != kMagic) return result;
    if (head.size() <= kMagic.size() || head[kMagic.size()] != '\t') return result;
    head.remove_prefix(kMagic.size() + 1);
    size_t count = 0;
    const auto r = std::from_chars(head.data(), head.data() + head.size(), count);
    if (r.ec != std::errc() || r.ptr != head.data() + head.size() || count < 1 ||
        count > lines.size() - first - 1)
        return result;
    NcStoreOptions save;
    bool store = false, frame = false, recovered = false;
    for (size_t i = first + 1; i <= first + count; ++i) {
        const std::vector<std::string_view> f = Fields(lines[i]);
        if (f[0] == "recovered" && f.size() == 1 && !recovered) {
            recovered = true;
        } else if (f[0] == "store" && (f.size() == 3 || f.size() == 4)) {
            // A record of the previous form has no stamps.
            auto blank = FlagOf(f[1]), mpf = FlagOf(f[2]);
            auto stamped = f.size() == 4 ? FlagOf(f[3]) : std::optional<bool>(false);
            if (!blank || !mpf || !stamped) return result;
            save.deleteBlankLines = *blank;
            save.isMpf = *mpf;
            save.stamped = *stamped;
            store = true;
        } else if (f[0] == "frame" && (f.size() == 5 || f.size() == 6)) {
            if (!FrameOf(f, 1, save.frame)) return result;
            if (f.size() == 6) {
                const auto closed = FlagOf(f[5]);
                if (!closed) return result;
                save.frame.closedAfterSections = *closed;
            }
            frame = true;
        } else if (f[0] == "disk" && f.size() == 2 && !save.disk) {
            auto disk = Unescaped(f[1]);
            if (!disk) return result;
            save.disk = std::move(*disk);
        } else if (f[0] == "main-disk" && f.size() == 2 && !save.mainDisk) {
            auto disk = Unescaped(f[1]);
            if (!disk) return result;
            save.mainDisk = std::move(*disk);
        } else if (f[0] == "text" && f.size() == 3 && !result.text) {
            std::uint64_t lineCount = 0;
            LogTextStamp text;
            if (!NumberOf(f[1], 10, lineCount) || !NumberOf(f[2], 16, text.hash)) return result;
            text.lines = size_t(lineCount);
            result.text = text;
        } else if (f[0] == "sub" && (f.size() == 9 || f.size() == 11 || f.size() == 12)) {
            NcSubProgram sub;
            auto marker = Unescaped(f[1]), suffix = Unescaped(f[2]), path = Unescaped(f[3]);
            auto separated = FlagOf(f[4]);
            if (!marker || !suffix || !path || !separated || !FrameOf(f, 5, sub.frame))
                return result;
            if (f.size() >= 11 && !(f[9].empty() && f[10].empty())) {
                NcFileStamp stamp;
                if (!NumberOf(f[9], 10, stamp.size) || !NumberOf(f[10], 16, stamp.hash))
                    return result;
                sub.seen = stamp;
            }
            if (f.size() == 12) {
                auto disk = Unescaped(f[11]);
                if (!disk) return result;
                sub.disk = std::move(*disk);
            }
            sub.marker = std::move(*marker);
            sub.suffix = std::move(*suffix);
            sub.path = std::move(*path);
            sub.separated = *separated;
            save.knownSubPrograms.push_back(std::move(sub));
        } else {
            return result;
        }
    }
    // Without "store" and "frame" the record knows nothing of the save, which only a
    // recovered text may say; "disk" and "sub" lines belong to them.
    const bool known = store && frame;
    if (known != (store || frame) ||
        (!known && (!recovered || save.disk || save.mainDisk || !save.knownSubPrograms.empty())))
        return result;
    // A text that lost lines at its end, or holds others, is no text the log wrote.
    if (result.text && StampOfLogText(lines, first + 1 + count) != *result.text) return result;
    result.damaged = false;
    result.lineCount = count + 1;
    result.recovered = recovered;
    if (known) result.save = std::move(save);
    return result;
}
