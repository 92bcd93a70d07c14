// Character references in UTF-8 text decoded for RTF: the same table of HTML
// names and numbers as MARCXML input (marc/xml/EntityDecoding), with the
// no-break space left as it is.
#include "marc/Utf8MarcRecordClass.h"
#include "marc/xml/EntityDecoding.h"

namespace quillmark {

std::string Utf8MarcRecordClass::XmlUnconditionTextForRTF(std::string_view sText,
                                                          bool bTranslateUnknownAmpsersandNotations) {
    if (!Utf8Mode()) return std::string(sText);
    return xml::DecodeCharacterReferences(sText, bTranslateUnknownAmpsersandNotations, false);
}

}  // namespace quillmark
