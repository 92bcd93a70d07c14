#!/usr/bin/env python3
"""Generate the MARC-8 character set tables and the EACC table.

Input: the Library of Congress MARC-8 code tables (codetables.xml), by default
tools/data/codetables.xml (see tools/data/README.md). Outputs (relative to --output-dir):

  chars/marc8/generated/Marc8SetTables.inc  byte -> UCS rows of every single-byte set,
                                            and the UCS -> MARC-8 rows used for writing
  chars/marc8/generated/EaccTable.inc       the 15,739 EACC codes with their UCS values,
                                            and their order by value for reverse lookup
  chars/marc8/generated/Marc8ScriptMarks.inc the characters the tables mark combining in
                                            the sets other than ANSEL, with their
                                            Unicode combining class, and the canonical
                                            decompositions of the precomposed Greek
                                            letters that the Greek set spells out

The LC rows are taken as published, with the conventions this system has always
used on top of them (listed in SYSTEM_DIFFERENCES below and in the banner): the
blank in every G0 set, the joiners in the Arabic sets, the Latin superscript,
subscript and Greek extras, the "V" byte convention, and the half marks
U+FE20-U+FE23 for the ligature and double tilde. The rows written from UCS to
MARC-8 are this system's own choice among the LC rows (first row wins), held
in WRITE_ROWS and checked against the tables read from the XML.

Exits 1 when the XML is absent or the data breaks an invariant.
"""
import argparse
import hashlib
import os
import sys
import unicodedata
import xml.etree.ElementTree as ET

from tablegen import DataError, rng, write_file

GENERATOR = "tools/gen_marc8_tables.py"
DEFAULT_INPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data", "codetables.xml")

# ISO final characters of the sets in the XML, with the name used in C++.
SETS = [
    ("42", "BasicLatin"), ("45", "ExtendedLatin"), ("67", "GreekSymbols"),
    ("62", "Subscripts"), ("70", "Superscripts"), ("32", "Hebrew"),
    ("4E", "Cyrillic"), ("51", "ExtendedCyrillic"), ("33", "Arabic"),
    ("34", "ExtendedArabic"), ("53", "Greek"), ("31", "Eacc"),
]


# Bytes each table holds after the system's differences are applied.
EXPECTED_BYTES = {
    "Latin": [0x1B] + rng(0x1D, 0x7E) + [0x88, 0x89, 0x8D, 0x8E] + rng(0xA1, 0xBA)
             + [0xBC, 0xBD, 0xBE, 0xBF] + rng(0xC0, 0xCD) + rng(0xD0, 0xDD) + rng(0xE0, 0xFB)
             + [0xFE],
    "GreekSymbols": rng(0x61, 0x63),
    "Subscripts": [0x28, 0x29, 0x2B, 0x2D] + rng(0x30, 0x39),
    "Superscripts": [0x28, 0x29, 0x2B, 0x2D] + rng(0x30, 0x39),
    "Hebrew": rng(0x20, 0x4E) + [0x5B, 0x5D] + rng(0x60, 0x7D),
    "Cyrillic": rng(0x20, 0x7E),
    "ExtendedCyrillic": [0xA0] + rng(0xC0, 0xCE) + rng(0xD0, 0xD3) + [0xDB, 0xDD, 0xDF]
                        + rng(0xE0, 0xF3),
    "Arabic": rng(0x20, 0x3F) + rng(0x41, 0x5B) + [0x5D] + rng(0x60, 0x74) + rng(0x78, 0x7A)
              + [0x8E],
    "ExtendedArabic": [0x8D, 0x8E, 0xA0] + rng(0xA1, 0xF8) + [0xFD, 0xFE],
    "Greek": rng(0x20, 0x27) + rng(0x30, 0x35) + [0x3B, 0x3F, 0x41, 0x42] + rng(0x44, 0x56)
             + rng(0x58, 0x5E) + rng(0x61, 0x7E),
}

