// Raw records rebuilt without deleted fields, and put in order (see RawRecordCleanUp.h).
#include "app/run/RawRecordCleanUp.h"

#include "marc/Iso2709.h"
#include "marc/Utf8MarcRecordClass.h"
#include "marc/text/StringHelpers.h"
#include "platform/VbString.h"

namespace quillmark::run {
namespace {

// Rebuilds a raw record from its directory entries: unwanted entries are dropped, the rest are
// sorted if asked, and each field is then copied in entry order with a new length and start. The
// sort reads fields through the old starts, so it has to finish before directory and data are
// replaced. MaskVoyagerId035 only retags the entries it wants gone and leaves their removal to
// that same rebuild. Numbers are read up to the first character that is not a digit, giving 0 when
// there is none.
long NumberOf(std::string_view s) {
    long v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Compares directory entries, looking up field text in data_ where the tag does not decide. It
// holds references, so the data must stay unchanged while a Sorter is in use.
class Sorter {
public:
    Sorter(const std::string& data, Utf8MarcRecordClass& record, bool authority)
        : data_(data), record_(record), authority_(authority) {}

    // Whether a, standing directly before b, must change places with it. The first character of
    // a's tag picks the rule; equal keys answer false, so such fields keep their order.
    bool Exchange(const std::string& a, const std::string& b) {
        const std::string tagA = a.substr(0, 3), tagB = b.substr(0, 3);
        const char a1 = tagA[0], b1 = tagB[0];
        switch (a1) {
        case '0':
        case '2':
        case '9':
            return tagA > tagB;
        case '4':
            // Two authority 4xx fields go by heading alone, so a 430 may come before a 400.
            if (authority_ && b1 == '4') return Heading(a, false) > Heading(b, false);
            return a1 > b1;
        case '5':
            if (authority_ && b1 == '5') {
                const std::string codeA = Code5xx(a), codeB = Code5xx(b);
                return codeA > codeB || (codeA == codeB && Heading(a, true) > Heading(b, true));
            }
            return a1 > b1;
        case '6':
            // Outside authority records the 6xx fields keep the order they came in; only the group
            // as a whole is placed.
            return authority_ ? tagA > tagB : a1 > b1;
        case '7':
            if (tagA > tagB) return true;
            return b1 == '7' && Key7xx(a) > Key7xx(b);
        case '8': {
            if (a1 > b1) return true;
            const auto low = [](char c) { return c >= '0' && c <= '4'; };
            // 80x to 84x go before the other 8xx, and each half keeps its order: 856 before 830 is
            // exchanged, 830 before 800 is not.
            return b1 == '8' && !low(tagA[1]) && low(tagB[1]);
        }
        default:
            return a1 > b1;
        }
    }

private:
    std::string Text(const std::string& entry) const {
        std::string tag, ind, text;
        // The entry serves as a directory of one entry, hence offset 1.
        iso2709::ExtractField(1, entry, data_, tag, ind, text);
        return text;
    }
    // The sort key of a heading: the text after the first $a, or the whole text without one, with
    // each delimiter and its code turned into one blank, then normalized. "$aSmith, John$d1900-"
    // becomes "Smith, John 1900-" before NormString.
    std::string Heading(const std::string& entry, bool fiveXx) const {
        std::string text = Text(entry);
        const std::string a = std::string(1, kSubfieldDelimiter) + "a";
        if (const std::size_t p = text.find(a); p != std::string::npos) text = text.substr(p + 2);
        if (fiveXx) {
            if (const std::size_t p = text.find(std::string(1, kSubfieldDelimiter) + "5"); p != std::string::npos)
                text.resize(p);
        }
        std::string blanked;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == kSubfieldDelimiter) {
                blanked += ' ';
                // Steps over the subfield code, which would otherwise become part of the key.
                ++i;
            } else {
                blanked += text[i];
            }
        }
        return vb::Trim(record_.NormString(blanked, true, "V"));
    }
    std::string Code5xx(const std::string& entry) const {
        std::string w;
        iso2709::GetSubfieldByCode(Text(entry), "w", w);
        w = vb::Trim(w);
        // A field without $w sorts as "n", so after a "g" and before an "r".
        return w.empty() ? "n" : w.substr(0, 1);
    }
    std::string Key7xx(const std::string& entry) const {
        const std::string tag = entry.substr(0, 3);
        const bool title = Text(entry).find(std::string(1, kSubfieldDelimiter) + "t") != std::string::npos;
        // A key for comparing only, never written to the record: a 700 with $t counts as 701 and
        // so follows the 700s without one.
        if (tag == "700") return title ? "701" : "700";
        if (tag == "710" || tag == "711") return title ? "711" : "710";
        return tag.substr(0, 2) + "0";
    }

