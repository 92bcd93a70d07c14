// The authority record pass: selection, conversion by the authority engine, the
// error files, the before-and-after pair, the primary and secondary output files
// and the check that the converted record kept its number.
#include <algorithm>

#include "app/run/ConversionRun.h"
#include "app/run/HeldRecord.h"
#include "marc/Iso2709.h"
#include "platform/VbString.h"

namespace quillmark {
namespace {

// What the engine's output holds where a text could not be put into MARC-8.
constexpr std::string_view kMarc8Failure = "[MARC+";
const std::string kStars42(42, '*');
const std::string kStars49(49, '*');

// Whether the record belongs in a file with this list of LCCN prefixes: every
// record for an empty list, else LC-type records whose LCCN begins with one of
// the blank-separated prefixes of the list ("sh" takes "sh..." only, not every
// LCCN that begins with s or h).
bool MatchesLccnPrefix(std::string_view list, bool isLcType, std::string_view lccn) {
    std::string rest = vb::Trim(list);
    if (rest.empty()) return true;
    if (!isLcType) return false;
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        const std::string piece = rest.substr(0, blank);
        rest = blank == std::string::npos ? std::string{} : vb::Trim(std::string_view(rest).substr(blank + 1));
        if (lccn.substr(0, piece.size()) == piece) return true;
    }
    return false;
}

}  // namespace

bool ConversionRun::SelectAuthorityRecord(std::string_view directory, std::string_view data, bool& isLcType,
                                          std::string& lccn) {
    std::string tag, ind, text;
    const long entry010 = iso2709::FindDirectoryEntry("010", directory);
    if (entry010 > 0 && iso2709::ExtractField(entry010, directory, data, tag, ind, text) && vb::Mid(text, 2, 1) == "a") {
        isLcType = true;
        std::string a = vb::Mid(text, 3);
        const std::size_t d = a.find(kSubfieldDelimiter);
        if (d != std::string::npos) a.resize(d);
        lccn = vb::Trim(a);
    }
    if (!isLcType) {
        for (long offset = 1; offset <= vb::Len(directory); offset += iso2709::kEntryLength) {
            if (vb::Mid(directory, offset, 3) != "035") continue;
            if (iso2709::ExtractField(offset, directory, data, tag, ind, text) && text.find("DNLM") != std::string::npos)
                return false;
        }
        const long entry008 = iso2709::FindDirectoryEntry("008", directory);
        if (entry008 > 0 && iso2709::ExtractField(entry008, directory, data, tag, ind, text)) {
            const std::string kind = vb::Mid(text, 12, 1);
            if (!kind.empty() && std::string_view("cdkrsvz").find(kind) != std::string_view::npos) return false;
        }
        return profile_.IncludeLocal;
    }
    if (!profile_.IncludeLcNaco) return false;
    if (profile_.LcNacoPrefixes.empty()) return true;
    // Pieces between single blanks; an empty piece matches every LCCN.
    std::string rest = profile_.LcNacoPrefixes;
    for (;;) {
        YieldToWindows();
        const std::size_t blank = rest.find(' ');
        const std::string piece = rest.substr(0, blank);
        if (lccn.compare(0, piece.size(), piece) == 0) return true;
        if (blank == std::string::npos) return false;
        rest.erase(0, blank + 1);
    }
}

void ConversionRun::WriteAuthorityOutput(run::OutputFileSet& set, std::string_view kind) {
    ++set.RecordsInSegment;
    const std::string output = ".Output." + std::string(kind);
    if (set.SegmentLimit == 0) {
        if (set.TextFile.IsOpen()) return;
        set.TextFile.Name(RunFile(output + ".txt"));
        set.MarcOutputFile.Name(RunFile(output + ".mrc"));
    } else if (set.SegmentNumber > 0) {
        if (set.RecordsInSegment <= set.SegmentLimit) return;
        ++set.SegmentNumber;
        set.RecordsInSegment = 1;
        const std::string segment = "." + workRecord_.LeftPadNumber(static_cast<long>(set.SegmentNumber), 5, "0");
        set.TextFile.Name(RunFile(output + segment + ".txt"));
        set.MarcOutputFile.Name(RunFile(output + segment + ".mrc"));
        set.TextFile.Open();
        set.MarcOutputFile.Open();
        return;
    } else {
        set.SegmentNumber = 1;
        set.TextFile.Name(RunFile(output + ".00001.txt"));
        set.MarcOutputFile.Name(RunFile(output + ".00001.mrc"));
    }
    set.TextFile.Open();
    set.MarcOutputFile.Open();
    // Not-changed records may have opened it already.
    if (profile_.CreateRecordsNotChangedFile && !set.NotChangedFile.IsOpen()) {
        set.NotChangedFile.Name(RunFile(".NotChanged." + std::string(kind) + ".txt"));
        set.NotChangedFile.Open();
    }
}