BLANK = (0x20, "SPACE")
ZWNJ = (0x200C, "ZERO WIDTH NON-JOINER")
# The system's differences from the LC rows: (table, byte) -> (UCS, name) or None (no row).
SYSTEM_DIFFERENCES = {
    ("Latin", 0xAF): (0x03B1, "GREEK SMALL LETTER ALPHA"),
    ("Latin", 0xBE): (0x2113, "SCRIPT SMALL L"),
    ("Latin", 0xBF): (0x03B3, "GREEK SMALL LETTER GAMMA"),
    ("Latin", 0xC9): (0x2079, "SUPERSCRIPT NINE"),
    ("Latin", 0xCA): (0x207A, "SUPERSCRIPT PLUS SIGN"),
    ("Latin", 0xCB): (0x207B, "SUPERSCRIPT MINUS"),
    ("Latin", 0xCC): (0x207D, "SUPERSCRIPT LEFT PARENTHESIS"),
    ("Latin", 0xCD): (0x207E, "SUPERSCRIPT RIGHT PARENTHESIS"),
    ("Latin", 0xDA): (0x208A, "SUBSCRIPT PLUS SIGN"),
    ("Latin", 0xDB): (0x208B, "SUBSCRIPT MINUS"),
    ("Latin", 0xDC): (0x208D, "SUBSCRIPT LEFT PARENTHESIS"),
    ("Latin", 0xDD): (0x208E, "SUBSCRIPT RIGHT PARENTHESIS"),
    ("Latin", 0xEB): (0xFE20, "COMBINING LIGATURE LEFT HALF"),
    ("Latin", 0xEC): (0xFE21, "COMBINING LIGATURE RIGHT HALF"),
    ("Latin", 0xFA): (0xFE22, "COMBINING DOUBLE TILDE LEFT HALF"),
    ("Latin", 0xFB): (0xFE23, "COMBINING DOUBLE TILDE RIGHT HALF"),
    ("Hebrew", 0x20): BLANK,
    ("Cyrillic", 0x20): BLANK,
    ("ExtendedCyrillic", 0xA0): BLANK,
    ("Arabic", 0x20): BLANK,
    ("Arabic", 0x8E): ZWNJ,
    ("ExtendedArabic", 0xA0): BLANK,
    ("ExtendedArabic", 0x8E): ZWNJ,
    ("Greek", 0x20): BLANK,
}
for i in range(10):
    SYSTEM_DIFFERENCES[("Latin", 0xD0 + i)] = (0x2080 + i, f"SUBSCRIPT DIGIT {i}")

# The Latin bytes read differently under the character-set letter "V".
LATIN_V = {
    0x90: (0x00B0, "DEGREE SIGN"), 0x92: (0x2117, "SOUND RECORDING COPYRIGHT"),
    0x93: (0x00A9, "COPYRIGHT SIGN"), 0x94: (0x266F, "MUSIC SHARP SIGN"),
    0x95: (0x00BF, "INVERTED QUESTION MARK"), 0x96: (0x00A1, "INVERTED EXCLAMATION MARK"),
    0xA0: (0x2113, "SCRIPT SMALL L"), 0xBE: (0x03B2, "GREEK SMALL LETTER BETA"),
    0xC0: (0x2070, "SUPERSCRIPT ZERO"), 0xC1: (0x00B9, "SUPERSCRIPT ONE"),
    0xC2: (0x00B2, "SUPERSCRIPT TWO"), 0xC3: (0x00B3, "SUPERSCRIPT THREE"),
    0xC4: (0x2074, "SUPERSCRIPT FOUR"), 0xC5: (0x2075, "SUPERSCRIPT FIVE"),
    0xC6: (0x2076, "SUPERSCRIPT SIX"), 0xC7: (0x2077, "SUPERSCRIPT SEVEN"),
    0xC8: (0x2078, "SUPERSCRIPT EIGHT"),
}

