// Removing general material designations and repairing the punctuation around them.
#include "rda/RdaSubfieldH.h"

#include "marc/Utf8MarcRecordClass.h"
#include "platform/AsciiDigit.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"
#include "rda/RecordTagsHeld.h"

namespace quillmark::rda {

namespace {

constexpr const char* kDesignations[] = {
    "ACTIVITY CARD", "ART ORIGINAL",     "ART REPRODUCTION", "BRAILLE",         "CARTOGRAPHIC MATERIAL",
    "CHART",         "COMPUTER FILE",    "DIORAMA",          "ELECTRONIC RESOURCE", "FILMSTRIP",
    "FLASH CARD",    "GAME",             "GLOBE",            "GRAPHIC",         "KIT",
    "MANUSCRIPT",    "MAP",              "MICROFORM",        "MICROFICHE",      "IMAGES ANIMEES",
    "MICROSCOPE SLIDE", "MODEL",         "MOTION PICTURE",   "MULTIMEDIA",      "MUSIC",
    "OBJECT",        "PICTURE",          "REALIA",           "SLIDE",           "SOUND RECORDING",
    "TECHNICAL DRAWING", "TEXT",         "TOY",              "TRANSPARENCY",    "VIDEORECORDING",
};

bool OnList(const std::string& list, const std::string& norm) {
    return list.find("/" + norm + "/") != std::string::npos;
}

// The first $6 of the current field ("" when none).
std::string FirstLink(Utf8MarcRecordClass& record) {
    return record.SfdFindFirst("6") ? record.SfdText() : std::string();
}

// The punctuation that followed a designation, moved to the subfield before it.  Its
// leading blanks go, except the one that ISBD puts before " ;", " :" and " =" (a series
// "Great books [electronic resource] ; 5" keeps "Great books ;").
std::string CarriedPunctuation(const std::string& after) {
    std::string carried = vb::LTrim(after);
    if (carried.size() < after.size() && !carried.empty() && std::string_view(";:=").find(carried.front()) != std::string_view::npos) {
        carried.insert(carried.begin(), ' ');
    }
    return carried;
}

// One heading's first $h, with the punctuation that followed it moved to the
// subfield before it.
void RemoveSubfieldH(const std::string& list, bool is240, Utf8MarcRecordClass& record, bool& found, bool& problem,
                     bool& removed) {
    if (!record.SfdFindFirst("h")) return;
    found = true;
    const std::string hText = record.SfdText();
    if (!OnList(list, record.SfdNorm())) {
        problem = true;
        return;
    }
    std::string carried;
    const auto bracket = hText.find(']');
    if (bracket == std::string::npos) {
        if (!is240) {
            problem = true;
            return;
        }
    } else {
        const std::string after = hText.substr(bracket + 1);
        if (!record.NormString(after, true).empty()) {
            problem = true;
            return;
        }
        carried = CarriedPunctuation(after);
    }

    int remembered = -1;
    bool wantsFullStop = false;
    if (record.SfdMovePrev(true)) {
        std::string text = record.SfdText();
        if (text.ends_with(' ') && carried.starts_with(' ')) text.pop_back();
        text += carried;
        if (!carried.empty()) record.SfdText(text);
        wantsFullStop = !text.empty() && std::string_view("-.])").find(text.back()) == std::string_view::npos;
        remembered = record.SfdPointer();
    }

    record.SfdFindFirst("h");
    record.SfdDelete(false);
    removed = true;

    if (is240) {
        if (record.FldText().ends_with(".") && record.SfdMoveLast(true)) {
            std::string last = record.SfdText();
            if (last.ends_with(".")) {
                last.pop_back();
                record.SfdText(last);
            }
        }
    } else if (wantsFullStop && remembered >= 0 && record.FldTag() != "440") {
        record.SfdPointer(remembered);
        bool onlyControl = true;
        while (onlyControl && record.SfdMoveNext(true)) {
            const std::string code = record.SfdCode();
            onlyControl = code == "w" || IsDigitCode(code);
        }
        if (onlyControl) {
            record.SfdPointer(remembered);
            record.SfdText(record.SfdText() + ".");
        }
    }
}

// The heading at the cursor and, through its $6, the 880 that carries it in
// another script: the first of `fields880` (the record's 880 fields, in their
// order) whose link, compared up to its script code ("/"), is the heading's.
void RemoveFromHeadingAndLink(const std::string& list, bool is240, Utf8MarcRecordClass& record,
                              std::span<const int> fields880, bool& found, bool& problem, bool& removed) {
    const int heading = record.FldPointer();
    const std::string tag = record.FldTag();
    RemoveSubfieldH(list, is240, record, found, problem, removed);
    record.FldPointer(heading);
    if (tag == "880") return;
    const std::string link = FirstLink(record);
    const auto dash = link.find('-');
    if (dash == std::string::npos) return;
    std::string key = tag + link.substr(dash);
    if (const auto slash = key.find('/'); slash != std::string::npos) key.erase(slash);
    for (const int field880 : fields880) {
        DoEvents();
        record.FldPointer(field880);
        std::string partner = FirstLink(record);
        if (const auto slash = partner.find('/'); slash != std::string::npos) partner.erase(slash);
        if (partner == key) {
            RemoveSubfieldH(list, is240, record, found, problem, removed);
            break;
        }
    }
    record.FldPointer(heading);
}

}  // namespace

std::string DesignationListFromLines(Utf8MarcRecordClass& record, const std::vector<std::string>* lines) {
    std::string list = "/";
    if (lines == nullptr) {
        for (const char* term : kDesignations) list += std::string(term) + "/";
        return list;
    }
    for (const std::string& line : *lines) {
        DoEvents();
        const std::string norm = record.NormString(line, true);
        if (!norm.empty()) list += norm + "/";
    }
    return list;
}

int Remove245SubfieldH(const std::string& list, Utf8MarcRecordClass& record) {
    if (!record.FldFindFirst("245")) return 0;
    int result = 0;
    while (record.SfdFindFirst("h")) {
        const std::string norm = record.SfdNorm();
        if (!OnList(list, norm)) return -1;
        const std::string text = record.SfdText();
        long p = vb::InStrRev(text, "]");
        if (p == 0 && !norm.empty()) p = vb::InStrRev(text, std::string(1, vb::LCaseChar(norm.back())));
        if (!record.NormString(vb::Mid(text, p + 1), true).empty()) return -1;
        record.SfdDelete(true);
        result = 1;
    }
    return result;
}

namespace {

// How a heading pattern reaches a field: not at all, as a heading, or as the 240
// (whose full stop goes rather than comes).
enum class Reach { kNone, kHeading, k240 };

struct HeadingPattern {
    std::string_view text;  // "240", "X00", "X10", "X11" or "X30"
    bool x30;               // the series and title added entries come with X30
};

// Whether `pattern` holds the two octets `first` and `second` side by side; looked
// at octet by octet, since a pattern has three.
bool HoldsPair(std::string_view pattern, char first, char second) {
    for (std::size_t k = 0; k + 1 < pattern.size(); ++k) {
        if (pattern[k] == first && pattern[k + 1] == second) return true;
    }
    return false;
}

Reach PatternReaches(const HeadingPattern& pattern, std::string_view tag) {
    if (tag.size() != 3) return Reach::kNone;
    switch (tag[0]) {
    case '1':
    case '4':
    case '6':
    case '7':
    case '8':
        return HoldsPair(pattern.text, tag[1], tag[2]) ||
                       (pattern.x30 && (tag == "440" || tag == "740"))
                   ? Reach::kHeading
                   : Reach::kNone;
    case '2':
        if (tag == "210" || tag == "242" || tag == "246" || tag == "247") return pattern.x30 ? Reach::kHeading : Reach::kNone;
        if (tag == "240" && pattern.text.find("240") != std::string_view::npos) return Reach::k240;
        return Reach::kNone;
    default:
        return Reach::kNone;
    }
}

}  // namespace

int RemoveSubfieldHFromHeadings(const std::string& pattern, const std::string& list, Utf8MarcRecordClass& record) {
    const std::string_view patterns[] = {pattern};
    return RemoveSubfieldHFromHeadings(patterns, list, record).front();
}

std::vector<int> RemoveSubfieldHFromHeadings(std::span<const std::string_view> patterns, const std::string& list,
                                             Utf8MarcRecordClass& record) {
    // One walk finds the headings each pattern reaches; a removal touches only its
    // heading and that heading's 880, never which fields there are or their order,
    // so each pattern's headings are then done in turn as a walk of its own would.
    struct Heading {
        std::size_t pattern;
        int field;
        bool is240;
    };
    std::vector<HeadingPattern> sought;
    sought.reserve(patterns.size());
    for (const std::string_view p : patterns) sought.push_back({p, p.find("X30") != std::string_view::npos});
    std::vector<Heading> reached;
    // The 880 fields a search for "880" would find, in their order: a removal
    // changes no tag, so the one walk serves every heading's search for its 880.
    std::vector<int> fields880;
    int last = -1;
    record.FldMoveTop();
    while (record.FldPassNext()) {
        DoEvents();
        last = record.FldPointer();
        const std::string_view tag = record.FldPassedTag();
        if (SearchFindsTag("880", tag)) fields880.push_back(last);
        // No pattern reaches a field outside 1XX, 2XX, 4XX, 6XX, 7XX and 8XX.
        if (tag.empty() || std::string_view("124678").find(tag[0]) == std::string_view::npos) continue;
        for (std::size_t i = 0; i < sought.size(); ++i) {
            const Reach reach = PatternReaches(sought[i], tag);
            if (reach == Reach::kNone) continue;
            if (reached.empty()) reached.reserve(16);
            reached.push_back({i, last, reach == Reach::k240});
        }
    }
    std::vector<int> results;
    results.reserve(patterns.size());
    for (std::size_t i = 0; i < sought.size(); ++i) {
        bool found = false, problem = false, removed = false;
        for (const Heading& h : reached) {
            if (h.pattern != i) continue;
            record.FldPointer(h.field);
            RemoveFromHeadingAndLink(list, h.is240, record, fields880, found, problem, removed);
        }
        results.push_back(!found ? 0 : problem ? -1 : removed ? 1 : 0);
    }
    // The cursor ends past the last field, where a walk leaves it.
    if (last >= 0) record.FldPointer(last);
    else record.FldMoveTop();
    record.FldMoveNext(true);
    return results;
}

}  // namespace quillmark::rda