bool ConversionRun::WriteToAuthoritySet(run::OutputFileSet& set, std::string_view kind, run::HeldRecord& record,
                                        std::string_view emptyLabel) {
    if (record.Text().empty()) {
        NoteEmptyAuthorityOutput(emptyLabel);
        return false;
    }
    WriteAuthorityOutput(set, kind);
    run::WriteRecordText(set.TextFile, record.Loaded());
    set.MarcOutputFile.Write(record.Text());
    recordWritten_ = true;
    return true;
}

void ConversionRun::NoteEmptyAuthorityOutput(std::string_view label) {
    if (!emptyOutputRecords_.IsOpen()) emptyOutputRecords_.Name(RunFile(".EmptyOutputRecords.txt"));
    emptyOutputRecords_.WriteLine(std::string(label) + "\t" + Engine().GetRecordId() + "\t" + Engine().GetRecordLccn());
}

// What the steps of the authority pass share about one record.
struct ConversionRun::AuthorityWork {
    explicit AuthorityWork(run::HeldRecord& current) : Current(current) {}
    std::string AsRead;        // the record exactly as it was read, for the before-archive
    std::string Handed;        // the record as the engine is handed it
    run::HeldRecord& Current;  // the handed record, then the engine's output when it changed the record
    bool PrimaryWanted = false;    // the record's LCCN belongs in the primary output file
    bool SecondaryWanted = false;  // and in the secondary one
    bool Changed = false;          // the engine changed the record
};

void ConversionRun::ProcessAuthorityRecord(std::string record) {
    // The file loop has looked at its load already; a record from elsewhere is loaded
    // here, once: its load warnings decide, and the pass goes on with that load.
    workRecord_.MarcRecordIn(record);
    if (RefusedAsLoadedIncompletely(run::RecordKind::Authority, record, workRecord_)) return;
    run::HeldRecord input(workRecord_);
    input.Set(std::move(record), run::HeldRecord::Hold::AsLoaded);
    ProcessAuthorityRecord(input);
}

void ConversionRun::ProcessAuthorityRecord(run::HeldRecord& input) {
    AuthorityWork work(input);
    HandAuthorityRecord(work);
    if (!ChooseAuthorityFiles(work)) {
        ++counters_.RecordsNotSelected;
        WriteAuthorityNotChanged(work, "Primary C", "Secondary E");
        return;
    }
    if (!ConvertAuthorityRecord(work)) return;
    if (!work.Changed) {
        WriteAuthorityNotChanged(work, "Primary B", "Secondary D");
        return;
    }
    ++counters_.RecordsChanged;
    WriteAuthorityBeforeAndAfter(work);
    WriteAuthoritySecondary(work);
    if (DivertedAsNumberOff(work)) return;
    if (work.PrimaryWanted) WriteToAuthoritySet(primaryAuthority_, "Authority", work.Current, "Primary");
    ArchiveOrUpdateAuthority(work);
}

void ConversionRun::HandAuthorityRecord(AuthorityWork& work) {
    using Hold = run::HeldRecord::Hold;
    run::HeldRecord& record = work.Current;
    work.AsRead = record.Text();
    if (profile_.AuthForceLeader09 && work.AsRead.size() > 9 && work.AsRead[9] == ' ') {
        std::string forced = work.AsRead;
        forced[9] = 'a';
        record.Set(std::move(forced), Hold::Nothing);
    }
    // The record as the work record writes it, its subfields placed as a load places them.
    if (profile_.IgnoreChangeToSfdOrder) record.Set(record.Loaded().MarcRecordOut(), Hold::Nothing);
    work.Handed = record.Text();
    ++counters_.AuthorityRecordsRead;
    if (!voyager_.IdLoopOwnsReadLabels) {
        progress_.AuthRecordsRead = std::to_string(counters_.AuthorityRecordsRead);
        ShowProgress();
        YieldToWindows();
    }
}

