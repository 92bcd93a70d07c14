// The bibliographic record pass: access-field changes by the authority engine,
// the forced 336/337/338 fields, the RDA changes with their messages, OCLC
// numbers, the decision, the before-and-after pair and the output files.
#include <cstdint>
#include <string_view>
#include <utility>

#include "app/run/ConversionRun.h"
#include "app/run/HeldRecord.h"
#include "marc/Iso2709.h"
#include "marc/translation/ReadsBackFromMarc8.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Utilities.h"
#include "platform/VbString.h"
#include "rda/Rda33xVocabularies.h"
#include "rda/RecordTagsHeld.h"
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
void CompleteForced33xField(Utf8MarcRecordClass& record) {
    if (!record.SfdFindFirst("a")) return;
    const std::string key = vb::LCase(record.SfdNorm());
    const std::string tag = record.FldTag();
    std::string source;
    const std::string code = ForcedTermCode(tag, key, source);
    if (source.empty()) return;
    if (!record.SfdFindFirst("b") && !code.empty()) record.SfdAdd("b", code);
    if (!record.SfdFindFirst("2")) record.SfdAdd("2", source);
}

// The text of a field's first $6 ("" when it has none).  Each delimiter is found
// by a search for the one octet, and the code after it looked at.
std::string_view LinkageOf(std::string_view field) {
    for (std::size_t at = field.find(kSubfieldDelimiter); at != std::string_view::npos;
         at = field.find(kSubfieldDelimiter, at + 1)) {
        if (at + 1 < field.size() && field[at + 1] == '6') {
            return field.substr(at + 2, field.find(kSubfieldDelimiter, at + 2) - (at + 2));
        }
    }
    return {};
}

// Whether two writings of one record, in UTF-8 and in MARC-8, link their fields
// alike: the same fields in the same order (the 066 aside) with the same $6.  The
// MARC-8 writing gives a linked field that changes sets the script of its first set.
// The two directories are walked side by side where they stand, entry by entry.
bool SameLinkages(std::string_view utf8, std::string_view marc8) {
    struct Side {
        explicit Side(std::string_view text) : Directory(iso2709::DirectoryOf(text)), Data(iso2709::RecordDataOf(text)) {}
        std::string_view Directory;
        std::string_view Data;
        std::size_t At = 0;  // where the current entry starts in the directory
        std::string_view Tag() const { return Directory.substr(At, 3); }
        // Past the 066 fields; false once every field was met.
        bool Next() {
            while (At < Directory.size() && Tag() == "066") At += iso2709::kEntryLength;
            return At < Directory.size();
        }
        // The current field's text, as the directory entry places it.
        std::string_view Field() const { return iso2709::FieldText(iso2709::ReadDirectoryEntry(Directory, At), Data); }
    };
    Side a(utf8), b(marc8);
    while (a.Next() && b.Next()) {
        if (a.Tag() != b.Tag()) return false;
        // Fields written alike link alike; others are compared by their $6.
        const std::string_view fa = a.Field(), fb = b.Field();
        if (fa != fb && LinkageOf(fa) != LinkageOf(fb)) return false;
        a.At += iso2709::kEntryLength;
        b.At += iso2709::kEntryLength;
    }
    return !a.Next() && !b.Next();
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
    debugging.Close();
}

void ConversionRun::ProcessBibliographicRecord(std::string record, const std::string& owningLibrary,
                                               std::string& lastChanged) {
    // The file loop has looked at its load already; a record from elsewhere is loaded
    // here, once: its load warnings decide, and the pass goes on with that load.
    workRecord_.MarcRecordIn(record);
    if (RefusedAsLoadedIncompletely(run::RecordKind::Bibliographic, record, workRecord_)) return;
    run::HeldRecord input(workRecord_);
    input.Set(std::move(record), run::HeldRecord::Hold::AsLoaded);
    ProcessBibliographicRecord(input, owningLibrary, lastChanged);
}