# Rows written from UCS to MARC-8 for every letter: table code, row count, then
# "UCS byte" or "UCS-UCS byte-byte" runs. The Cyrillic and Arabic G1 rows carry the
# codes ":" and ";" of the extended sets. U+02BE and U+2020 are written only.
WRITE_ROWS = [
    ('1', 71,
        "0098 88; 009C 89; 00A1 C6; 00A3 B9; 00A9 C3; 00AE AA; 00B0 C0; 00B1 AB; "
        "00B7 A8; 00BF C5; 00C6 A5; 00D8 A2; 00DE A4; 00DF C7; 00E6 B5; 00F0 BA; "
        "00F8 B2; 00FE B4; 0110 A3; 0111 B3; 0131 B8; 0141 A1; 0142 B1; 0152 A6; "
        "0153 B6; 01A0 AC; 01A1 BC; 01AF AD; 01B0 BD; 02B9 A7; 02BA B7; 02BB B0; "
        "02BC AE; 02BE AE; 0300-0304 E1-E5; 0306-0308 E6-E8; 0309 E0; 030A EA; "
        "030B EE; 030C E9; 0310 EF; 0313 FE; 0315 ED; 031C F8; 0323-0325 F2-F4; "
        "0326 F7; 0327-0328 F0-F1; 032E F9; 0332 F6; 0333 F5; 200C 8E; 200D 8D; "
        "2020 BB; 20AC C8; 2113 C1; 2117 C2; 266D A9; 266F C4; FE20-FE21 EB-EC; "
        "FE22-FE23 FA-FB"),
    ('3', 14,
        "2080-2089 30-39; 208A 2B; 208B 2D; 208D-208E 28-29"),
    ('4', 14,
        "00B2-00B3 32-33; 00B9 31; 2070 30; 2074-2079 34-39; 207A 2B; 207B 2D; "
        "207D-207E 28-29"),
    ('5', 48,
        "05B0 47; 05B1 4A; 05B2-05B3 48-49; 05B4 44; 05B5 43; 05B6 42; "
        "05B7-05B8 40-41; 05B9 45; 05BB 46; 05BC 4B; 05BE 2D; 05BF 4C; 05C1 4D; "
        "05D0-05EA 60-7A; 05F0-05F2 7B-7D; 05F3 27; 05F4 22; FB1E 4E"),
    ('6', 63,
        "0410-0411 61-62; 0412 77; 0413 67; 0414-0415 64-65; 0416 76; 0417 7A; "
        "0418-041F 69-70; 0420-0423 72-75; 0424 66; 0425 68; 0426 63; 0427 7E; "
        "0428 7B; 0429 7D; 042B 79; 042C 78; 042D 7C; 042E 60; 042F 71; "
        "0430-0431 41-42; 0432 57; 0433 47; 0434-0435 44-45; 0436 56; 0437 5A; "
        "0438-043F 49-50; 0440-0443 52-55; 0444 46; 0445 48; 0446 43; 0447 5E; "
        "0448 5B; 0449 5D; 044A 5F; 044B 59; 044C 58; 044D 5C; 044E 40; 044F 51"),
    (':', 39,
        "0401 E4; 0402-0404 E1-E3; 0405-040C E5-EC; 040E-040F ED-EE; 042A EF; 0451 C4; "
        "0452-0454 C1-C3; 0455-045C C5-CC; 045E-045F CD-CE; 0462 F0; 0463 D0; 046A F3; "
        "046B D3; 0472 F1; 0473 D1; 0474 F2; 0475 D2; 0490 E0; 0491 C0"),
    ('7', 65,
        "060C 2C; 061B 3B; 061F 3F; 0621-063A 41-5A; 0640-0652 60-72; 0660-0669 30-39; "
        "066A 25; 066C 78; 066D 2A; 0670 74; 0671 73; 201C 7A; 201D 79"),
    (';', 88,
        "0672-0673 A2-A3; 0679-0686 A4-B1; 0687-069C B3-C8; 069D-069E CA-CB; "
        "069F-06A0 CD-CE; 06A1-06B8 D0-E7; 06B9 EC; 06BA-06BD E8-EB; 06BE ED; 06BF B2; "
        "06C0 EE; 06C4-06C6 EF-F1; 06CA-06CB F2-F3; 06CD-06CE F4-F5; 06D0 F6; "
        "06D2-06D3 F7-F8; 06FA C9; 06FB CC; 06FC CF; 06FD A1"),
    ('8', 67,
        "00AB 30; 00BB 31; 0314 26; 0342 24; 0345 27; 0374-0375 34-35; 037E 3F; "
        "0387 3B; 0391-0392 41-42; 0393-0395 44-46; 0396-03A0 49-53; 03A1 55; 03A3 56; "
        "03A4-03A9 58-5D; 03B1-03B2 61-62; 03B3-03B5 64-66; 03B6-03C0 69-73; 03C1 75; "
        "03C2 77; 03C3 76; 03C4-03C9 78-7D; 03D0 63; 03DA 47; 03DB 67; 03DC 48; "
        "03DD 68; 03DE 54; 03DF 74; 03E0 5E; 03E1 7E"),
]
WRITE_ONLY = {0x02BE, 0x2020}
# Under "V" the superscripts, subscripts, the Greek letters and the signs take their
# ANSEL bytes; under "O" the script small l takes BE.
WRITE_ROWS_V = ("2070 C0; 00B9 C1; 00B2 C2; 00B3 C3; 2074-2079 C4-C9; 207A CA; 207B CB; "
                "207D CC; 207E CD; 2080-2089 D0-D9; 208A DA; 208B DB; 208D DC; 208E DD; "
                "00B0 90; 2117 92; 00A9 93; 266F 94; 00BF 95; 00A1 96; 2113 A0; "
                "03B1 AF; 03B2 BE; 03B3 BF")
