// A record built outside a load (from MARCXML) taken as loaded from the text just
// written of it, where a load of that text gives this very record, so that the
// record need not be loaded again.
#include <algorithm>
#include <string>
#include <string_view>

#include "marc/Duplicate035.h"
#include "marc/FieldText.h"
#include "marc/Iso2709.h"
#include "marc/Leader.h"
#include "marc/Utf8MarcRecordClass.h"

namespace quillmark {

namespace {

// The fields and subfields put into the slots a load of the written record fills
// them in, one after another in list order, with their links and the record's
// index of its 008 to match; false, with nothing changed, for a record that holds
// a deleted field or subfield, or a field that writing leaves out, which that
// load does not hold.
bool PutInTheSlotsOfALoad(FieldList& fields) {
    if (fields.FieldCount < 1) return false;
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(fields.FieldCount));
    for (int i = fields.FirstFieldIndex; i != kNoIndex; i = fields[i].NextField) {
        if (!fields.IsField(i) || order.size() >= static_cast<std::size_t>(fields.FieldCount)) return false;
        const FieldRecord& f = fields[i];
        if (f.Deleted || FieldTextIsEmpty(f)) return false;
        for (int j = f.FirstSubfield; j != kNoIndex; j = f.Subfields[static_cast<std::size_t>(j)].NextSubfield) {
            if (!IsSubfieldSlot(f, j) || f.Subfields[static_cast<std::size_t>(j)].Deleted) return false;
        }
        order.push_back(i);
    }
    // A slot outside the list is a field deleted and unlinked.
    if (order.size() != static_cast<std::size_t>(fields.FieldCount)) return false;
    bool fieldsInPlace = true;
    for (std::size_t n = 0; n < order.size(); ++n) fieldsInPlace = fieldsInPlace && order[n] == static_cast<int>(n);
    if (!fieldsInPlace) {
        std::vector<FieldRecord> moved;
        moved.reserve(fields.Fields.size());
        int field008 = kNoIndex;
        for (std::size_t n = 0; n < order.size(); ++n) {
            if (order[n] == fields.Field008Index) field008 = static_cast<int>(n);
            moved.push_back(std::move(fields[order[n]]));
        }
        for (std::size_t n = order.size(); n < fields.Fields.size(); ++n) moved.push_back(std::move(fields.Fields[n]));
        fields.Fields = std::move(moved);
        fields.Field008Index = field008;
    }
    const int last = fields.FieldCount - 1;
    fields.FirstFieldIndex = 0;
    fields.LastFieldIndex = last;
    for (int i = 0; i <= last; ++i) {
        FieldRecord& f = fields[i];
        f.PrevField = i > 0 ? i - 1 : kNoIndex;
        f.NextField = i < last ? i + 1 : kNoIndex;
        if (f.SubfieldCount < 0) continue;
        std::vector<int> subfieldOrder;
        for (int j = f.FirstSubfield; j != kNoIndex; j = f.Subfields[static_cast<std::size_t>(j)].NextSubfield)
            subfieldOrder.push_back(j);
        const int lastSubfield = static_cast<int>(subfieldOrder.size()) - 1;
        bool subfieldsInPlace = lastSubfield == f.SubfieldCount;
        for (std::size_t n = 0; n < subfieldOrder.size(); ++n)
            subfieldsInPlace = subfieldsInPlace && subfieldOrder[n] == static_cast<int>(n);
        if (!subfieldsInPlace) {
            std::vector<SubfieldRecord> moved;
            moved.reserve(f.Subfields.size());
            for (const int j : subfieldOrder) moved.push_back(std::move(f.Subfields[static_cast<std::size_t>(j)]));
            moved.resize(f.Subfields.size());
            f.Subfields = std::move(moved);
            f.SubfieldCount = lastSubfield;
        }
        f.FirstSubfield = lastSubfield >= 0 ? 0 : kNoIndex;
        f.LastSubfield = lastSubfield >= 0 ? lastSubfield : kNoIndex;
        for (int j = 0; j <= lastSubfield; ++j) {
            SubfieldRecord& sf = f.Subfields[static_cast<std::size_t>(j)];
            sf.PrevSubfield = j > 0 ? j - 1 : kNoIndex;
            sf.NextSubfield = j < lastSubfield ? j + 1 : kNoIndex;
        }
    }
    return true;
}

}  // namespace