void ConversionRun::ProcessBibliographicRecord(run::HeldRecord& input, const std::string& owningLibrary,
                                               std::string& lastChanged) {
    // An error is trapped until the engine has converted the record (to the end of
    // the pass when it converts none): the record goes to the conversion-error file
    // and nothing more is done for it.  Later errors go up to the record loop.
    bibliographicTrap_ = {true, input.Text()};
    try {
        BibliographicPassSteps(input, owningLibrary, lastChanged);
    } catch (const std::exception& e) {
        if (!bibliographicTrap_.InForce || run::IsRunFileFailure(e)) throw;
        // The record in hand is shown when it holds the text the error shows as loaded.
        const bool shown = input.HoldsAsLoaded() && input.Text() == bibliographicTrap_.WorkingText;
        WriteConversionError(run::RecordKind::Bibliographic, bibliographicTrap_.WorkingText, e.what(), false,
                             shown ? input.LoadedOrNone() : nullptr);
    }
}

// What the steps of the bibliographic pass share about one record.
struct ConversionRun::BibliographicWork {
    explicit BibliographicWork(run::HeldRecord& current) : Current(current) {}
    std::string AsRead;        // the record exactly as it was read, for the before-archive
    std::string WorkingText;   // the record as the engine was handed it
    run::HeldRecord& Current;  // the record as the steps so far leave it
    bool ReceivedAsMarc8 = false;
    bool EngineChanged = false;
    bool FieldsChanged = false;
    bool OclcChanged = false;
    bool RdaChanged = false;
    std::string RecordIdText;  // the 001 once the RDA changes are made
    // The 33X terms the record holds before the RDA changes, each on a line of its own.
    std::string Terms336 = "\n", Terms337 = "\n", Terms338 = "\n";

    bool Changed() const { return EngineChanged || FieldsChanged || OclcChanged || RdaChanged; }
};

void ConversionRun::BibliographicPassSteps(run::HeldRecord& input, const std::string& owningLibrary,
                                           std::string& lastChanged) {
    using Hold = run::HeldRecord::Hold;
    BibliographicWork work(input);
    work.AsRead = input.Text();
    work.ReceivedAsMarc8 = work.AsRead.size() < 10 || work.AsRead[9] != 'a';
    work.WorkingText = work.AsRead;
    if (profile_.BibForceLeader09 && work.WorkingText.size() > 9 && work.WorkingText[9] == ' ') {
        work.WorkingText[9] = 'a';
        work.Current.Set(work.WorkingText, Hold::Nothing);
    }
    if (profile_.IgnoreChangeToSfdOrder) {
        work.WorkingText = work.Current.Loaded().MarcRecordOut();
        work.Current.Set(work.WorkingText, Hold::Nothing);
    }
    bibliographicTrap_.WorkingText = work.WorkingText;
    // Every record that enters the pass counts, whether the engine converts it or not.
    ++counters_.BibliographicRecordsRead;
    if (!voyager_.IdLoopOwnsReadLabels) {
        progress_.BibRecordsRead = std::to_string(counters_.BibliographicRecordsRead);
        ShowProgress();
    }

    if (!ConvertAccessFields(work)) return;
    AddForced33xFields(work);
    MakeRdaChanges(work);
    WriteRdaMessages(work);
    FormatOclcNumbers(work);
    DecideAndWriteBibliographic(work, owningLibrary, lastChanged);
}

bool ConversionRun::ConvertAccessFields(BibliographicWork& work) {
    using Hold = run::HeldRecord::Hold;
    const std::string& workingText = work.WorkingText;
    if (profile_.MakeChangesToAccessFields) {
        AuthorityEngine& engine = Engine();
        if (DebugOn()) WriteDebugLines({kStars39, "Considering access field changes"}, true);
        // The engine is handed the record in hand (a text that is no record as it
        // is); what it wrote of the record, it left as it stood.
        if (Utf8MarcRecordClass* const inHand = work.Current.InHand()) {
            engine.ConvertLoadedRecord(workingText, *inHand);
            if (const std::string* written = engine.LoadedRecordWritten()) work.Current.WrittenAs(*written);
        } else {
            engine.ConvertRecord(workingText);
        }
        bibliographicTrap_.InForce = false;
        std::string output = engine.GetOutputRecord();
        if (DivertedAsMarcConversionError(output, workingText)) {
            ++counters_.BibliographicMarcErrors;
            return false;
        }
        work.EngineChanged = engine.GetRecordChanged();
        if (work.EngineChanged) ++counters_.AccessFieldChangeCount;
        if (work.EngineChanged) work.Current.Set(std::move(output), Hold::Nothing);
    }
    // The engine's output shows a failed translation; so does the record as loaded,
    // whether or not the engine converted it (an engine that changed nothing hands
    // back the octets as read).
    if (DivertedAsUntranslatable(workingText, work.Current)) {
        ++counters_.BibliographicMarcErrors;
        return false;
    }
    return true;
}