WRITE_ROWS_O = "2113 BE"

CODE_TABLE = {"1": "Latin", "3": "Subscripts", "4": "Superscripts", "5": "Hebrew",
              "6": "Cyrillic", ":": "ExtendedCyrillic", "7": "Arabic", ";": "ExtendedArabic",
              "8": "Greek"}
TABLE_ORDER = ["Latin", "GreekSymbols", "Subscripts", "Superscripts", "Hebrew", "Cyrillic",
               "ExtendedCyrillic", "Arabic", "ExtendedArabic", "Greek"]


def parse_runs(text):
    rows = []
    for item in text.split(";"):
        item = item.strip()
        if not item:
            continue
        ucs, byte = item.split()
        u = [int(x, 16) for x in ucs.split("-")]
        b = [int(x, 16) for x in byte.split("-")]
        if len(u) == 1:
            u.append(u[0])
        if len(b) == 1:
            b.append(b[0])
        if u[1] - u[0] != b[1] - b[0]:
            raise DataError(f"uneven run {item}")
        rows += [(u[0] + i, b[0] + i) for i in range(u[1] - u[0] + 1)]
    return rows


def clean_name(name):
    return " ".join((name or "").split())


def read_xml(path):
    root = ET.parse(path).getroot()
    sets = {}
    for cs in root.iter("characterSet"):
        iso = cs.get("ISOcode")
        rows = []
        for code in cs.iter("code"):
            marc = code.findtext("marc")
            ucs = (code.findtext("ucs") or "").strip()
            alt = (code.findtext("alt") or "").strip()
            rows.append((int(marc, 16), int(ucs, 16) if ucs else None,
                         int(alt, 16) if alt else None, clean_name(code.findtext("name")),
                         (code.findtext("isCombining") or "").strip() == "true"))
        sets[iso] = rows
    return {name: sets[iso] for iso, name in SETS}


def build_byte_tables(xml):
    tables = {}
    latin = {}
    for byte, ucs, _alt, name, _comb in xml["BasicLatin"] + xml["ExtendedLatin"]:
        if ucs is not None:
            latin[byte] = (ucs, name)
    tables["Latin"] = latin
    for name in TABLE_ORDER[1:]:
        tables[name] = {b: (u, n) for b, u, _a, n, _c in xml[name] if u is not None}
    for (table, byte), value in SYSTEM_DIFFERENCES.items():
        if value is None:
            tables[table].pop(byte, None)
        else:
            tables[table][byte] = value
    for name, expected in EXPECTED_BYTES.items():
        got = sorted(tables[name])
        if got != sorted(expected):
            missing = sorted(set(expected) - set(got))
            extra = sorted(set(got) - set(expected))
            raise DataError(f"{name}: bytes missing {missing}, extra {extra}")
    return tables


def build_write_rows(tables):
    rows = {}
    for code, count, text in WRITE_ROWS:
        runs = parse_runs(text)
        if len(runs) != count:
            raise DataError(f"write rows {code}: {len(runs)} rows, expected {count}")
        table = tables[CODE_TABLE[code]]
        for ucs, byte in runs:
            if ucs in rows:
                raise DataError(f"U+{ucs:04X} written twice")
            if ucs not in WRITE_ONLY and table.get(byte, (None,))[0] != ucs:
                raise DataError(f"U+{ucs:04X} -> {byte:02X} in {code} does not read back")
            rows[ucs] = (byte, code)
    if len(rows) != 469:
        raise DataError(f"{len(rows)} write rows, expected 469")
    variants = {}
    for letter, text in (("V", WRITE_ROWS_V), ("O", WRITE_ROWS_O)):
        v = {}
        for ucs, byte in parse_runs(text):
            if letter == "V":
                reads = LATIN_V.get(byte, tables["Latin"].get(byte))
                if reads is None or reads[0] != ucs:
                    raise DataError(f"V: U+{ucs:04X} -> {byte:02X} does not read back")
            v[ucs] = (byte, "1")
        variants[letter] = v
    if len(variants["V"]) != 38:
        raise DataError("the V rows are not 38")
    return rows, variants


