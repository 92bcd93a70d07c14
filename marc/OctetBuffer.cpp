// Growing the storage of an octet buffer.
#include "marc/OctetBuffer.h"

#include <algorithm>

namespace quillmark {

void OctetBuffer::Grow(std::size_t n) {
    // Doubling keeps the growth for a long record to a few steps.
    bytes_.resize(std::max({2 * bytes_.size(), size_ + n, std::size_t{256}}));
}

}  // namespace quillmark