bool ConversionRun::ChooseAuthorityFiles(AuthorityWork& work) {
    // The choice is made on the record as it was read: the first 010 in the order of
    // its directory and that field's first subfield as the data holds it, the 035s
    // and the 008 as they came.  The record in hand holds them placed by the order
    // rules (a configuration folder may move an 010 or its $a) and its texts as the
    // load made them (a MARC-8 record in UTF-8, a 035 that repeats the 001 dropped,
    // a field without a delimiter read as $a), so it cannot tell: the text it was
    // handed as is read in place, its directory and data split as views.
    constexpr std::size_t kLeader = iso2709::kLeaderLength;
    const std::string_view handed = work.Handed;
    const std::size_t end = handed.find(iso2709::kFieldTerminator);
    std::string_view directory, data;
    if (end != std::string_view::npos) {
        if (end > kLeader) directory = handed.substr(kLeader, end - kLeader);
        data = handed.substr(end + 1);
    }
    bool isLcType = false;
    std::string lccn;
    const bool selected = SelectAuthorityRecord(directory, data, isLcType, lccn);
    work.PrimaryWanted = MatchesLccnPrefix(profile_.AuthorityOutputLccnPrimary, isLcType, lccn);
    work.SecondaryWanted = MatchesLccnPrefix(profile_.AuthorityOutputLccnSecondary, isLcType, lccn);
    return selected;
}

bool ConversionRun::ConvertAuthorityRecord(AuthorityWork& work) {
    ++counters_.RecordsSentToEngine;
    AuthorityEngine& engine = Engine();
    // The engine is handed the record in hand (a text that is no record as it is,
    // with the work record emptied).
    Utf8MarcRecordClass* inHand = nullptr;
    try {
        inHand = work.Current.InHand();
        if (inHand != nullptr) {
            engine.ConvertLoadedRecord(work.Handed, *inHand);
        } else {
            workRecord_.MarcRecordIn("");
            engine.ConvertRecord(work.Handed);
        }
    } catch (const std::exception& e) {
        WriteConversionError(run::RecordKind::Authority, work.Handed, e.what(), false, inHand);
        return false;
    }
    std::string output = engine.GetOutputRecord();
    if (DivertedAsMarcConversionError(output, work.Handed)) {
        ++counters_.AuthorityMarcErrors;
        return false;
    }
    work.Changed = engine.GetRecordChanged();
    if (work.Changed) work.Current.Set(std::move(output), run::HeldRecord::Hold::Nothing);
    return true;
}

void ConversionRun::WriteAuthorityNotChanged(AuthorityWork& work, std::string_view primaryLabel,
                                             std::string_view secondaryLabel) {
    run::HeldRecord& handed = work.Current;
    const bool secondary = profile_.AuthorityGenerateSecondaryFile && work.SecondaryWanted;
    if (profile_.CreateRecordsNotChangedFile) {
        Utf8MarcRecordClass* loaded = handed.LoadedOrNone();
        if (work.PrimaryWanted)
            WriteNotChanged(primaryAuthority_.NotChangedFile, RunFile(".NotChanged.Authority.txt"), handed.Text(),
                            loaded);
        if (secondary)
            WriteNotChanged(secondaryAuthority_.NotChangedFile, RunFile(".NotChanged.Authority2.txt"), handed.Text(),
                            loaded);
    }
    if (!profile_.AuthOutputOnlyChanges && work.PrimaryWanted)
        WriteToAuthoritySet(primaryAuthority_, "Authority", handed, primaryLabel);
    if (secondary && !profile_.AuthOutputOnlyChanges2)
        WriteToAuthoritySet(secondaryAuthority_, "Authority2", handed, secondaryLabel);
}

void ConversionRun::WriteAuthorityBeforeAndAfter(AuthorityWork& work) {
    if (values_.BnaFileSize < 1) return;
    // The pair leaves the work record holding the record after, as loaded.
    WriteBeforeAfterPair(Engine().GetUseMBeforeAndAfter() ? *engineBna_ : *authorityBna_, work.Handed,
                         work.Current.Text());
    work.Current.NowLoaded();
}