def read_eacc(xml):
    rows = []
    for code, ucs, _alt, name, _comb in xml["Eacc"]:
        if ucs is None:
            raise DataError(f"EACC {code:06X} has no UCS value")
        rows.append((code, ucs, name))
    rows.sort()
    if len(rows) != 15739 or len({r[0] for r in rows}) != len(rows):
        raise DataError(f"{len(rows)} EACC rows, expected 15,739 distinct codes")
    return rows


def char_comment(ucs):
    if ucs < 0x20 or 0x7F <= ucs < 0xA0 or 0xD800 <= ucs < 0xE000 or 0xE000 <= ucs < 0xF900:
        return ""
    if 0x0300 <= ucs < 0x0370 or 0xFE20 <= ucs < 0xFE30 or 0x0591 <= ucs < 0x05C8:
        return "\u25CC" + chr(ucs) + " "
    return chr(ucs) + " "


def banner(name, what, digest):
    return (f"// {name}: {what}\n"
            f"// Generated by {GENERATOR} from the Library of Congress MARC-8 code tables,\n"
            f"// codetables.xml (sha256 {digest}). Do not edit by hand.\n"
            f"// Regenerate: python3 {GENERATOR} --output-dir .\n"
            f"// Included by chars/marc8/Marc8Tables.cpp inside namespace quillmark::marc8.\n\n")


def write_set_tables(tables, write_rows, variants, digest):
    out = [banner("Marc8SetTables.inc",
                  "the single-byte MARC-8 sets read and written one character at a time.",
                  digest)]
    out.append("// The system's differences from the LC rows:\n")
    for (table, byte), value in sorted(SYSTEM_DIFFERENCES.items()):
        what = "no row" if value is None else f"U+{value[0]:04X}"
        out.append(f"//   {table} {byte:02X}: {what}\n")
    out.append("//   Latin under \"V\": the rows of kLatinVBytes\n\n")
    for name in TABLE_ORDER:
        out.append(f"inline constexpr Marc8ByteRow k{name}Bytes[] = {{\n")
        for byte, (ucs, cname) in sorted(tables[name].items()):
            out.append(f"    {{0x{byte:02X}, 0x{ucs:04X}}},  // {char_comment(ucs)}{cname}\n")
        out.append("};\n\n")
    out.append("inline constexpr Marc8ByteRow kLatinVBytes[] = {\n")
    for byte, (ucs, cname) in sorted(LATIN_V.items()):
        out.append(f"    {{0x{byte:02X}, 0x{ucs:04X}}},  // {char_comment(ucs)}{cname}\n")
    out.append("};\n\n")
    names = {}
    for name in TABLE_ORDER:
        for byte, (ucs, cname) in tables[name].items():
            names.setdefault(ucs, cname)
    names.update({0x02BE: "MODIFIER LETTER RIGHT HALF RING", 0x2020: "DAGGER"})
    for cname, rows in (("kUtf8ToMarc8Rows", write_rows), ("kUtf8ToMarc8RowsV", variants["V"]),
                        ("kUtf8ToMarc8RowsO", variants["O"])):
        out.append(f"inline constexpr Utf8ToMarc8Row {cname}[] = {{\n")
        for ucs, (byte, code) in sorted(rows.items()):
            out.append(f"    {{0x{ucs:04X}, 0x{byte:02X}, '{code}'}},  "
                       f"// {char_comment(ucs)}{names.get(ucs, '')}\n")
        out.append("};\n\n")
    return "".join(out).rstrip("\n") + "\n"


def write_eacc(rows, digest):
    out = [banner("EaccTable.inc",
                  "the East Asian Character Code (EACC) with its UCS values.", digest)]
    out.append("// Rows in code order. Three codes map beyond the Basic Multilingual Plane\n"
               "// (CJK Extension B): 217559, 222A34 and 223339.\n")
    out.append("inline constexpr EaccRow kEaccRows[] = {\n")
    for code, ucs, name in rows:
        label = "" if name == "East Asian ideograph" else name
        out.append(f"    {{0x{code:06X}, 0x{ucs:04X}}},  // {char_comment(ucs)}{label}".rstrip()
                   + "\n")
    out.append("};\n\n")
    order = sorted(range(len(rows)), key=lambda i: (rows[i][1], rows[i][0]))
    out.append("// Indexes of kEaccRows by UCS value, then by code: the first row of a value\n"
               "// holds its lowest code.\n")
    out.append("inline constexpr std::uint16_t kEaccRowsByValue[] = {\n")
    for i in range(0, len(order), 12):
        out.append("    " + ", ".join(str(x) for x in order[i:i + 12]) + ",\n")
    out.append("};\n")
    return "".join(out)


