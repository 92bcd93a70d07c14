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
    if (decimals <= 0 || !IsDigitsOnly(digits)) return std::string(stored);
    const std::size_t d = static_cast<std::size_t>(decimals);
    std::string padded(digits);
    // At least one digit before the delimiter.
    if (padded.size() <= d) padded.insert(0, d + 1 - padded.size(), '0');
    return sign + padded.substr(0, padded.size() - d) + std::string(delimiter) + padded.substr(padded.size() - d);
}

}  // namespace quillmark
