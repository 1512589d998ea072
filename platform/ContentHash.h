// A hash of a file's bytes that tells two texts apart where one word of them differs.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The same in every run and on every machine (hashes are stored in recovery logs and in the
// records of sets of files under way); bytes that differ in one 8-byte word, or in their size,
// always get another hash.
std::uint64_t ContentHash(std::string_view bytes);

}  // namespace platform
