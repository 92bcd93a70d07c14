// The authority record pass: selection, conversion by the authority engine, the
// error files, the before-and-after pair, the primary and secondary output files
// and the check that the converted record kept its number.
#include <algorithm>

#include "app/run/ConversionRun.h"
#include "app/run/HeldRecord.h"
#include "app/run/RawIso2709.h"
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

bool ConversionRun::SelectAuthorityRecord(const std::string& directory, const std::string& data, bool& isLcType,
                                          std::string& lccn) {
    std::string tag, ind, text;
    const long entry010 = run::FindDirectoryEntry("010", directory);
    if (entry010 > 0 && run::ExtractField(entry010, directory, data, tag, ind, text) && vb::Mid(text, 2, 1) == "a") {
        isLcType = true;
        std::string a = vb::Mid(text, 3);
        const std::size_t d = a.find(kSubfieldDelimiter);
        if (d != std::string::npos) a.resize(d);
        lccn = vb::Trim(a);
    }
    if (!isLcType) {
        for (long offset = 1; offset <= vb::Len(directory); offset += run::kDirectoryEntryLength) {
            if (vb::Mid(directory, offset, 3) != "035") continue;
            if (run::ExtractField(offset, directory, data, tag, ind, text) && text.find("DNLM") != std::string::npos)
                return false;
        }
        const long entry008 = run::FindDirectoryEntry("008", directory);
        if (entry008 > 0 && run::ExtractField(entry008, directory, data, tag, ind, text)) {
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

bool ConversionRun::WriteToAuthoritySet(run::OutputFileSet& set, std::string_view kind, const std::string& record,
                                        std::string_view emptyLabel, bool loaded) {
    if (record.empty()) {
        if (!emptyOutputRecords_.IsOpen()) emptyOutputRecords_.Name(RunFile(".EmptyOutputRecords.txt"));
        emptyOutputRecords_.WriteLine(std::string(emptyLabel) + "\t" + Engine().GetRecordId() + "\t" +
                                      Engine().GetRecordLccn());
        return false;
    }
    WriteAuthorityOutput(set, kind);
    if (!loaded) workRecord_.MarcRecordIn(record);
    run::WriteRecordText(set.TextFile, workRecord_);
    set.MarcOutputFile.Write(record);
    recordWritten_ = true;
    return true;
}

void ConversionRun::ProcessAuthorityRecord(std::string record) {
    // The file loop has looked at its load already; a record from elsewhere is loaded here.
    if (!workRecordHoldsInput_) {
        compareRecord_.MarcRecordIn(record);
        if (RefusedAsLoadedIncompletely(true, record, compareRecord_)) return;
    }
    const bool inputLoaded = workRecordHoldsInput_ && !profile_.IgnoreChangeToSfdOrder;
    workRecordHoldsInput_ = false;
    // The before-archive keeps the record exactly as it was read.
    const std::string asRead = record;
    if (profile_.AuthForceLeader09 && record.size() > 9 && record[9] == ' ') record[9] = 'a';
    std::string handed = record;
    if (profile_.IgnoreChangeToSfdOrder) {
        workRecord_.MarcRecordIn(record);
        handed = workRecord_.MarcRecordOut();
    }
    std::string leader, directory, data;
    run::SplitRecord(handed, leader, directory, data);
    ++counters_.AuthorityRecordsRead;
    if (!voyager_.IdLoopOwnsReadLabels) {
        progress_.AuthRecordsRead = std::to_string(counters_.AuthorityRecordsRead);
        ShowProgress();
        YieldToWindows();
    }

    // What WorkRecord holds of the handed record: what would load it there uses it as it is.
    run::HeldRecord handedHeld(workRecord_);
    const bool handedLoaded = inputLoaded && workRecord_.MarcRecordIn() == handed;
    handedHeld.Set(handed, handedLoaded ? run::HeldRecord::Hold::AsLoaded : run::HeldRecord::Hold::Nothing);
    bool isLcType = false;
    std::string lccn;
    const bool selected = SelectAuthorityRecord(directory, data, isLcType, lccn);
    const bool primaryWanted = MatchesLccnPrefix(profile_.AuthorityOutputLccnPrimary, isLcType, lccn);
    const bool secondaryWanted = MatchesLccnPrefix(profile_.AuthorityOutputLccnSecondary, isLcType, lccn);
    const auto writeUnchanged = [&](std::string_view primaryLabel, std::string_view secondaryLabel) {
        if (profile_.CreateRecordsNotChangedFile) {
            Utf8MarcRecordClass* loaded = handedHeld.LoadedOrNone();
            if (primaryWanted)
                WriteNotChanged(primaryAuthority_.NotChangedFile, RunFile(".NotChanged.Authority.txt"), handed, loaded);
            if (profile_.AuthorityGenerateSecondaryFile && secondaryWanted)
                WriteNotChanged(secondaryAuthority_.NotChangedFile, RunFile(".NotChanged.Authority2.txt"), handed,
                                loaded);
        }
        // Writing loads the handed record into WorkRecord and leaves it there as loaded.
        if (!profile_.AuthOutputOnlyChanges && primaryWanted &&
            WriteToAuthoritySet(primaryAuthority_, "Authority", handed, primaryLabel, handedHeld.HoldsAsLoaded()))
            handedHeld.NowLoaded();
        if (profile_.AuthorityGenerateSecondaryFile && !profile_.AuthOutputOnlyChanges2 && secondaryWanted)
            WriteToAuthoritySet(secondaryAuthority_, "Authority2", handed, secondaryLabel, handedHeld.HoldsAsLoaded());
    };
    if (!selected) {
        ++counters_.RecordsNotSelected;
        writeUnchanged("Primary C", "Secondary E");
        return;
    }
    ++counters_.RecordsSentToEngine;

    AuthorityEngine& engine = Engine();
    // The engine may read the record WorkRecord holds instead of loading it again;
    // else WorkRecord is emptied first.
    if (!handedHeld.HoldsAsLoaded()) workRecord_.MarcRecordIn("");
    try {
        if (handedHeld.HoldsAsLoaded())
            engine.ConvertLoadedRecord(handed, workRecord_);
        else
            engine.ConvertRecord(handed);
    } catch (const std::exception& e) {
        WriteConversionError(true, handed, e.what());
        return;
    }
    const std::string output = engine.GetOutputRecord();
    if (DivertedAsMarcConversionError(output, handed)) {
        ++counters_.AuthorityMarcErrors;
        return;
    }
    if (!engine.GetRecordChanged()) {
        writeUnchanged("Primary B", "Secondary D");
        return;
    }

    ++counters_.RecordsChanged;
    if (values_.BnaFileSize >= 1) {
        WriteBeforeAfterPair(engine.GetUseMBeforeAndAfter() ? *engineBna_ : *authorityBna_, handed, output);
    } else {
        workRecord_.MarcRecordIn(output);
    }
    if (workRecord_.MarcRecordIn().empty()) workRecord_.MarcRecordIn(output);
    if (profile_.AuthorityGenerateSecondaryFile && secondaryWanted) {
        const std::string secondary = workRecord_.MarcRecordOut().empty() ? std::string{} : output;
        WriteToAuthoritySet(secondaryAuthority_, "Authority2", secondary, "Secondary A");
    }
    progress_.AuthRecordsChanged = std::to_string(engine.GetChangedRecordCount());
    ShowProgress();

    workRecord_.MarcRecordIn(output);
    const std::string held = workRecord_.MarcRecordIn();
    const std::string recordLccn = engine.GetRecordLccn();
    const std::string recordId = engine.GetRecordId();
    std::string offBy;
    if (!recordLccn.empty() && held.find(recordLccn) == std::string::npos) {
        offBy = "010 " + recordLccn;
    } else if (recordLccn.empty() && !recordId.empty() &&
               held.find("\x1E" + recordId + "\x1E") == std::string::npos) {
        offBy = "001 " + recordId;
    }
    if (!offBy.empty()) {
        if (!recordNumberIsOff_.IsOpen()) recordNumberIsOff_.Name(RunFile(".RecordNumberIsOff.txt"), true);
        recordNumberIsOff_.WriteLine(kStars49);
        recordNumberIsOff_.WriteLine("Voyager number mismatch; believed to be " + offBy + "; changed? " +
                                     (engine.GetRecordChanged() ? "True" : "False"));
        recordNumberIsOff_.WriteLine(workRecord_.TextFormatted(0, 2, "", true, 10, 0));
        recordNumberIsOff_.WriteLine();
        recordInErrorFile_ = true;
        return;
    }
    if (primaryWanted) WriteToAuthoritySet(primaryAuthority_, "Authority", output, "Primary");

    if (values_.ProductionRun) {
        SendAuthorityUpdate(asRead);
        return;
    }
    if (profile_.CreateBeforeArchiveFile) {
        if (!beforeArchive_.IsOpen()) beforeArchive_.Name(RunFile(".BeforeArchive.mrc"));
        beforeArchive_.Write(asRead);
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
    run::SplitRecord(recordText, leader, directory, data);
    if (const long entry = run::FindDirectoryEntry("001", directory); entry > 0)
        run::ExtractField(entry, directory, data, tag, ind, id);
    if (!conversionErrors_.IsOpen())
        conversionErrors_.Name(RunFile(recordText.size() > 6 && recordText[6] == 'z' ? ".AuthConversionError.txt"
                                                                                      : ".BibConversionError.txt"));
    conversionErrors_.WriteLine(kStars42);
    conversionErrors_.WriteLine("Warning on record " + std::to_string(counters_.RecordsRead) + " of the file (001 " +
                                id + "); the record was handled");
    conversionErrors_.WriteLine(note);
    conversionErrors_.WriteLine();
}

void ConversionRun::WriteFileWarning(bool authority, const std::string& note) {
    if (!conversionErrors_.IsOpen())
        conversionErrors_.Name(RunFile(authority ? ".AuthConversionError.txt" : ".BibConversionError.txt"));
    conversionErrors_.WriteLine(kStars42);
    conversionErrors_.WriteLine(note);
    conversionErrors_.WriteLine();
}

bool ConversionRun::RefusedAsLoadedIncompletely(bool authority, const std::string& asRead,
                                                const Utf8MarcRecordClass& loaded) {
    if (!loaded.LoadLeftDataOut()) return false;
    const bool unreadable = std::any_of(loaded.LoadWarnings().begin(), loaded.LoadWarnings().end(), [](const LoadWarning& w) {
        return w.Kind == LoadWarningKind::IndicatorCountNotTwo;
    });
    std::string reason = unreadable
                             ? "The record was not converted or written: its fields cannot be read as MARC 21 has them."
                             : "The record was not converted or written: its load left out or cut a field.";
    for (const LoadWarning& w : loaded.LoadWarnings()) reason += std::string(run::kCrLf) + w.Text;
    WriteConversionError(authority, asRead, reason, true);
    return true;
}

void ConversionRun::WriteConversionError(bool authority, const std::string& recordText, const std::string& message,
                                         bool showAsRead) {
    if (!conversionErrors_.IsOpen())
        conversionErrors_.Name(RunFile(authority ? ".AuthConversionError.txt" : ".BibConversionError.txt"));
    conversionErrors_.WriteLine(kStars42);
    conversionErrors_.WriteLine(authority ? "Error on conversion of authority record"
                                          : "Error on conversion of bibliographic record");
    conversionErrors_.WriteLine(message);
    conversionErrors_.WriteLine(kStars42);
    // A text that is no record is shown as it came, so that nothing of it is lost.
    if (!showAsRead && workRecord_.IsMarc(recordText)) {
        workRecord_.MarcRecordIn(recordText);
        conversionErrors_.WriteLine(workRecord_.TextFormatted(0, 2, "", true, 10, 0));
    } else {
        conversionErrors_.WriteLine(recordText);
    }
    conversionErrors_.WriteLine();
    recordInErrorFile_ = true;
}

}  // namespace quillmark
