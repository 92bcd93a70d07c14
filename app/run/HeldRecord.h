// The text of the record a pass works on, and what the run's work record holds of
// it: the one place that knows when a step may use the work record as it stands
// instead of loading the text into it again.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "marc/Utf8MarcRecordClass.h"

namespace quillmark::run {

// Whether a record whose writing is what a load of its text wrote also shows as
// that load: no field marked changed, and none that is shown but not written.
inline bool ShowsAsLoaded(Utf8MarcRecordClass& record) {
    if (!record.WritesEveryField()) return false;
    for (record.FldMoveTop(); record.FldMoveNext(true);) {
        if (record.FldChanged()) return false;
    }
    return true;
}

class HeldRecord {
public:
    // What the work record holds of the text.
    enum class Hold {
        Nothing,   // something else, or nothing known
        AsLoaded,  // the text just as a load of it leaves it (its cursors aside)
        Edited,    // the content that written gives the text, as a step's edits left it
    };

    explicit HeldRecord(Utf8MarcRecordClass& work) : work_(work) {}
    HeldRecord(const HeldRecord&) = delete;
    HeldRecord& operator=(const HeldRecord&) = delete;

    const std::string& Text() const { return text_; }
    Hold Holds() const { return hold_; }
    bool HoldsAsLoaded() const { return hold_ == Hold::AsLoaded; }
    // What writing the work record as it holds the text gives, when that is known
    // (else none): written already by a step that left it as it stood.
    const std::string* Written() const { return written_ ? &*written_ : nullptr; }

    // A new text, and what the work record holds of it.
    void Set(std::string text, Hold hold) {
        text_ = std::move(text);
        hold_ = hold;
        written_.reset();
    }
    // The work record, holding the text, was written as `written` by a step that
    // left it as it stood.
    void WrittenAs(std::string written) {
        if (hold_ != Hold::Nothing) written_ = std::move(written);
    }
    // The work record was used for something else.
    void Forget() {
        hold_ = Hold::Nothing;
        written_.reset();
    }
    // A step outside loaded the text into the work record.
    void NowLoaded() {
        hold_ = Hold::AsLoaded;
        written_.reset();
    }

    // The work record holding the text as a load of it leaves it; loaded now when it
    // does not already.
    Utf8MarcRecordClass& Loaded() {
        if (hold_ != Hold::AsLoaded) {
            work_.MarcRecordIn(text_);
            hold_ = Hold::AsLoaded;
            written_.reset();
        }
        return work_;
    }
    // The record in hand for a step that takes a loaded record: the work record
    // holding the text as a load of it leaves it, loaded now when it does not
    // already; none for a text that is no ISO 2709 record, which such a step is
    // handed as it is.
    Utf8MarcRecordClass* InHand() {
        if (hold_ != Hold::AsLoaded && !work_.IsMarc(text_)) return nullptr;
        return &Loaded();
    }
    // The work record holding the text's content, as loaded or as edited.
    Utf8MarcRecordClass& Content() { return hold_ == Hold::Nothing ? Loaded() : work_; }
    // The work record when it holds the text as loaded; else none.
    Utf8MarcRecordClass* LoadedOrNone() { return hold_ == Hold::AsLoaded ? &work_ : nullptr; }
    // The text written anew from the work record after a step edited it.
    void WriteFromWork() {
        text_ = work_.MarcRecordOut();
        hold_ = Hold::Edited;
        written_ = text_;
    }

private:
    Utf8MarcRecordClass& work_;
    std::string text_;
    Hold hold_ = Hold::Nothing;
    std::optional<std::string> written_;
};

}  // namespace quillmark::run
