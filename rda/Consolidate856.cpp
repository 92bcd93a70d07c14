// Consolidating the notes of 856 fields.
#include "rda/Consolidate856.h"

#include <string_view>
#include <vector>

#include "marc/Utf8MarcRecordClass.h"
#include "platform/MessagePump.h"
#include "platform/VbString.h"

namespace quillmark::rda {

// Gathers the texts of subfields 3, y and z of each linked 856 field into one z note, and moves
// access notes there from 856 fields that have no link. Consolidate856Notes checks that a link
// exists, captures and deletes the note-only fields, then passes each linked field to
// ConsolidateField. The steps share the record's current field and subfield, so every scan starts
// by moving to the top and each link is selected again before it is changed.
const char* const kHomeLibraryAccessStatement =
    "(ACCESS RESTRICTED to the Brackenfield University community.  Each user is responsible for using "
    "Brackenfield University's electronic resources for individual, noncommercial use, without "
    "systematically DOWNLOADING, distributing, or RETAINING substantial portions of information.)";

namespace {

// Appends text to an accumulated text: a blank after "-", "." or ":", else ". ".
void Join(std::string& accumulated, const std::string& text) {
    if (accumulated.empty()) {
        accumulated = text;
        return;
    }
    const char last = accumulated.back();
    accumulated += (last == '-' || last == '.' || last == ':') ? " " : ". ";
    accumulated += text;
}

bool HasSubfield(Utf8MarcRecordClass& record, const char* code) { return record.SfdFindFirst(code); }

void ReplaceFirst(std::string& s, std::string_view find, std::string_view with) {
    if (const auto at = s.find(find); at != std::string::npos) s.replace(at, find.size(), with);
}

// Works on the record's current field: collects the texts while removing their subfields, builds
// the note, then writes it to the first z subfield or to a new one. The access statement comes
// last, so the note's rewording does not touch it.
void ConsolidateField(Utf8MarcRecordClass& record, const std::string& captured, const std::string& host,
                      const std::string& accessStatement) {
    std::string materials, linkText, notes;
    int firstZ = -1;
    if (record.SfdMoveFirst(true)) {
        do {
            DoEvents();
            const std::string code = record.SfdCode();
            const std::string text = vb::Trim(record.SfdText());
            if (code == "3") {
                Join(materials, text);
                record.SfdDelete(false);
            } else if (code == "y") {
                Join(linkText, text);
                record.SfdDelete(false);
            } else if (code == "z") {
                if (notes.empty()) {
                    notes = text;
                } else {
                    const std::string a = vb::LCase(record.SfdText());
                    const std::string b = vb::LCase(notes);
                    // Joined only when neither text contains the other, without regard to ASCII
                    // case: after "Full text online", a second "full text" adds nothing.
                    if (b.find(a) == std::string::npos && a.find(b) == std::string::npos) Join(notes, text);
                }
                // The first z subfield is kept as the place for the finished note, and later ones
                // are deleted. If firstZ is still -1 after the loop, the field had none.
                if (firstZ < 0) firstZ = record.SfdPointer();
                else record.SfdDelete(false);
            }
        } while (record.SfdMoveNext(true));
    }

    // Fixed order, whatever the order in the field: materials, link text, notes, captured note.
    // "v. 1", "Click here" and "Full text" give "v. 1. Click here. Full text".
    std::string note = materials;
    if (!linkText.empty()) Join(note, linkText);
    if (!notes.empty()) Join(note, notes);
    if (!captured.empty()) {
        if (note.empty()) note = "Online access. " + captured;
        else Join(note, captured);
    }
    if (note.empty()) {
        note = "Online access";
    } else {
        const std::string norm = record.NormString(note, true);
        if (norm.starts_with("ONLINE VERSION ONLINE") || norm.starts_with("ONLINE ACCESS ONLINE")) {
            // Starting at 4 passes over the "online" that opens the note: "Online access. Online
            // via the library" is cut to "Online via the library". LCase keeps the length, so the
            // position also holds in note.
            const auto at = vb::LCase(note).find("online", 4);
            if (at != std::string::npos) note = note.substr(at);
        }
    }
    ReplaceFirst(note, " these electronic resources", " Brackenfield University's electronic resources");
    ReplaceFirst(note, " responsible to use ", " responsible for using ");

    if (firstZ < 0) {
        record.SfdAdd("z", note);
    } else {
        record.SfdPointer(firstZ);
        // Written only when different, so a note already in its final form causes no change to the
        // record.
        if (record.SfdText() != note) record.SfdText(note);
    }

    // An empty host must be excluded because it would be found in any text; the match itself
    // respects case. A field that already mentions restricted access gets no second statement. The
    // search for z stands last because it also selects the subfield that the next line extends.
    if (!accessStatement.empty() && !host.empty() && record.FldText().find(host) != std::string::npos &&
        record.FldNorm().find("ACCESS RESTRICTED") == std::string::npos && record.SfdFindFirst("z")) {
        record.SfdText(record.SfdText() + " " + accessStatement);
    }
}

}  // namespace

void Consolidate856Notes(Utf8MarcRecordClass& record, const std::string& host, const std::string& accessStatement) {
    // A record without a link keeps its note-only fields: their note has nowhere to go.
    bool anyLink = false;
    record.FldMoveTop();
    while (!anyLink && record.FldFindNext("856")) anyLink = HasSubfield(record, "u");
    if (!anyLink) return;

    std::string captured;
    record.FldMoveTop();
    while (record.FldFindNext("856")) {
        DoEvents();
        if (HasSubfield(record, "u")) {
            // A link that follows a captured note ends the scan. In the order link, note, link,
            // note only the first note is taken, and the field of the second stays as it is.
            if (!captured.empty()) break;
            continue;
        }
        bool capture = false;
        if (record.SfdMoveFirst(true)) {
            do {
                DoEvents();
                // In a do-while loop, continue goes to the condition, so the scan still moves to
                // the next subfield.
                if (record.SfdCode() != "z") continue;
                const std::string norm = record.SfdNorm();
                if (norm.starts_with("ACCESS R") || norm.starts_with("EACH USE")) {
                    captured = record.SfdText();
                    capture = true;
                }
            } while (record.SfdMoveNext(true));
        }
        // Deleted only after the subfield scan is over, since that scan runs inside this field.
        if (capture) record.FldDelete();
    }

    // The links are listed before any is changed, because ConsolidateField adds and deletes
    // subfields and moves the record's position, on which a running FldFindNext search depends.
    std::vector<int> links;
    record.FldMoveTop();
    while (record.FldFindNext("856")) {
        if (HasSubfield(record, "u")) links.push_back(record.FldPointer());
    }
    for (const int link : links) {
        record.FldPointer(link);
        if (record.FldDeleted()) continue;
        ConsolidateField(record, captured, host, accessStatement);
    }
}

}  // namespace quillmark::rda