void ConversionRun::WriteAuthoritySecondary(AuthorityWork& work) {
    if (profile_.AuthorityGenerateSecondaryFile && work.SecondaryWanted) {
        // An output that the work record, loaded with it, writes as nothing is noted
        // as an empty output.  Writing may recast the 502 fields and sets the leader's
        // numbers: unless it gave the output back as it is, the record is loaded again
        // for what follows.
        std::string written = work.Current.Loaded().MarcRecordOut();
        const bool writesNothing = written.empty();
        if (written == work.Current.Text() && !workRecord_.RdaReCast502Fields())
            work.Current.WrittenAs(std::move(written));
        else
            work.Current.Forget();
        if (writesNothing)
            NoteEmptyAuthorityOutput("Secondary A");
        else
            WriteToAuthoritySet(secondaryAuthority_, "Authority2", work.Current, "Secondary A");
    }
    progress_.AuthRecordsChanged = std::to_string(Engine().GetChangedRecordCount());
    ShowProgress();
}

bool ConversionRun::DivertedAsNumberOff(AuthorityWork& work) {
    AuthorityEngine& engine = Engine();
    Utf8MarcRecordClass& record = work.Current.Loaded();
    const std::string& held = record.MarcRecordIn();
    const std::string recordLccn = engine.GetRecordLccn();
    const std::string recordId = engine.GetRecordId();
    std::string offBy;
    if (!recordLccn.empty() && held.find(recordLccn) == std::string::npos) {
        offBy = "010 " + recordLccn;
    } else if (recordLccn.empty() && !recordId.empty() &&
               held.find("\x1E" + recordId + "\x1E") == std::string::npos) {
        offBy = "001 " + recordId;
    }
    if (offBy.empty()) return false;
    if (!recordNumberIsOff_.IsOpen()) recordNumberIsOff_.Name(RunFile(".RecordNumberIsOff.txt"), true);
    recordNumberIsOff_.WriteLine(kStars49);
    recordNumberIsOff_.WriteLine("Voyager number mismatch; believed to be " + offBy + "; changed? " +
                                 (engine.GetRecordChanged() ? "True" : "False"));
    recordNumberIsOff_.WriteLine(record.TextFormatted(0, 2, "", true, 10, 0));
    recordNumberIsOff_.WriteLine();
    recordInErrorFile_ = true;
    return true;
}

void ConversionRun::ArchiveOrUpdateAuthority(AuthorityWork& work) {
    if (values_.ProductionRun) {
        SendAuthorityUpdate(work.AsRead);
        return;
    }
    if (profile_.CreateBeforeArchiveFile) {
        if (!beforeArchive_.IsOpen()) beforeArchive_.Name(RunFile(".BeforeArchive.mrc"));
        beforeArchive_.Write(work.AsRead);
    }
    ++counters_.AuthorityUpdates;
    if (counters_.AuthorityUpdates >= values_.MaxUpdates) {
        flags_.RunCancelled = true;
        flags_.UpdateLimitReached = true;
    }
}

bool ConversionRun::DivertedAsMarcConversionError(const std::string& output, const std::string& record) {
    if (output.find(kMarc8Failure) == std::string::npos) return false;
    WriteMarcConversionError(Engine().GetErrorText(), record);
    return true;
}

bool ConversionRun::DivertedAsUntranslatable(const std::string& record, run::HeldRecord& held) {
    // Only a translation from MARC-8 leaves the mark where the text has none.
    if (record.find(kMarc8Failure) == std::string::npos && record.size() > 9 && record[9] == 'a') return false;
    Utf8MarcRecordClass& loaded = held.Content();
    // A writing of the record as it stands, where a step made one, holds the text of
    // every field that holds anything: without the mark, no field has it.  The field
    // cursor is left where the search through the fields leaves it.
    if (const std::string* written = held.Written();
        written != nullptr && written->find(kMarc8Failure) == std::string::npos) {
        loaded.FldMoveBottom();
        loaded.FldPointer(-1);
        return false;
    }
    std::string fields;
    for (loaded.FldMoveTop(); loaded.FldMoveNext(false);) {
        std::string text = loaded.FldText();
        if (text.find(kMarc8Failure) == std::string::npos) continue;
        std::replace(text.begin(), text.end(), kSubfieldDelimiter, '$');
        if (!fields.empty()) fields += run::kCrLf;
        fields += "field " + loaded.FldTag() + ": " + text;
    }
    loaded.FldPointer(-1);
    if (fields.empty()) return false;
    WriteMarcConversionError("The record holds octets that no MARC-8 character set maps; it was not converted:" +
                                 std::string(run::kCrLf) + fields,
                             record);
    return true;
}

