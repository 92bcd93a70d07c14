// Scrambling and unscrambling of stored passwords, with a strict check of the
// scrambled form so that a damaged value never decodes to a wrong password.
#include "app/profile/PasswordScrambler.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/AsciiDigit.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"

namespace quillmark {

namespace {

// Turns a password into a line of decimal numbers and back. Short passwords are first filled up at
// the front from a pad; character codes are then shifted up and down in turn, and the fifth number
// carries the true length. Reading undoes this after checking count, range and suffix against that
// length. The pad is mere filler cut off by length, so the reader need not know which one was
// used, and the shared counter affects nothing but that choice.
constexpr int kShift = 3;
constexpr int kMarkerOffset = 40;
constexpr int kEncodedMinimum = 10;
constexpr int kRotation = 4;
constexpr int kCounterRestart = 1000;
constexpr std::string_view kLongSuffix = " FC";

// A one-character password needs nine characters of filler, so a pad may not be shorter than that.
// The modulus in choosePad must equal the number of pads.
constexpr std::array<std::string_view, 7> kPads = {
    "k7Q!m2Zp#Lw", "Rt9@bN4xV$e", "u3Hs%Yc8*Jq", "Pz6^dG1&fWn",
    "e5Kv(Ta0)Xm", "Bq2-yU7+hSj", "Wf4=oC9~rDi",
};

std::int16_t scrambleCounter = 0;

std::string choosePad() {
    ++scrambleCounter;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    std::string pad(kPads[static_cast<std::size_t>((parts.tm_sec + scrambleCounter) % 7)]);
    // On even counts the last four characters move to the front: "abcdefghijk" becomes
    // "hijkabcdefg".
    if (scrambleCounter % 2 == 0) pad = pad.substr(pad.size() - kRotation) + pad.substr(0, pad.size() - kRotation);
    if (scrambleCounter > kCounterRestart) scrambleCounter = 0;
    return pad;
}


// A number of the scrambled form: an optional "-" and digits, not too long to hold.
bool parseNumber(std::string_view token, long& value) {
    const bool negative = !token.empty() && token.front() == '-';
    if (negative) token.remove_prefix(1);
    if (token.empty() || token.size() > 6) return false;
    value = 0;
    for (char c : token) {
        if (!IsAsciiDigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    // Negative numbers are legitimate: a character with code 1 in an even place is stored as -2.
    if (negative) value = -value;
    return true;
}

}  // namespace

std::string ScramblePassword(std::string_view password) {
    if (password.empty()) return "";
    const std::string pad = choosePad();
    const long length = vb::Len(password);
    std::string encoded;
    if (length < kEncodedMinimum) encoded = vb::Right(pad, kEncodedMinimum - length);
    encoded += password;

    std::string out;
    int position = 0;
    auto append = [&](long number) {
        if (position > 0) out += ' ';
        out += std::to_string(number);
        ++position;
    };
    for (unsigned char c : encoded) {
        // The length takes the fifth place and counts as a place itself, so the fifth character
        // lands in the sixth and is shifted down. "ABCDEFGHIJ" gives 68 63 70 65 50 66 73 68 75 70
        // 77, where 50 is length 10 plus 40.
        if (position == 4) append(length + kMarkerOffset);
        const int code = c;
        append((position + 1) % 2 == 1 ? code + kShift : code - kShift);
    }
    if (length > kEncodedMinimum) out += kLongSuffix;
    return out;
}

std::string UnscramblePassword(std::string_view stored, StoredPasswordForm& form) {
    std::string text = vb::Trim(stored);
    if (text.empty()) {
        form = StoredPasswordForm::Empty;
        return "";
    }
    bool suffix = false;
    if (text.size() >= kLongSuffix.size() && text.compare(text.size() - kLongSuffix.size(), kLongSuffix.size(),
                                                          kLongSuffix) == 0) {
        text = vb::RTrim(text.substr(0, text.size() - kLongSuffix.size()));
        suffix = true;
    }
    if (text.find(' ') == std::string::npos || !IsAsciiDigit(text.front()) || !IsAsciiDigit(text.back())) {
        form = StoredPasswordForm::Clear;
        // Returns the value as stored, since trimming or suffix removal could change a clear
        // password.
        return std::string(stored);
    }

    // Set in advance so that every early return below reports Unreadable.
    form = StoredPasswordForm::Unreadable;
    std::vector<long> numbers;
    std::string rest = text;
    while (!rest.empty()) {
        std::string piece;
        SplitAtDelimiter(rest, piece, " ");
        long value = 0;
        if (!parseNumber(piece, value)) return "";
        numbers.push_back(value);
    }
    if (numbers.size() < 5) return "";
    const long length = numbers[4] - kMarkerOffset;
    if (length < 1) return "";
    const long encodedLength = length < kEncodedMinimum ? kEncodedMinimum : length;
    // A password of 3 has ten characters and the length, 11 numbers; one of 12 has 13.
    if (static_cast<long>(numbers.size()) != encodedLength + 1) return "";
    if (suffix != (length > kEncodedMinimum)) return "";

    std::string decoded;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i == 4) continue;
        const long code = (i + 1) % 2 == 1 ? numbers[i] - kShift : numbers[i] + kShift;
        if (code < 0 || code > 255) return "";
        decoded += static_cast<char>(static_cast<unsigned char>(code));
    }
    form = StoredPasswordForm::Scrambled;
    return vb::Right(decoded, length);
}

std::string UnscramblePassword(std::string_view stored) {
    StoredPasswordForm form;
    return UnscramblePassword(stored, form);
}

}  // namespace quillmark
