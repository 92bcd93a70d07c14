// Tests of UTF-8 text for vernacular data (characters of scripts other than
// Latin, with one letter per script: G R H A K C J Z) and for right-to-left
// characters.
#pragma once

#include <string>
#include <string_view>

namespace quillmark::text {

// The script letter of a vernacular code point: G, R, H, A, K, C, J or Z.
char VernacularScriptLetter(unsigned codePoint);

// True when in holds a vernacular character; appends the letter of each script
// met that scripts does not hold yet.  A character cut off by the end of the
// text is not examined.
bool VernacularDataCharacterize(std::string_view in, std::string& scripts);
bool VernacularDataPresent(std::string_view in);

// Hebrew and Arabic letters and the directional marks LRM, RLM, LRE, RLE, LRO, RLO.
bool ContainsRightToLeftCharacters(std::string_view in);

}  // namespace quillmark::text