# The sets whose combining characters are not ANSEL's own marks (those the
# translation knows by their bytes): Basic Hebrew, Basic and Extended Arabic and
# Basic Greek.  Each precedes the letter it modifies in MARC-8, as ANSEL's do.
SCRIPT_MARK_SETS = ["Hebrew", "Arabic", "ExtendedArabic", "Greek"]
ANSEL_MARKS = {0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0x030C,
               0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310, 0x0327, 0x0328, 0x0323, 0x0324,
               0x0325, 0x0333, 0x0332, 0x0326, 0x031C, 0x032E, 0xFE22, 0xFE23, 0x0313,
               0x0342, 0x0343, 0x0344, 0x0345}
# The Greek blocks whose precomposed letters the Greek set holds as a letter and
# its marks.
GREEK_BLOCKS = [(0x0370, 0x03FF), (0x1F00, 0x1FFF)]


def script_marks(xml):
    marks = {}
    for name in SCRIPT_MARK_SETS:
        for _byte, ucs, _alt, cname, combining in xml[name]:
            if combining and ucs is not None and ucs not in ANSEL_MARKS:
                marks[ucs] = (unicodedata.combining(chr(ucs)), cname)
    if len(marks) != 24:
        raise DataError(f"{len(marks)} combining characters outside ANSEL, expected 24")
    return marks


def greek_decompositions(write_rows):
    rows = []
    for first, last in GREEK_BLOCKS:
        for cp in range(first, last + 1):
            nfd = unicodedata.normalize("NFD", chr(cp))
            if nfd == chr(cp) or cp in write_rows:
                continue
            if all(ord(c) in write_rows for c in nfd):
                rows.append((cp, nfd, unicodedata.name(chr(cp), "")))
    return rows


def write_script_marks(marks, decompositions, digest):
    out = [banner("Marc8ScriptMarks.inc",
                  "the combining characters of the Hebrew, Arabic and Greek sets, and\n"
                  "// the precomposed Greek letters the Greek set holds as a letter and its marks.",
                  digest)]
    out.append(f"// Combining classes from the Unicode Character Database {unicodedata.unidata_version}.\n")
    out.append("inline constexpr ScriptMarkRow kScriptMarkRows[] = {\n")
    for ucs, (ccc, cname) in sorted(marks.items()):
        out.append(f"    {{0x{ucs:04X}, {ccc}}},  // {char_comment(ucs)}{cname}\n")
    out.append("};\n\n")
    out.append("inline constexpr GreekDecompositionRow kGreekDecompositionRows[] = {\n")
    for cp, nfd, cname in decompositions:
        octets = "".join(f"\\x{b:02X}" for b in nfd.encode("utf-8"))
        out.append(f"    {{0x{cp:04X}, \"{octets}\"}},  // {cname}\n")
    out.append("};\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("--input", default=DEFAULT_INPUT)
    args = parser.parse_args()
    if not os.path.exists(args.input):
        print(f"{GENERATOR}: the code tables {args.input} are missing; tables not generated",
              file=sys.stderr)
        return 1
    with open(args.input, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    try:
        xml = read_xml(args.input)
        tables = build_byte_tables(xml)
        write_rows, variants = build_write_rows(tables)
        eacc = read_eacc(xml)
        marks = script_marks(xml)
        decompositions = greek_decompositions(write_rows)
    except DataError as e:
        print(f"codetables.xml: {e}", file=sys.stderr)
        return 1
    write_file(args.output_dir, "chars/marc8/generated/Marc8SetTables.inc",
               write_set_tables(tables, write_rows, variants, digest))
    write_file(args.output_dir, "chars/marc8/generated/EaccTable.inc", write_eacc(eacc, digest))
    write_file(args.output_dir, "chars/marc8/generated/Marc8ScriptMarks.inc",
               write_script_marks(marks, decompositions, digest))
    return 0


if __name__ == "__main__":
    sys.exit(main())