bool Utf8MarcRecordClass::TakeWrittenAsLoaded(const std::string& written) {
    if (written.empty() || !iso2709::CheckStructure(written).empty()) return false;
    const std::string_view leader = std::string_view(written).substr(0, iso2709::kLeaderLength);
    // A record read as UTF-8 and held in UTF-8: the load translates nothing.  Other
    // indicator counts are refused by the load with a warning.
    if (leader[9] != 'a' || leader.substr(10, 2) != "22") return false;
    if (characterSetOut_ != "U" || ulcFlag_) return false;
    if (SetFormatCode(std::string(leader)) != marcRecordFormat_) return false;
    if (!nonfilingRefusal_.empty()) return false;
    // The load reads U+02BE as U+02BC, which the writer has written for it: a record
    // that held one (or holds U+02BC) is left to the load.
    const std::string_view data = iso2709::RecordDataOf(written);
    if (data.find("\xCA\xBC") != std::string_view::npos) return false;
    // The load's last character-set steps, run on the record as it stands: a record
    // they change is left to the load, which places the changed fields anew.
    loadedCharacterSet_ = "U";
    const unsigned rewritten = fieldsRewritten_;
    const std::size_t warned = loadWarnings_.size();
    {
        const LoadScope load(*this);
        FinishLoadCharacterSets("U");
    }
    if (fieldsRewritten_ != rewritten || loadWarnings_.size() != warned) return false;
    // The fields and subfields the building placed by the order rules stand in
    // order in the text written: the load reads them in order, and finds nothing
    // out of order.
    if (!PutInTheSlotsOfALoad(fields_)) return false;
    fldsOutOfOrder_ = subfieldsOutOfOrder_ = marcRecordModified_ = fldOrderChanged_ = sfdOrderChanged_ = false;
    fldsWithSfdsOutOfOrder_.clear();

    const std::vector<iso2709::DirectoryEntry> entries = iso2709::ParseDirectory(iso2709::DirectoryOf(written));
    if (entries.size() != static_cast<std::size_t>(fields_.FieldCount)) return false;
    // A text that holds a terminator of its own is read otherwise by the load,
    // which warns of it.
    if (static_cast<std::size_t>(std::count(data.begin(), data.end(), iso2709::kFieldTerminator)) != entries.size() ||
        data.find(iso2709::kRecordTerminator) != std::string_view::npos)
        return false;
    for (std::size_t n = 0; n < entries.size(); ++n) {
        if (entries[n].entry.size() != iso2709::kEntryLength || entries[n].tag != fields_[static_cast<int>(n)].Tag)
            return false;
    }
    // The load leaves out a 035 that repeats the 001 before it.
    if (RemoveDuplicative035Fields()) {
        bool drops035 = false;
        std::string written035;
        ForEach035ALoadLeavesOut(fields_, utf8Mode_, written035, [&](FieldRecord&, const std::string&) {
            drops035 = true;
            return false;
        });
        if (drops035) return false;
    }

    // What the load of the text leaves besides the fields.
    marcRecordIn_ = written;
    leader_.assign(leader);
    directory_.assign(iso2709::DirectoryOf(marcRecordIn_));
    recordData_.assign(iso2709::RecordDataOf(marcRecordIn_));
    loadWarnings_.clear();
    isMarcErrorText_.clear();
    cursor_.FieldTagList.clear();
    newRecordStarted_ = false;
    isAuthority_ = leader::GetValue(leader_, 6, 1) == "z";
    characterEncodingScheme_ = "a";
    fld008Length_ = 0;
    for (std::size_t n = 0; n < entries.size(); ++n) {
        const iso2709::DirectoryEntry& e = entries[n];
        FieldRecord& f = fields_[static_cast<int>(n)];
        f.DirectoryEntry.assign(e.entry);
        f.Changed = false;
        if (e.tag == "008") fld008Length_ = static_cast<int>(std::max(0L, e.length - 1));
    }
    FldPointer(kNoIndex);
    return true;
}

}  // namespace quillmark
