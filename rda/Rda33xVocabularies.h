// The RDA content, media and carrier vocabularies (336, 337, 338) as term/code
// maps shared by the process, and the completion of 33X fields a record already
// has with the code and source of their term.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace quillmark {
class Utf8MarcRecordClass;
}

namespace quillmark::rda {

// A keyed collection of one vocabulary direction; keys compare exactly.
using RdaTermMap = std::map<std::string, std::string, std::less<>>;

// One (term, code) pair of a vocabulary table.
struct RdaTermPair {
    std::string_view Term;
    std::string_view Code;
};

// The three vocabularies in their registered order.
std::span<const RdaTermPair> RdaContentTerms();
std::span<const RdaTermPair> RdaMediaTerms();
std::span<const RdaTermPair> RdaCarrierTerms();

// The six maps of the process; empty until the first build.
const RdaTermMap& RdaContentTermToCode();
const RdaTermMap& RdaContentCodeToTerm();
const RdaTermMap& RdaMediaTermToCode();
const RdaTermMap& RdaMediaCodeToTerm();
const RdaTermMap& RdaCarrierTermToCode();
const RdaTermMap& RdaCarrierCodeToTerm();

// Whether the maps have been built; they are built once and never again.
bool Rda33xDictionariesBuilt();
void Build33xDictionaries();

// Adds term -> code and code -> term, each only when its key is new.
void AddTermPair(RdaTermMap& termToCode, RdaTermMap& codeToTerm, std::string_view term, std::string_view code);

// The code of a term, or "" when the term is not in the map.  A hyphen and a blank
// count as the same character, so a term read through a comparison form (where a
// hyphen turns into a blank) still finds "three-dimensional form".
std::string RdaTermCode(const RdaTermMap& termToCode, std::string_view term);

// With useBothAandB on, gives each field of the tag whose first $a is a term of
// its vocabulary the missing $b code and $2 source.  codeToTerm is not consulted.
void Validate33xTerms(bool useBothAandB, const std::string& tag, Utf8MarcRecordClass& record,
                      const RdaTermMap& termToCode, const RdaTermMap& codeToTerm);

}  // namespace quillmark::rda
