// Word by word, each step a bijection of the state (xor, multiply by an odd number, xor of the
// high half): two texts that differ in one word end in different states.
#include "platform/ContentHash.h"

#include <cstring>

namespace platform {

std::uint64_t ContentHash(std::string_view bytes) {
    constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = 0x6A09E667F3BCC909ull ^ bytes.size();
    const auto mix = [&](std::uint64_t word) {
        h = (h ^ word) * kOdd;
        h ^= h >> 32;
    };
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        mix(word);
    }
    std::uint64_t last = 0;
    if (i < bytes.size()) std::memcpy(&last, bytes.data() + i, bytes.size() - i);
    mix(last);
    return h;
}

}  // namespace platform