void ConversionRun::AddForced33xFields(BibliographicWork& work) {
    // Forced 336/337/338 fields, where the record has none of the tag.
    Utf8MarcRecordClass& record = work.Current.Loaded();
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
        if (f.Value.empty() || record.FldFindFirst(f.Tag)) continue;
        record.FldAdd(f.Tag, "  ", "");
        record.SfdAdd("a", f.Term);
        if (!f.Code.empty()) record.SfdAdd("b", f.Code);
        CompleteForced33xField(record);
        work.FieldsChanged = true;
        work.Current.WriteFromWork();
    }

    // The 33X terms the record holds before the RDA changes.
    for (record.FldMoveTop(); record.FldFindNext("33");) {
        YieldToWindows();
        const std::string tag = record.FldTag();
        std::string* list = tag == "336"   ? &work.Terms336
                            : tag == "337" ? &work.Terms337
                            : tag == "338" ? &work.Terms338
                                           : nullptr;
        if (list != nullptr && record.SfdFindFirst("a")) *list += record.SfdNorm() + "\n";
    }
}

void ConversionRun::MakeRdaChanges(BibliographicWork& work) {
    using Hold = run::HeldRecord::Hold;
    // The RDA changes are made on the record in hand, as loaded or as the steps
    // before edited it.  Writing an edited record recast its 502 fields when the
    // record's option says so, and a load recasts them once more: such a record is
    // loaded again from what was written, as it is stored.
    std::string text = work.Current.Text();
    const Hold before = work.Current.Holds();
    const bool held = before == Hold::AsLoaded || (before == Hold::Edited && !workRecord_.RdaReCast502Fields());
    rda_.BibliographicAddFields(text, workRecord_, held, held ? work.Current.Written() : nullptr);
    if (rda_.MarcRecordChanged()) {
        // WorkRecord holds the changed record, whose writing gave the text: it needs no
        // load and write again.  A recast of the 502 fields on writing would change
        // it once more, so that record is loaded and written again as it is stored.
        if (workRecord_.RdaReCast502Fields()) {
            work.Current.Set(std::move(text), Hold::Nothing);
            work.Current.Loaded();
            work.Current.WriteFromWork();
        } else {
            work.Current.Set(std::move(text), Hold::Edited);
        }
        work.RdaChanged = true;
        work.FieldsChanged = true;
        ++counters_.DescriptiveChangeCount;
    } else if (held && before == Hold::Edited) {
        // Whatever the changes did to the edited record, it writes as it did.
    } else if (rda_.RecordObjectHeldRecord() && !workRecord_.RdaReCast502Fields() && run::ShowsAsLoaded(workRecord_)) {
        // The changes started from WorkRecord holding the text as a load leaves it and
        // found nothing to change: it writes as it did, and with no field marked
        // changed and none that holds nothing, it shows as a load of the text would.
        work.Current.NowLoaded();
    } else {
        // The changes may have loaded, edited or set up WorkRecord afresh.
        work.Current.Forget();
    }
    Utf8MarcRecordClass& record = work.Current.Content();
    if (record.FldFindFirst("001")) work.RecordIdText = record.FldText();
}