    const std::string& data_;
    Utf8MarcRecordClass& record_;
    bool authority_;
};

}  // namespace

void CleanUpOneRecord(std::string& sDirectory, std::string& sData, Utf8MarcRecordClass& recordObject, bool bSort,
                      std::string_view sLeaderForSort, std::vector<std::string>* notes) {
    // An empty leader selects the rules for records other than authorities.
    const bool authority = sLeaderForSort.size() > 6 && sLeaderForSort[6] == 'z';
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < sDirectory.size(); i += iso2709::kEntryLength) {
        const std::string piece = sDirectory.substr(i, iso2709::kEntryLength);
        if (piece.substr(0, 3) == kDeletedFieldTag) continue;
        if (piece.size() >= 7 && piece.substr(3, 4) == "0000") {
            if (notes != nullptr) notes->push_back("Empty directory in CUOR: >" + piece);
            continue;
        }
        entries.push_back(piece);
    }
    // With no entries, size() - 1 would wrap to a huge bound.
    if (bSort && entries.size() > 1) {
        Sorter sorter(sData, recordObject, authority);
        // Each pass carries an entry to the end of the range, so the range shrinks by one. The
        // number of passes is bounded by the number of entries, so the loop ends whatever Exchange
        // answers; std::sort would demand a strict weak ordering instead.
        for (std::size_t bound = entries.size() - 1; bound >= 1; --bound) {
            bool exchanged = false;
            for (std::size_t i = 0; i < bound; ++i) {
                if (sorter.Exchange(entries[i], entries[i + 1])) {
                    std::swap(entries[i], entries[i + 1]);
                    exchanged = true;
                }
            }
            if (!exchanged) break;
        }
    }
    std::string directory;
    std::string data;
    for (std::string& entry : entries) {
        const long length = NumberOf(vb::Mid(entry, 4, 4));
        const long start = NumberOf(vb::Mid(entry, 8, 5));
        // A field running past the data comes out shorter, which is why the new length is measured
        // from the copy and not taken from the old entry.
        const std::string field = vb::Mid(sData, start + 1, length);
        // The start is the length of the data gathered so far, so this must precede the append.
        // After 40 characters, "245001500030" becomes "245001500040".
        directory += vb::Left(entry, 3) + text::LeftPadNumber(vb::Len(field), 4, "0") +
                     text::LeftPadNumber(vb::Len(data), 5, "0");
        data += field;
    }
    // Replaced only now, as the loop above still reads sData. Data that no entry points to is not
    // carried over.
    sDirectory = std::move(directory);
    sData = std::move(data);
}

// Directory and data are taken by value because the clean-up changes them in place; the caller's
// strings stay as they were.
std::string CleanUpAndAssembleRecord(std::string_view sLeader, std::string sDirectory, std::string sData,
                                     Utf8MarcRecordClass& recordObject, bool bSort, std::string_view sLeaderForSort,
                                     std::vector<std::string>* notes) {
    CleanUpOneRecord(sDirectory, sData, recordObject, bSort, sLeaderForSort, notes);
    return iso2709::AssembleOneRecord(sLeader, sDirectory, sData);
}

void MaskVoyagerId035(std::string& record, Utf8MarcRecordClass& recordObject, std::vector<std::string>* notes) {
    std::string leader, directory, data;
    iso2709::SplitRecord(record, leader, directory, data);
    const long entry001 = iso2709::FindDirectoryEntry("001", directory);
    if (entry001 == 0) return;
    std::string tag, ind, id;
    if (!iso2709::ExtractField(entry001, directory, data, tag, ind, id)) return;
    bool retagged = false;
    for (long offset = 1; offset <= vb::Len(directory); offset += iso2709::kEntryLength) {
        if (vb::Mid(directory, offset, 3) != "035") continue;
        std::string text;
        // Mid from 3 skips the delimiter and code of the first subfield. With 001 "12345",
        // "$a12345" matches, but "$a(X)12345" or "$a12345$z9" does not.
        if (iso2709::ExtractField(offset, directory, data, tag, ind, text) && vb::Mid(text, 3) == id) {
            // Three characters replace three, so the offsets of the entries still to be looked at
            // hold.
            directory.replace(static_cast<std::size_t>(offset - 1), 3, kDeletedFieldTag);
            retagged = true;
        }
    }
    // Returning here leaves the record unsorted and identical, and callers compare it with the
    // original to see whether anything was masked.
    if (!retagged) return;
    const std::string rebuilt = CleanUpAndAssembleRecord(leader, directory, data, recordObject, true, "", notes);
    // An empty result means the parts could not be assembled; the record then keeps its 035.
    if (!rebuilt.empty()) record = rebuilt;
}

}  // namespace quillmark::run
