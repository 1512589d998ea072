// The install record: an append-only list on disk, a set in memory.
#include "installer/engine/InstallRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "installer/engine/SetupPlatform.h"
#include "platform/RecordFields.h"

namespace installer {

namespace fs = std::filesystem;

// While no folder is open this is an empty path. Open makes folder_ end in '/', so plain
// concatenation joins the folder and the name.
fs::path InstallRecord::File() const {
    return folder_.empty() ? fs::path() : fs::path(folder_ + name_);
}

// Reopening discards everything in memory, including lines not yet written. A missing file leaves
// both sets empty. Lines without a tab, or of a kind other than F or D, are skipped; only the key
// is kept, not the fields after it.
void InstallRecord::Open(const std::string& folder, const std::string& name) {
    folder_ = folder;
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
    name_ = name;
    files_.clear();
    folders_.clear();
    pending_.clear();
    if (folder_.empty()) return;
    std::ifstream in(File(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        size_t t1 = line.find('\t');
        if (t1 == std::string::npos) continue;
        std::string kind = line.substr(0, t1);
        size_t t2 = line.find('\t', t1 + 1);
        std::string key = platform::UnescapeField(
            line.substr(t1 + 1, t2 == std::string::npos ? t2 : t2 - t1 - 1));
        if (kind == "F")
            files_.insert(key);
        else if (kind == "D")
            folders_.insert(key);
    }
}

// Paths at or below the folder get keys relative to it; the folder itself gives an empty key. Any
// other path keeps its full form as the key.
std::string InstallRecord::KeyOf(const fs::path& path) const {
    fs::path p = NormalFolder(path);
    if (!folder_.empty() && IsSameOrBelow(p, folder_)) {
        fs::path rel = p.lexically_relative(NormalFolder(folder_));
        return rel == "." ? std::string() : rel.string();
    }
    return p.string();
}

fs::path InstallRecord::PathOf(const std::string& key) const {
    // A key starting with '/' was stored in full by KeyOf; any other key is resolved against the
    // folder.
    if (!key.empty() && key.front() == '/') return key;
    return NormalFolder(fs::path(folder_) / key);
}

void InstallRecord::AddFile(const fs::path& path) {
    if (folder_.empty()) return;
    std::string key = KeyOf(path);
    struct stat st {};
    long long size = 0, mtime = 0;
    // If stat fails, the line records size 0 and time 0.
    if (::stat(path.c_str(), &st) == 0) {
        size = st.st_size;
        mtime = st.st_mtim.tv_sec;
    }
    files_.insert(key);
    // A line is appended even for a key already recorded, so the file can hold repeated F lines;
    // Open folds them into one entry.
    Append("F\t" + platform::EscapeField(key) + "\t" + std::to_string(size) + "\t" +
           std::to_string(mtime));
}

void InstallRecord::AddFolder(const fs::path& path) {
    if (folder_.empty()) return;
    std::string key = KeyOf(path);
    // A folder already in the set is not written again.
    if (!folders_.insert(key).second) return;
    Append("D\t" + platform::EscapeField(key));
}

bool InstallRecord::HasFile(const fs::path& path) const {
    return files_.count(KeyOf(path)) != 0;
}

bool InstallRecord::HasFolder(const fs::path& path) const {
    return folders_.count(KeyOf(path)) != 0;
}

// Lines collect in pending_ first, so a line that could not be written yet is tried again on the
// next Append.
void InstallRecord::Append(const std::string& line) {
    pending_ += line;
    pending_ += '\n';
    Flush();
}

void InstallRecord::Flush() {
    std::error_code ec;
    // While the folder does not exist yet, nothing is written and the lines stay pending.
    if (pending_.empty() || !fs::is_directory(folder_, ec)) return;
    int fd = ::open(File().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    size_t done = 0;
    while (done < pending_.size()) {
        ssize_t n = ::write(fd, pending_.data() + done, pending_.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    // Only the written part is dropped; after a short or failed write the rest stays for the next
    // Flush.
    pending_.erase(0, done);
}

// The in-memory sets keep their entries; only the file and the unwritten lines go.
void InstallRecord::Remove() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove(File(), ec);
    pending_.clear();
}

}  // namespace installer