void ConversionRun::WriteRdaMessages(BibliographicWork& work) {
    // Messages of changes not made.
    const std::string id001 = rda_.Bibliographic001Field();
    const auto message = [&](const std::string& tag, const std::string& code, const std::string& text) {
        if (!nonAccessMessages_.IsOpen()) nonAccessMessages_.Name(RunFile(".NonAccessMessages.txt"));
        nonAccessMessages_.WriteLine(id001 + "\t" + tag + "\t" + code + "\t" + text);
    };
    if (rda_.BibAdd33xFields()) {
        constexpr std::string_view kTags[] = {"336", "337", "338"};
        const std::string* terms[] = {&work.Terms336, &work.Terms337, &work.Terms338};
        rda::First33x firsts[std::size(kTags)];
        rda::ReadFirst33xFields(work.Current.Content(), kTags, firsts);
        for (std::size_t i = 0; i < std::size(kTags); ++i) {
            const std::string tag(kTags[i]);
            if (!firsts[i].Found) {
                message(tag, "", "Field not present");
            } else if (firsts[i].Other && terms[i]->find("\nOTHER\n") == std::string::npos) {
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
}

void ConversionRun::FormatOclcNumbers(BibliographicWork& work) {
    // OCLC numbers in 035 fields: one regular form each, repeated ones deleted.
    if (!profile_.OclcNumberFormat) return;
    // The record in hand, as loaded or as the steps before edited it.
    Utf8MarcRecordClass& record = work.Current.Content();
    std::string seen = "\n";
    for (record.FldMoveTop(); record.FldFindNext("035");) {
        YieldToWindows();
        if (!record.SfdFindFirst("a")) continue;
        const std::string a = record.SfdText();
        if (vb::InStr(vb::LCase(a), "(ocolc)") == 0) continue;
        const std::string regular = FormatOclcControlNumber(a, profile_.OclcZeroes, profile_.OclcPrefix, true);
        if (seen.find("\n" + regular + "\n") != std::string::npos) {
            record.FldDelete();
            work.OclcChanged = true;
        } else {
            seen += regular + "\n";
            if (a != regular) {
                record.SfdText(regular);
                work.OclcChanged = true;
            }
        }
    }
    if (work.OclcChanged) {
        work.Current.WriteFromWork();
        ++counters_.OclcChangeCount;
    }
}

void ConversionRun::DecideAndWriteBibliographic(BibliographicWork& work, const std::string& owningLibrary,
                                                std::string& lastChanged) {
    using Hold = run::HeldRecord::Hold;
    AuthorityEngine& engine = Engine();
    if (DebugOn()) {
        WriteDebugLines({kStars39, "Work to perform for record " + engine.GetRecordId(),
                         "Decision values: " + TrueFalse(work.EngineChanged) + " " + TrueFalse(work.FieldsChanged) +
                             " " + TrueFalse(work.OclcChanged) + " " + TrueFalse(work.RdaChanged),
                         "Owning library number at this point: >" + owningLibrary + "<"},
                        true);
    }
    const bool recordChanged = work.Changed();
    run::HeldRecord& current = work.Current;
    // The text file's form of the record, when it is made before the record is written.
    std::string shown;
    if (!recordChanged) {
        if (current.Text() != work.WorkingText) current.Set(work.WorkingText, Hold::Nothing);
        WriteBibliographicNotChanged(current.Text(), owningLibrary, current.LoadedOrNone());
        if (profile_.BibOutputOnlyChanges) return;
    } else {
        if (debuggingStarted_) WriteDebugLines({"Yes, something was changed"}, false);
        // What is written is the work record's writing of the record, as a load of
        // the text leaves it or as the steps' edits (which place fields and
        // subfields as a load does) left it: what a load of the output gives back.
        if (work.ReceivedAsMarc8 && current.Text().size() > 9 && current.Text()[9] != ' ') {
            shown = ShownFromRecordHeld(current, true);
            // The MARC-8 writing may set the script of a linked field: then the text
            // is made from a load of that writing after all.
            std::string held = shown.empty() ? std::string() : current.Text();
            current.Set(WrittenInMarc8(current), Hold::Nothing);
            if (!shown.empty() && !SameLinkages(held, current.Text())) shown.clear();
        } else if (current.Holds() == Hold::Edited) {
            shown = ShownFromRecordHeld(current, false);
        } else {
            WriteAsLoaded(current);
        }
        lastChanged = work.RecordIdText;
        ++counters_.RecordsChanged;
        if (values_.BnaFileSize > 0) {
            // The pair leaves WorkRecord holding the record after, as loaded.
            WriteBeforeAfterPair(*bibliographicBna_, work.WorkingText, current.Text());
            current.NowLoaded();
        }
    }
    progress_.BibRecordsChanged = std::to_string(counters_.RecordsChanged);
    ShowProgress();
    WriteBibliographicOutput(current.Text(), owningLibrary, current.LoadedOrNone(), shown);
    const std::string& recordIdText = work.RecordIdText;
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
            FailAllBibliographicUpdate(current.Text(), recordIdText);
            return;
        }
        std::string recordId = recordIdText;
        if (recordId.empty() && profile_.MakeChangesToAccessFields) recordId = engine.GetRecordId();
        if (!recordId.empty()) SendBibliographicUpdate(recordId, current.Text(), work.AsRead);
        return;
    }
    if (profile_.CreateBeforeArchiveFile) {
        if (!beforeArchive_.IsOpen()) beforeArchive_.Name(RunFile(".BeforeArchive.mrc"));
        beforeArchive_.Write(voyager_.ArchiveText(work.AsRead));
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

void ConversionRun::WriteAsLoaded(run::HeldRecord& current) {
    using Hold = run::HeldRecord::Hold;
    // A text the engine's record object or the OCLC step wrote may hold fields and
    // subfields where the profile's order rules would not (a 040 "$a $b $e $c", 880
    // fields a configuration folder pairs): the record written is what the work
    // record, loaded with the text, writes.  A load of that writing gives it back.
    Utf8MarcRecordClass& record = current.Loaded();
    std::string written = current.Written() != nullptr ? *current.Written() : record.MarcRecordOut();
    if (written == current.Text()) {
        current.WrittenAs(std::move(written));
    } else {
        current.Set(std::move(written), Hold::Nothing);
    }
}

std::string ConversionRun::ShownFromRecordHeld(run::HeldRecord& current, bool writtenInMarc8) {
    // A record of plain ASCII, with no escape into another set and no 066 naming
    // sets, reads the same in MARC-8 and in UTF-8, and no load cleans up its
    // characters: what is written of it, in either, loads back as the record held,
    // leader/09 "a", no field marked changed.  A record bound for MARC-8 may hold
    // more than ASCII where its MARC-8 writing reads back as it is held.  A field
    // that holds nothing is shown but not written, so such a record is loaded back.
    const std::string& text = current.Text();
    if (text.size() <= 9 || text[9] != 'a') return {};
    if (writtenInMarc8) {
        if (!translation::ReadsBackFromMarc8(text, current.Content().MarcRecordFormat())) return {};
    } else {
        unsigned char octets = 0;  // every octet's high bit gathered, without a test per octet
        for (const char c : text) octets |= static_cast<unsigned char>(c);
        if (octets >= 0x80 || text.find('\x1B') != std::string::npos) return {};
        const std::string_view directory = iso2709::DirectoryOf(text);
        for (std::size_t at = 0; at < directory.size(); at += iso2709::kEntryLength) {
            if (directory.substr(at, 3) == "066") return {};
        }
    }
    Utf8MarcRecordClass& record = current.Content();
    if (!record.WritesEveryField()) return {};
    record.FldChangedClearAll();
    return run::RecordText(record);
}

std::string ConversionRun::WrittenInMarc8(run::HeldRecord& current) {
    // The work record holds the record as a load of its text leaves it, or as the
    // steps' edits left what they wrote: brought into MARC-8 where it stands, it is
    // what a record object set for MARC-8 makes of the text when it loads it.
    Utf8MarcRecordClass& record = current.Content();
    const std::string set = record.CharacterSetOut();
    // Emptied before it goes back to its own set, so that nothing is translated
    // back, whether the record was written or refused.
    struct Restore {
        Utf8MarcRecordClass& Record;
        const std::string& Set;
        ~Restore() {
            Record.MarcRecordIn("");
            Record.CharacterSetOut(Set);
        }
    } restore{record, set};
    current.Forget();
    record.CharacterSetOut("M");
    return record.MarcRecordOut();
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
                                             Utf8MarcRecordClass* loaded, const std::string& shown) {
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
    // The text form of the record: made already, or from a record object that holds
    // the record as loaded, or from the record loaded here.
    if (!shown.empty()) {
        run::WriteRecordText(set->TextFile, shown);
    } else {
        if (loaded == nullptr) {
            compareRecord_.MarcRecordIn(record);
            loaded = &compareRecord_;
        }
        run::WriteRecordText(set->TextFile, *loaded);
    }
    set->MarcOutputFile.Write(record);
    recordWritten_ = true;
}

}  // namespace quillmark
