// A growing run of octets whose storage is kept from one use to the next, for
// assembling records without an allocation or a call per piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace quillmark {

// Copies `n` octets between places that do not overlap.  The short ones, most
// of the texts of a record, are copied in place (two overlapping moves of 8 or
// 4 octets, or the octets one by one), without a call.
inline void CopyOctets(char* to, const char* from, std::size_t n) {
    if (n > 16) {
        std::memcpy(to, from, n);
    } else if (n >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n > 0) {
        // 1 to 3 octets: the first, the middle and the last.
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Octets gathered in storage kept from one use to the next: adding octets is a
// bounds test and a copy, and the storage grows only when the octets held
// outgrow every earlier use.
class OctetBuffer {
public:
    // Makes the buffer `n` octets longer and gives where they start, to be written.
    char* Extend(std::size_t n) {
        if (bytes_.size() - size_ < n) Grow(n);
        char* at = bytes_.data() + size_;
        size_ += n;
        return at;
    }
    void Append(std::string_view octets) { CopyOctets(Extend(octets.size()), octets.data(), octets.size()); }
    void Append(char octet) { *Extend(1) = octet; }
    // Drops the octets from `size` on (`size` at most Size()).
    void Truncate(std::size_t size) { size_ = size; }
    void Clear() { size_ = 0; }
    std::size_t Size() const { return size_; }
    // The last octet; the buffer is not empty.
    char Back() const { return bytes_[size_ - 1]; }
    std::span<char> Octets() { return {bytes_.data(), size_}; }
    std::string_view View() const { return {bytes_.data(), size_}; }

private:
    void Grow(std::size_t n);
    std::vector<char> bytes_;  // its size is the room; the first size_ octets are in use
    std::size_t size_ = 0;
};

}  // namespace quillmark
