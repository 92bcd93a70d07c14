// The layout of the record's XML documents: the declaration and the line and
// indentation strings (CR LF, TABs).
#pragma once

#include <string_view>

namespace quillmark::xml {

// Holds the fixed strings the XML writers build documents from: the declaration, the line breaks
// with their indentation, and the namespace and schema addresses. XMLRecordOut starts each
// document with the declaration, whose promise of UTF-8 holds because the record is borrowed in
// that set first.
inline constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?> ";
inline constexpr std::string_view kNewLine = "\r\n";
inline constexpr std::string_view kTab2 = "\t\t";
// kNewLine and kTab2 in one piece, written out again; a change to either has to be repeated here
// and in kLine3.
inline constexpr std::string_view kLine2 = "\r\n\t\t";
inline constexpr std::string_view kTab3 = "\t\t\t";
inline constexpr std::string_view kLine3 = "\r\n\t\t\t";

// XML compares namespace names character by character, so the slightest change here puts the
// elements into another namespace for every reader.
inline constexpr std::string_view kMarcSlimNamespace = "http://www.loc.gov/MARC21/slim";
inline constexpr std::string_view kMarcSlimSchema = "http://www.loc.gov/standards/marcxml/schema/MARC21slim.xsd";
inline constexpr std::string_view kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
// The closing "#" belongs to the name, as RDF forms a full name by adding the local name straight
// after it.
inline constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kDcNamespace = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view kDcqNamespace = "http://purl.org/dc/qualifiers/1.0/";
inline constexpr std::string_view kOaiDcNamespace = "http://www.openarchives.org/OAI/2.0/oai_dc/";
inline constexpr std::string_view kOaiDcSchema = "http://www.openarchives.org/OAI/2.0/oai_dc.xsd";
inline constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
inline constexpr std::string_view kModsNamespace = "http://www.loc.gov/mods/v3";
inline constexpr std::string_view kModsSchema = "http://www.loc.gov/standards/mods/v3/mods-3-2.xsd";
inline constexpr std::string_view kMadsNamespace = "http://www.loc.gov/mads/v2";
inline constexpr std::string_view kMadsSchema = "http://www.loc.gov/standards/mads/mads.xsd";
inline constexpr std::string_view kDcmesDtd = "http://dublincore.org/documents/2001/11/28/dcmes-xml/dcmes-xml-dtd.dtd";

}  // namespace quillmark::xml