void ConversionRun::WriteMarcConversionError(const std::string& errorText, const std::string& record) {
    if (!marcConversionErrorsText_.IsOpen()) {
        marcConversionErrorsText_.Name(RunFile(".MarcConversionError.txt"));
        marcConversionErrorsMarc_.Name(RunFile(".MarcConversionError.mrc"));
    }
    marcConversionErrorsText_.WriteLine(errorText);
    marcConversionErrorsText_.WriteLine();
    marcConversionErrorsMarc_.Write(record);
    recordInErrorFile_ = true;
}

void ConversionRun::WriteRecordWarning(const std::string& recordText, const std::string& note) {
    std::string tag, ind, id, leader, directory, data;
    iso2709::SplitRecord(recordText, leader, directory, data);
    if (const long entry = iso2709::FindDirectoryEntry("001", directory); entry > 0)
        iso2709::ExtractField(entry, directory, data, tag, ind, id);
    if (!conversionErrors_.IsOpen())
        conversionErrors_.Name(RunFile(run::KindByLeader(recordText) == run::RecordKind::Authority
                                           ? ".AuthConversionError.txt"
                                           : ".BibConversionError.txt"));
    conversionErrors_.WriteLine(kStars42);
    conversionErrors_.WriteLine("Warning on record " + std::to_string(counters_.RecordsRead) + " of the file (001 " +
                                id + "); the record was handled");
    conversionErrors_.WriteLine(note);
    conversionErrors_.WriteLine();
}

bool ConversionRun::RefusedAsLoadedIncompletely(run::RecordKind kind, const std::string& asRead,
                                                const Utf8MarcRecordClass& loaded) {
    if (!loaded.LoadLeftDataOut()) return false;
    const bool unreadable = std::any_of(loaded.LoadWarnings().begin(), loaded.LoadWarnings().end(), [](const LoadWarning& w) {
        return w.Kind == LoadWarningKind::IndicatorCountNotTwo;
    });
    std::string reason = unreadable
                             ? "The record was not converted or written: its fields cannot be read as MARC 21 has them."
                             : "The record was not converted or written: its load left out or cut a field.";
    for (const LoadWarning& w : loaded.LoadWarnings()) reason += std::string(run::kCrLf) + w.Text;
    WriteConversionError(kind, asRead, reason, true);
    return true;
}

void ConversionRun::WriteConversionError(run::RecordKind kind, const std::string& recordText, const std::string& message,
                                         bool showAsRead, Utf8MarcRecordClass* loaded) {
    const bool authority = kind == run::RecordKind::Authority;
    if (!conversionErrors_.IsOpen())
        conversionErrors_.Name(RunFile(authority ? ".AuthConversionError.txt" : ".BibConversionError.txt"));
    conversionErrors_.WriteLine(kStars42);
    conversionErrors_.WriteLine(authority ? "Error on conversion of authority record"
                                          : "Error on conversion of bibliographic record");
    conversionErrors_.WriteLine(message);
    conversionErrors_.WriteLine(kStars42);
    // A text that is no record is shown as it came, so that nothing of it is lost.
    if (!showAsRead && loaded != nullptr) {
        conversionErrors_.WriteLine(loaded->TextFormatted(0, 2, "", true, 10, 0));
    } else if (!showAsRead && workRecord_.IsMarc(recordText)) {
        workRecord_.MarcRecordIn(recordText);
        conversionErrors_.WriteLine(workRecord_.TextFormatted(0, 2, "", true, 10, 0));
    } else {
        conversionErrors_.WriteLine(recordText);
    }
    conversionErrors_.WriteLine();
    recordInErrorFile_ = true;
}

}  // namespace quillmark
