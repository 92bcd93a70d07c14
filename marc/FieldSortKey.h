// The sort key of a field: the number of the field-order rule that holds its tag,
// what the rule's method takes from the field, and a suffix from $6 that keeps
// each 880 field next to the field it links to.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "marc/FieldOrderRules.h"

namespace quillmark {

// What a key needs of the record besides the field.
struct SortKeyContext {
    const FieldOrderTables& tables;
    FormatGroup group;                  // group of the loaded record
    std::string_view sortingIndicator653;
    std::string_view nuc;               // local institution codes, blank-separated
    std::string_view nucSearchText;     // each code preceded by the delimiter and "5"
    // The comparison form of a text (trimmed, scheme "V").
    std::function<std::string(std::string_view)> normalize;
};

// The whole key of a field: rule, method and pairing suffix.  Keys compare
// octet by octet; equal keys keep the order in which fields arrive.
std::string BuildFieldOrderKey(const SortKeyContext& context, std::string_view tag, std::string_view indicators,
                               std::string_view fieldText);

// BuildFieldOrderKey's key as a field keeps it: before its linkage part (the first
// delimiter and "6") in `sortKey`, from it on in `subKey`, each string's storage
// reused.  `textMayHoldLinkage` false says that the text holds no delimiter
// followed by "6", so that it need not be searched for one.
void BuildFieldOrderKeyInto(const SortKeyContext& context, std::string_view tag, std::string_view indicators,
                            std::string_view fieldText, std::string& sortKey, std::string& subKey,
                            bool textMayHoldLinkage = true);

// A sort key split at its linkage part (the first delimiter and "6"): the key
// before it stays in `sortKey`, the part from it on goes to `subKey` ("" for none).
void SplitAtLinkage(std::string& sortKey, std::string& subKey);

// The key one method makes, without the pairing suffix.
std::string FieldSortKey(const SortKeyContext& context, int ruleNumber, int method, std::string_view tag,
                         std::string_view indicators, std::string_view fieldText);

}  // namespace quillmark
