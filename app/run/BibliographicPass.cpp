// The bibliographic record pass: access-field changes by the authority engine,
// the forced 336/337/338 fields, the RDA changes with their messages, OCLC
// numbers, the decision, the before-and-after pair and the output files.
#include "app/run/ConversionRun.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"
#include "rda/Rda33xVocabularies.h"
#include "rda/ThesisNote.h"

namespace quillmark {

namespace {

const std::string kStars39(39, '*');

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

std::string WithHyphensAsBlanks(std::string_view term) {
    std::string s(term);
    for (char& c : s)
        if (c == '-') c = ' ';
    return s;
}

// The code of a forced term without one: the term's entry of its vocabulary,
// compared in lower case with hyphens as blanks; the carriers' "other/..."
// entries are left out, so "other" has none.
std::string ForcedTermCode(std::string_view tag, const std::string& key, std::string& source) {
    std::span<const rda::RdaTermPair> table;
    if (tag == "336") {
        table = rda::RdaContentTerms();
        source = "rdacontent";
    } else if (tag == "337") {
        table = rda::RdaMediaTerms();
        source = "rdamedia";
    } else if (tag == "338") {
        table = rda::RdaCarrierTerms();
        source = "rdacarrier";
    } else {
        return {};
    }
    for (const rda::RdaTermPair& pair : table) {
        if (pair.Term.substr(0, 6) == "other/") continue;
        if (WithHyphensAsBlanks(pair.Term) == WithHyphensAsBlanks(key)) return std::string(pair.Code);
    }
    return {};
}

// Completes a forced 33X field just added (the current field) with the code its
// term has in the vocabulary and the vocabulary's source.
void AddForced33xFields(Utf8MarcRecordClass& record) {
    if (!record.SfdFindFirst("a")) return;
    const std::string key = vb::LCase(record.SfdNorm());
    const std::string tag = record.FldTag();
    std::string source;
    const std::string code = ForcedTermCode(tag, key, source);
    if (source.empty()) return;
    if (!record.SfdFindFirst("b") && !code.empty()) record.SfdAdd("b", code);
    if (!record.SfdFindFirst("2")) record.SfdAdd("2", source);
}

}  // namespace

bool ConversionRun::DebugOn() {
    if (in_.MainSettingsPath.empty()) return false;
    if (debugSetting_.File.empty()) debugSetting_.File = NativePath(ResolveSettingsFile(in_.MainSettingsPath));
    std::error_code timeError, sizeError;
    const auto time = std::filesystem::last_write_time(debugSetting_.File, timeError);
    const auto size = std::filesystem::file_size(debugSetting_.File, sizeError);
    if (timeError || sizeError) return false;  // no file: the default "FALSE"
    if (!debugSetting_.Known || time != debugSetting_.Time || size != debugSetting_.Size) {
        debugSetting_.Known = true;
        debugSetting_.Time = time;
        debugSetting_.Size = size;
        debugSetting_.On = workRecord_.IsTrue(ReadIniString(in_.MainSettingsPath, "Debug", "DebugOn", "FALSE", 20));
    }
    return debugSetting_.On;
}

void ConversionRun::WriteDebugLines(std::initializer_list<std::string> lines, bool startDebugging) {
    run::RunFile debugging;
    debugging.Name(RunFile(".Debug.Bibliographic.txt"), true);
    for (const std::string& line : lines) debugging.WriteLine(line);
    if (startDebugging && !debuggingStarted_) {
        debuggingStarted_ = true;
        Engine().SetDebuggingPath(profile_.FolderForReports);
        debugging.WriteLine("DLL's DebuggingPath set to: " + Engine().GetDebuggingPath() + " from " +
                            profile_.FolderForReports);
    }
}

void ConversionRun::ProcessBibliographicRecord(std::string record, const std::string& owningLibrary,
                                               std::string& lastChanged) {
    // The file loop has looked at its load already; a record from elsewhere is loaded here.
    if (!workRecordHoldsInput_) {
        compareRecord_.MarcRecordIn(record);
        if (RefusedAsLoadedIncompletely(false, record, compareRecord_)) return;
    }
    // An error is trapped until the engine has converted the record (to the end of
    // the pass when it converts none): the record goes to the conversion-error file
    // and nothing more is done for it.  Later errors go up to the record loop.
    bibliographicTrap_ = {true, record};
    try {
        BibliographicPassSteps(std::move(record), owningLibrary, lastChanged);
    } catch (const std::exception& e) {
        if (!bibliographicTrap_.InForce || run::IsRunFileFailure(e)) throw;
        WriteConversionError(false, bibliographicTrap_.WorkingText, e.what());
    }
}

void ConversionRun::BibliographicPassSteps(std::string record, const std::string& owningLibrary,
                                           std::string& lastChanged) {
    const bool inputLoaded = workRecordHoldsInput_ && !profile_.IgnoreChangeToSfdOrder;
    workRecordHoldsInput_ = false;
    const bool receivedAsMarc8 = record.size() < 10 || record[9] != 'a';
    // The before-archive keeps the record exactly as it was read.
    const std::string asRead = record;
    if (profile_.BibForceLeader09 && record.size() > 9 && record[9] == ' ') record[9] = 'a';

    std::string workingText = record;
    std::string currentText;
    bool engineChanged = false;
    bool fieldsChanged = false;
    bool oclcChanged = false;
    AuthorityEngine& engine = Engine();
    if (profile_.IgnoreChangeToSfdOrder) {
        workRecord_.MarcRecordIn(record);
        workingText = workRecord_.MarcRecordOut();
    }
    bibliographicTrap_.WorkingText = workingText;
    if (profile_.MakeChangesToAccessFields) {
        if (DebugOn()) WriteDebugLines({kStars39, "Considering access field changes"}, true);
        // The engine may read the record the file loop loaded instead of loading it again.
        if (inputLoaded && workRecord_.MarcRecordIn() == workingText)
            engine.ConvertLoadedRecord(workingText, workRecord_);
        else
            engine.ConvertRecord(workingText);
        bibliographicTrap_.InForce = false;
    }
    if (profile_.MakeChangesToAccessFields) {
        ++counters_.BibliographicRecordsRead;
        if (!voyager_.IdLoopOwnsReadLabels) {
            progress_.BibRecordsRead = std::to_string(counters_.BibliographicRecordsRead);
            ShowProgress();
        }
        const std::string output = engine.GetOutputRecord();
        if (DivertedAsMarcConversionError(output, workingText)) {
            ++counters_.BibliographicMarcErrors;
            return;
        }
        engineChanged = engine.GetRecordChanged();
        if (engineChanged) ++counters_.AccessFieldChangeCount;
        currentText = engineChanged ? output : workingText;
    } else {
        currentText = workingText;
    }

    // Forced 336/337/338 fields, where the record has none of the tag.
    if (!inputLoaded || workRecord_.MarcRecordIn() != currentText) workRecord_.MarcRecordIn(currentText);
    // WorkRecord holds CurrentText just as a load of it leaves it (its cursors
    // aside): what loads CurrentText into a record object set up as WorkRecord may
    // use WorkRecord instead.
    bool workHoldsCurrent = true;
    const struct {
        const char* Tag;
        const std::string& Value;
        const std::string& Term;
        const std::string& Code;
    } forced[] = {
        {"336", profile_.RdaForce336, profile_.RdaForce336Term, profile_.RdaForce336Code},
        {"337", profile_.RdaForce337, profile_.RdaForce337Term, profile_.RdaForce337Code},
        {"338", profile_.RdaForce338, profile_.RdaForce338Term, profile_.RdaForce338Code},
    };
    for (const auto& f : forced) {
        if (f.Value.empty() || workRecord_.FldFindFirst(f.Tag)) continue;
        workRecord_.FldAdd(f.Tag, "  ", "");
        workRecord_.SfdAdd("a", f.Term);
        if (!f.Code.empty()) workRecord_.SfdAdd("b", f.Code);
        AddForced33xFields(workRecord_);
        fieldsChanged = true;
        workHoldsCurrent = false;
        currentText = workRecord_.MarcRecordOut();
    }

    // The 33X terms the record holds before the RDA changes.
    std::string terms336 = "\n", terms337 = "\n", terms338 = "\n";
    for (workRecord_.FldMoveTop(); workRecord_.FldFindNext("33");) {
        YieldToWindows();
        const std::string tag = workRecord_.FldTag();
        std::string* list = tag == "336" ? &terms336 : tag == "337" ? &terms337 : tag == "338" ? &terms338 : nullptr;
        if (list != nullptr && workRecord_.SfdFindFirst("a")) *list += workRecord_.SfdNorm() + "\n";
    }

    // The RDA changes start from WorkRecord as it stands when they would load the
    // same text into it, set up as it is.
    const std::string rdaFolder = rda_.ConfigurationFileFolder();
    const bool rdaLoadsSame =
        rdaFolder.empty() || EnsureTrailingSeparator(rdaFolder) == workRecord_.FldOrderFolder();
    rda_.BibliographicAddFields(currentText, workRecord_, workHoldsCurrent && rdaLoadsSame);
    workRecord_.MarcRecordIn(currentText);
    workHoldsCurrent = true;
    std::string recordIdText;
    if (workRecord_.FldFindFirst("001")) recordIdText = workRecord_.FldText();
    bool rdaChanged = false;
    if (rda_.MarcRecordChanged()) {
        const std::string leader = workRecord_.Leader();
        std::string written = workRecord_.MarcRecordOut();
        // Writing leaves the record as a load of what it wrote when the text comes
        // out as it went in, the leader stays and no note is recast.
        workHoldsCurrent = written == currentText && workRecord_.Leader() == leader &&
                           !workRecord_.RdaReCast502Fields();
        currentText = std::move(written);
        rdaChanged = true;
        fieldsChanged = true;
        ++counters_.DescriptiveChangeCount;
    }

    // Messages of changes not made.
    const std::string id001 = rda_.Bibliographic001Field();
    const auto message = [&](const std::string& tag, const std::string& code, const std::string& text) {
        if (!nonAccessMessages_.IsOpen()) nonAccessMessages_.Name(RunFile(".NonAccessMessages.txt"));
        nonAccessMessages_.WriteLine(id001 + "\t" + tag + "\t" + code + "\t" + text);
    };
    if (rda_.BibAdd33xFields()) {
        for (const auto& [tag, list] : {std::pair<std::string, const std::string*>{"336", &terms336},
                                        {"337", &terms337},
                                        {"338", &terms338}}) {
            if (!workRecord_.FldFindFirst(tag)) {
                message(tag, "", "Field not present");
            } else if (workRecord_.SfdFindFirst("a") && workRecord_.SfdNorm() == "OTHER" &&
                       list->find("\nOTHER\n") == std::string::npos) {
                message(tag, "", "Generated as 'other'");
            }
        }
    }
    for (long i = 0; i < rda_.BibliographicAddFieldsErrorCount(); ++i) {
        rda_.BibliographicAddFieldsErrorIndex(i);
        message(rda_.BibliographicAddFieldsErrorTag(), rda_.BibliographicAddFieldsErrorSubfieldCode(),
                rda_.BibliographicAddFieldsErrorMessage());
    }
    const long recast502 = rda_.Bib502WasRecastReturn();
    if (recast502 < 0) {
        if (!nonAccessMessages_.IsOpen()) nonAccessMessages_.Name(RunFile(".NonAccessMessages.txt"));
        nonAccessMessages_.Open();
        if (const std::string_view text = rda::ThesisNoteMessage(static_cast<int>(recast502)); !text.empty()) {
            message("502", "", std::string(text));
        }
    }
    if (rda_.SubfieldHProblem()) {
        if (!subfieldHProblem_.IsOpen()) subfieldHProblem_.Name(RunFile(".SubfieldHProblem.txt"));
        subfieldHProblem_.WriteLine(id001 + "\tAt least one occurrence of $h not deleted");
    }

    // OCLC numbers in 035 fields: one regular form each, repeated ones deleted.
    if (profile_.OclcNumberFormat) {
        compareRecord_.MarcRecordIn(currentText);
        std::string seen = "\n";
        for (compareRecord_.FldMoveTop(); compareRecord_.FldFindNext("035");) {
            YieldToWindows();
            if (!compareRecord_.SfdFindFirst("a")) continue;
            const std::string a = compareRecord_.SfdText();
            if (vb::InStr(vb::LCase(a), "(ocolc)") == 0) continue;
            const std::string regular =
                FormatOclcControlNumber(a, profile_.OclcZeroes, profile_.OclcPrefix, true);
            if (seen.find("\n" + regular + "\n") != std::string::npos) {
                compareRecord_.FldDelete();
                oclcChanged = true;
            } else {
                seen += regular + "\n";
                if (a != regular) {
                    compareRecord_.SfdText(regular);
                    oclcChanged = true;
                }
            }
        }
        if (oclcChanged) {
            currentText = compareRecord_.MarcRecordOut();
            workHoldsCurrent = false;
            ++counters_.OclcChangeCount;
        }
    }

    if (DebugOn()) {
        WriteDebugLines({kStars39, "Work to perform for record " + engine.GetRecordId(),
                         "Decision values: " + TrueFalse(engineChanged) + " " + TrueFalse(fieldsChanged) + " " +
                             TrueFalse(oclcChanged) + " " + TrueFalse(rdaChanged),
                         "Owning library number at this point: >" + owningLibrary + "<"},
                        true);
    }
    const bool recordChanged = engineChanged || fieldsChanged || oclcChanged || rdaChanged;
    if (!recordChanged) {
        if (currentText != workingText) workHoldsCurrent = false;
        currentText = workingText;
        WriteBibliographicNotChanged(currentText, owningLibrary, workHoldsCurrent ? &workRecord_ : nullptr);
        if (profile_.BibOutputOnlyChanges) return;
    } else {
        if (debuggingStarted_) WriteDebugLines({"Yes, something was changed"}, false);
        if (receivedAsMarc8 && currentText.size() > 9 && currentText[9] != ' ') {
            marc8Record_.MarcRecordIn(currentText);
            currentText = marc8Record_.MarcRecordOut();
            workHoldsCurrent = false;
        }
        lastChanged = recordIdText;
        ++counters_.RecordsChanged;
        if (values_.BnaFileSize > 0) {
            WriteBeforeAfterPair(*bibliographicBna_, workingText, currentText);
            workHoldsCurrent = false;
        }
    }
    progress_.BibRecordsChanged = std::to_string(counters_.RecordsChanged);
    ShowProgress();
    WriteBibliographicOutput(currentText, owningLibrary, workHoldsCurrent ? &workRecord_ : nullptr);
    if (debuggingStarted_) {
        WriteDebugLines({"Production: " + TrueFalse(values_.ProductionRun) + "; updates fail: " +
                             TrueFalse(flags_.UpdatesDiscontinued) + "; something changed: " +
                             TrueFalse(recordChanged) + "; connected: " + TrueFalse(voyager_.UpdaterConnected),
                         "Record number, again: " + recordIdText},
                        false);
    }

    if (values_.ProductionRun) {
        // A record nothing changed needs no update, and is no failure either.
        if (!recordChanged) return;
        if (flags_.UpdatesDiscontinued) {
            FailAllBibliographicUpdate(currentText, recordIdText);
            return;
        }
        std::string recordId = recordIdText;
        if (recordId.empty() && profile_.MakeChangesToAccessFields) recordId = engine.GetRecordId();
        if (!recordId.empty()) SendBibliographicUpdate(recordId, currentText, asRead);
        return;
    }
    if (profile_.CreateBeforeArchiveFile) {
        if (!beforeArchive_.IsOpen()) beforeArchive_.Name(RunFile(".BeforeArchive.mrc"));
        beforeArchive_.Write(voyager_.ArchiveText(asRead));
    }
    // Only a changed record would be sent to Voyager, so only it counts towards
    // the update limit.
    if (recordChanged) {
        ++counters_.BibliographicUpdates;
        if (counters_.BibliographicUpdates >= values_.MaxUpdates) {
            flags_.RunCancelled = true;
            flags_.UpdateLimitReached = true;
        }
    }
}

ConversionRun::BibliographicTarget ConversionRun::BibliographicSetOf(const std::string& owningLibrary) {
    const std::int64_t library = owningLibrary.empty() ? 0 : std::atoll(owningLibrary.c_str());
    // A library number that is no positive number goes to the single layout.
    if (library <= 0 || !in_.Settings.OutputFileForEachOwningLibrary) return {&bibliographic_, "", false};
    while (static_cast<std::int64_t>(librarySets_.size()) < library) librarySets_.resize(librarySets_.size() + 20);
    auto& entry = librarySets_[static_cast<std::size_t>(library - 1)];
    if (!entry) {
        entry = std::make_unique<LibrarySet>();
        entry->Files.SegmentLimit = values_.MarcSegmentSize;
    }
    return {&entry->Files, "." + workRecord_.LeftPadNumber(static_cast<long>(library), 3, "0"), true};
}

std::string ConversionRun::BibliographicNotChangedFile(const BibliographicTarget& target, std::int64_t segment) {
    std::string name = ".NotChanged.Bibliographic" + target.Label;
    // Per library each segment has its own; the single layout has one for the run.
    if (target.PerLibrary && values_.MarcSegmentSize > 0)
        name += "." + workRecord_.LeftPadNumber(static_cast<long>(std::max<std::int64_t>(segment, 1)), 4, "0");
    return RunFile(name + ".txt");
}

void ConversionRun::WriteNotChanged(run::RunFile& file, const std::string& path, const std::string& record,
                                    Utf8MarcRecordClass* loaded) {
    if (!file.IsOpen()) file.Name(path);
    Utf8MarcRecordClass* shown = loaded;
    if (shown == nullptr) {
        compareRecord_.MarcRecordIn(record);
        shown = &compareRecord_;
    }
    run::WriteRecordText(file, *shown);
}

void ConversionRun::WriteBibliographicNotChanged(const std::string& record, const std::string& owningLibrary,
                                                 Utf8MarcRecordClass* loaded) {
    if (!profile_.CreateRecordsNotChangedFile) return;
    const BibliographicTarget target = BibliographicSetOf(owningLibrary);
    WriteNotChanged(target.Set->NotChangedFile, BibliographicNotChangedFile(target, target.Set->SegmentNumber), record,
                    loaded);
}

void ConversionRun::WriteBibliographicOutput(const std::string& record, const std::string& owningLibrary,
                                             Utf8MarcRecordClass* loaded) {
    const BibliographicTarget target = BibliographicSetOf(owningLibrary);
    run::OutputFileSet* set = target.Set;
    const std::string& label = target.Label;
    const bool perLibrary = target.PerLibrary;
    const int segmentWidth = perLibrary ? 4 : 5;
    const auto openSet = [&](const std::string& segment) {
        set->TextFile.Name(RunFile(".Output.Bibliographic" + label + segment + ".txt"));
        set->MarcOutputFile.Name(RunFile(".Output.Bibliographic" + label + segment + ".mrc"));
        set->TextFile.Open();
        set->MarcOutputFile.Open();
    };
    const auto openNotChanged = [&] {
        if (!profile_.CreateRecordsNotChangedFile) return;
        // Not-changed records may have opened it already.
        const std::string path = BibliographicNotChangedFile(target, set->SegmentNumber);
        if (set->NotChangedFile.IsOpen() && set->NotChangedFile.Path() == path) return;
        set->NotChangedFile.Name(path);
        set->NotChangedFile.Open();
    };
    if (values_.MarcSegmentSize == 0) {
        ++set->RecordsInSegment;
        if (!set->TextFile.IsOpen()) {
            openSet("");
            openNotChanged();
        }
    } else {
        ++set->RecordsInSegment;
        const bool first = set->SegmentNumber == 0;
        if (first || set->RecordsInSegment > values_.MarcSegmentSize) {
            if (!first) set->RecordsInSegment = 1;
            ++set->SegmentNumber;
            const std::string segment =
                "." + workRecord_.LeftPadNumber(static_cast<long>(set->SegmentNumber), segmentWidth, "0");
            openSet(segment);
            if (perLibrary || first) openNotChanged();
        }
    }
    // The text form of the record; a record object that holds it as loaded is used as it is.
    Utf8MarcRecordClass* shown = loaded;
    if (shown == nullptr) {
        compareRecord_.MarcRecordIn(record);
        shown = &compareRecord_;
    }
    run::WriteRecordText(set->TextFile, *shown);
    set->MarcOutputFile.Write(record);
    recordWritten_ = true;
}

}  // namespace quillmark
