// Item prices in the base currency's form.
#include "voyager/ItemPrice.h"

#include "voyager/SqlText.h"

namespace quillmark {

std::string FormatItemPrice(std::string_view stored, int decimals, std::string_view delimiter) {
    std::string_view digits = stored;
    std::string sign;
    if (!digits.empty() && digits.front() == '-') {
        sign = "-";
        digits.remove_prefix(1);
    }
    if (decimals <= 0 || digits.empty() || !IsDigitsOnly(digits)) return std::string(stored);
    const std::size_t d = static_cast<std::size_t>(decimals);
    // Less than one whole unit: a 0 and always a full stop, as the cataloging
    // client shows such prices; the fraction keeps all its places.
    if (digits.size() < d) return sign + "0." + std::string(d - digits.size(), '0') + std::string(digits);
    // One unit or more: no 0 is added in front, so 50 cents read ".50".
    return sign + std::string(digits.substr(0, digits.size() - d)) + std::string(delimiter) +
           std::string(digits.substr(digits.size() - d));
}

}  // namespace quillmark
