#!/usr/bin/env python3
"""Generate the character substitution and entity reference tables.

Input: the Unicode Character Database of this Python (unicodedata) and the HTML
entity names of its html.entities module. Output (relative to --output-dir):

  chars/marc8/generated/SubstitutionTables.inc
    kSubstitutionRows   precomposed Latin letters -> base letter and marks, and the
                        typographic characters with their plain replacements
    kPrivateUseRows     private-use ideographs -> unified ideographs
  chars/marc8/generated/EntityTable.inc
    kEntityRows         entity names -> replacement text
    kHtml401Entities    the HTML 4.01 entity names with their characters (for tests)

The letters are the characters of U+00C0-U+024F and U+1E00-U+1EFF with a canonical
decomposition, less the four horn letters, plus Cyrillic short I; they are written
as their NFD form with the line below as U+0332 (the character MARC-8 writes as
its underscore), the mark above before the mark below, and the horn letters with
a second mark as the precomposed horn letter (which MARC-8 holds) and that mark.

Exits 1 when the data no longer gives the counts the tables are known to have.
"""
import html.entities
import sys
import unicodedata

from tablegen import DataError, octets, run_unicode_generator

# The Unicode version the committed tables were made from. Another version is a
# different input: the generator then fails, naming the version it needs, unless asked for.
UCD_VERSION = "14.0.0"
GENERATOR = "tools/gen_subst_tables.py"
HORN = {0x01A0: (0x004F, 0x031B), 0x01A1: (0x006F, 0x031B),
        0x01AF: (0x0055, 0x031B), 0x01B0: (0x0075, 0x031B)}
LINE_BELOW = [0x1E06, 0x1E07, 0x1E0E, 0x1E0F, 0x1E34, 0x1E35, 0x1E3A, 0x1E3B, 0x1E48, 0x1E49,
              0x1E5E, 0x1E5F, 0x1E6E, 0x1E6F, 0x1E94, 0x1E95, 0x1E96]
# Letters whose mark above comes first (NFD puts the mark below first).
ABOVE_FIRST = [0x1E08, 0x1E09, 0x1E1C, 0x1E1D, 0x1E38, 0x1E39, 0x1E5C, 0x1E5D, 0x1E68, 0x1E69,
               0x1EAC, 0x1EAD, 0x1EB6, 0x1EB7, 0x1EC6, 0x1EC7, 0x1ED8, 0x1ED9]
HORN_WITH_MARK = list(range(0x1EDA, 0x1EE4)) + list(range(0x1EE8, 0x1EF2))

# Characters with a fixed plain replacement. U+01C2 (the click letter that looks
# like a subfield delimiter) is a letter of its own and is not replaced: writing
# the delimiter in its place would split the subfield.
FIXED = [
    (0x0096, "-"), (0x0097, "--"), (0x0099, "[TM]"), (0x00A0, " "), (0x00AD, ""),
    (0x00BC, " 1/4 "), (0x00BD, " 1/2 "), (0x00BE, " 3/4 "),
    (0x0132, "IJ"), (0x0133, "ij"), (0x013F, "L\u00B7"), (0x0140, "l\u00B7"),
    (0x0149, "'n"), (0x1E9A, "a\u02BC"),
    (0x2010, "-"), (0x2011, "-"), (0x2012, "-"), (0x2013, "-"), (0x2014, "--"), (0x2015, "--"),
    (0x2018, "'"), (0x2019, "'"), (0x201A, "'"), (0x201B, "'"),
    (0x201C, '"'), (0x201D, '"'), (0x201E, '"'), (0x201F, '"'),
    (0x2026, "..."), (0x2122, "[TM]"),
]

# The EACC values of these three keys lie beyond the Basic Multilingual Plane.
PRIVATE_USE_FULL_VALUES = {0xEA00: 0x212C4, 0xEA02: 0x2251B, 0xEA03: 0x22C4D}

KIND1 = """
    AElig aelig alefsym alpha amp and ang asymp Beta beta brvbar bull cap cent Chi chi clubs
    cong copy crarr cup curren Dagger dagger dArr darr deg Delta delta diams divide empty
    Epsilon epsilon equiv Eta eta eth exist fnof forall Gamma gamma ge gt hArr harr hearts
    hellip iexcl image infin int Iota iota iquest isin Kappa kappa Lambda lambda lang lArr
    larr lceil le lfloor lowast loz lrm lt micro middot Mu mu nabla ne ni not notin nsub Nu
    nu OElig oelig oline Omega omega Omicron omicron oplus or ordf ordm Oslash oslash otimes
    para part permil perp Phi phi Pi pi piv plusmn pound prime prod prop Psi psi quot radic
    rang rArr rarr rceil real reg rfloor Rho rho rlm sdot sect Sigma sigma sigmaf sim spades
    sub sube sum sup sup1 sup2 sup3 supe szlig Tau tau there4 Theta theta thetasym THORN
    thorn trade uArr uarr upsih Upsilon upsilon Xi xi yen Zeta zeta zwj zwnj
""".split()

# mark word, mark, names
KIND2 = [
    ("acute", 0x0301, """
        Aacute aacute Cacute cacute Eacute eacute gacute Iacute iacute Lacute lacute Nacute
        nacute Oacute oacute Racute racute Sacute sacute Uacute uacute Yacute yacute Zacute
        zacute""".split()),
    ("breve", 0x0306, """
        Abreve abreve Gbreve gbreve Ubreve ubreve""".split()),
    ("circ", 0x0302, """
        Acirc acirc Ccirc ccirc Ecirc ecirc Gcirc gcirc Hcirc hcirc Icirc icirc Jcirc jcirc
        Ocirc ocirc Scirc scirc Ucirc ucirc Wcirc wcirc Ycirc ycirc""".split()),
    ("grave", 0x0300, """
        Agrave agrave Egrave egrave Igrave igrave Ograve ograve Ugrave ugrave""".split()),
    ("macr", 0x0304, """
        Amacr amacr Emacr emacr Imacr imacr Omacr omacr Umacr umacr""".split()),
    ("ogon", 0x0328, """
        Aogon aogon Eogon eogon Iogon iogon Uogon uogon""".split()),
    ("ring", 0x030A, """
        Aring aring Uring uring""".split()),
    ("tilde", 0x0303, """
        Atilde atilde Itilde itilde Ntilde ntilde Otilde otilde Utilde utilde""".split()),
    ("uml", 0x0308, """
        Auml auml Euml euml Iuml iuml Ouml ouml Uuml uuml Yuml yuml""".split()),
    ("caron", 0x030C, """
        Ccaron ccaron Dcaron dcaron Ecaron ecaron Lcaron lcaron Ncaron ncaron Rcaron rcaron
        Scaron scaron Tcaron tcaron Zcaron zcaron""".split()),
    ("cedil", 0x0327, """
        Ccedil ccedil Gcedil Kcedil kcedil Lcedil lcedil Ncedil ncedil Rcedil rcedil Scedil
        scedil Tcedil tcedil""".split()),
    ("dot", 0x0307, """
        Cdot cdot Edot edot Gdot gdot Idot Zdot zdot""".split()),
    ("dblac", 0x030B, """
        Odblac odblac Udblac udblac""".split()),
    ("midot", 0x00B7, """
        Lmidot lmidot""".split()),
]

# first key, count, values (code points, hexadecimal)
PRIVATE_USE = [
    (0xE8B1, 1, """
        318D""".split()),
    (0xE900, 38, """
        53F0 7CFB 4EC3 5C3D 5F53 7F57 6C47 5386 6B20 53EA 83B7 5DF4 7B7E 80E1 7CFB 810F 5DF4
        80E1 80E1 51B2 8F9F 53EA 53F0 53D1 677E 80E1 987B 6076 53F0 56E2 7EA4 575B 8298 8298
        5CC4 89D2 8F9F 961D""".split()),
    (0xE930, 77, """
        4E99 5349 5606 5662 56AE 58C7 5C64 5DBA 5EE3 6035 6046 60C5 61F2 62D0 62F4 6368 63DB
        6813 6C2F 6C89 6F22 6FEB 7235 749C 75CA 7672 78FA 7D0D 7DF4 7FCE 8392 85CD 8853 8AA4
        8ACB 8B01 8D08 8E8D 8F42 8FF0 9139 9234 96E3 975B 97FF 9818 985E 9D12 9F61 4EB6 55E2
        6798 6B4E 6CAD 6D34 6F62 701E 778B 79EB 7A19 7B04 7CE8 82AE 8343 8507 919B 9942 9957
        53BF 8FE9 50BB 5C06 690D 6D45 830E 82FA 55D4""".split()),
    (0xE97E, 23, """
        6168 6B8B 753B 7F6E 6B96 9BFD 53A9 542F 788C 865E 8A25 8801 97DE 9BD6 4EE4 4F36 5029
        50E7 5168 634C 537F 5668 56A5""".split()),
    (0xE996, 49, """
        5F25 5F84 618E 601C 61CA 6994 6ADB 6DB5 6EDE 6FB3 731C 7F3E 761F 76F4 775B 77D7 7985
        79F0 7C27 7F9A 66DC 8046 81ED 82D3 83C1 83BD 82A6 8708 873B 8910 8983 8DF5 9119 9686
        975C 9EB8 57F4 5BC3 5F4D 80AD 71E0 74F4 7B4C 5FAD 86C9 8872 8941 9306 7E8A""".split()),
    (0xE9D0, 9, """
        7953 7BEA 975A 868B 89F5 8019 9C51 7962 784E""".split()),
    (0xE9E0, 28, """
        5406 5C5B 4ECE 5306 5365 5C58 5B82 5C8D 63C5 63D1 64A7 6C31 7096 7B59 8201 4610 93BE
        9420 9B2E 9EFE 5211 6F97 5231 5E32 5259 9699 50B2 586D""".split()),
    (0xEA00, 5, """
        212C 3761 2251 22C4 349E""".split()),
]

KIND3 = [
    ("acute", "\u0301"), ("cedil", "\u0327"), ("macr", "\u0304"), ("uml", "\u0308"),
    ("ETH", "\u0110"), ("Dstrok", "\u0110"), ("dstrok", "\u0111"), ("Lstrok", "\u0141"),
    ("lstrok", "\u0142"), ("Hstrok", "\u0126"), ("hstrok", "\u0127"), ("Tstrok", "\u0166"),
    ("tstrok", "\u0167"), ("ENG", "\u014A"), ("eng", "\u014B"), ("imath", "\u0131"),
    ("inodot", "\u0131"), ("jmath", "\u0237"), ("imped", "\u01B5"), ("kgreen", ""),
    ("circledR", "\u00AE"), ("REG", "\u00AE"), ("PlusMinus", "\u00B1"), ("pm", "\u00B1"),
    ("div", "\u00F7"), ("apos", "'"), ("lsaquo", "'"), ("rsaquo", "'"),
    ("lsquo", '"'), ("rsquo", '"'), ("sbquo", '"'), ("ldquo", '"'), ("rdquo", '"'),
    ("bdquo", '"'), ("laquo", '"'), ("raquo", '"'), ("mdash", "--"), ("ndash", "-"),
    ("minus", "-"), ("nbsp", " "), ("ensp", " "), ("emsp", " "), ("thinsp", " "), ("shy", ""),
    ("frac12", "1/2"), ("frac14", "1/4"), ("frac34", "3/4"), ("frasl", "/"), ("times", "x"),
]


def letters():
    rows = {}
    for cp in list(range(0x00C0, 0x0250)) + list(range(0x1E00, 0x1F00)):
        d = unicodedata.decomposition(chr(cp))
        if not d or d.startswith("<") or cp in HORN:
            continue
        rows[cp] = [ord(c) for c in unicodedata.normalize("NFD", chr(cp))]
    if len(rows) != 493:
        raise DataError(f"{len(rows)} precomposed Latin letters, expected 493")
    with_0331 = sorted(cp for cp, r in rows.items() if 0x0331 in r)
    if with_0331 != LINE_BELOW:
        raise DataError("the letters with line below changed")
    for cp in LINE_BELOW:
        rows[cp] = [0x0332 if c == 0x0331 else c for c in rows[cp]]
    for cp in ABOVE_FIRST:
        r = rows[cp]
        if len(r) != 3 or unicodedata.combining(chr(r[1])) >= 230 or unicodedata.combining(chr(r[2])) != 230:
            raise DataError(f"U+{cp:04X} is not base, mark below, mark above")
        rows[cp] = [r[0], r[2], r[1]]
    for cp in HORN_WITH_MARK:
        r = rows[cp]
        horn = [h for h, pair in HORN.items() if list(pair) == r[:2]]
        if len(r) != 3 or len(horn) != 1:
            raise DataError(f"U+{cp:04X} is not a horn letter with a mark")
        rows[cp] = [horn[0], r[2]]
    for cp in (0x0419, 0x0439):
        rows[cp] = [ord(c) for c in unicodedata.normalize("NFD", chr(cp))]
    return rows


def private_use():
    rows = []
    for first, count, values in PRIVATE_USE:
        if len(values) != count:
            raise DataError(f"private-use run U+{first:04X}: {len(values)} values")
        for i, v in enumerate(values):
            key = first + i
            rows.append((key, PRIVATE_USE_FULL_VALUES.get(key, int(v, 16))))
    if len(rows) != 230 or len({k for k, _ in rows}) != 230:
        raise DataError("the private-use table is not 230 distinct keys")
    return sorted(rows)


def entities():
    html4 = html.entities.name2codepoint
    if len(html4) != 252:
        raise DataError("html.entities no longer holds the 252 HTML 4.01 names")
    rows = {}
    for name in KIND1:
        if name not in html4:
            raise DataError(f"{name} is not an HTML 4.01 name")
        rows[name] = (1, chr(html4[name]))
    for word, mark, names in KIND2:
        for name in names:
            base = name[: -len(word)]
            if len(base) != 1 or not base.isascii() or not base.isalpha():
                raise DataError(f"{name}: not a letter and {word}")
            text = base + chr(mark)
            if word != "midot":
                html5 = html.entities.html5.get(name + ";")
                if html5 is None or unicodedata.normalize("NFD", html5) != text:
                    raise DataError(f"{name}: not the decomposition of its HTML character")
            rows[name] = (2, text)
    for name, text in KIND3:
        rows[name] = (3, text)
    counts = [sum(1 for k, _ in rows.values() if k == kind) for kind in (1, 2, 3)]
    if counts != [162, 157, 49] or len(rows) != 368:
        raise DataError(f"entity names per kind {counts}, expected 162, 157, 49")
    return rows


def label(text):
    names = []
    for c in text:
        try:
            names.append(unicodedata.name(c))
        except ValueError:
            names.append(f"U+{ord(c):04X}")
    return ", ".join(names) if names else "nothing"


def write(letter_rows, pua_rows, entity_rows):
    out = [
        "// SubstitutionTables.inc: character substitution and entity reference tables.\n",
        f"// Generated by {GENERATOR} from the Unicode Character Database "
        f"{unicodedata.unidata_version}\n",
        "// (Python unicodedata) and the HTML entity names of Python's html.entities.\n",
        "// Do not edit by hand. Regenerate: python3 tools/gen_subst_tables.py --output-dir .\n",
        "// Included by chars/marc8/Substitution.cpp inside namespace quillmark::marc8.\n\n",
        f"// {len(letter_rows)} letters, {len(FIXED)} typographic characters, in code point order.\n",
        "inline constexpr SubstitutionRow kSubstitutionRows[] = {\n",
    ]
    rows = {cp: "".join(chr(c) for c in r) for cp, r in letter_rows.items()}
    for cp, text in FIXED:
        if cp in rows:
            raise DataError(f"U+{cp:04X} is both a letter and a fixed replacement")
        rows[cp] = text
    for cp, text in sorted(rows.items()):
        out.append(f'    {{0x{cp:04X}, "{octets(text)}"}},  // {unicodedata.name(chr(cp), "")}'
                   f" -> {label(text)}\n")
    out.append("};\n\n")
    out.append("// Private-use ideographs of older East Asian records and the characters that\n"
               "// replace them.\n")
    out.append("inline constexpr PrivateUseRow kPrivateUseRows[] = {\n")
    for key, value in pua_rows:
        out.append(f"    {{0x{key:04X}, 0x{value:04X}}},  // {chr(value)}\n")
    out.append("};\n")
    subst = "".join(out)
    out = [
        "// EntityTable.inc: the names of character entity references.\n",
        f"// Generated by {GENERATOR} from the HTML entity names of Python's html.entities\n",
        f"// and the Unicode Character Database {unicodedata.unidata_version} (Python unicodedata).\n",
        "// Do not edit by hand. Regenerate: python3 tools/gen_subst_tables.py --output-dir .\n",
        "// Included by chars/marc8/EntityReference.cpp inside namespace quillmark::marc8.\n\n",
    ]
    out.append("// Entity names in byte order of the name; kind 1 gives the HTML 4.01 character,\n"
               "// kind 2 a letter and its combining mark, kind 3 a plain substitute.\n")
    out.append("inline constexpr EntityRow kEntityRows[] = {\n")
    for name in sorted(entity_rows):
        kind, text = entity_rows[name]
        out.append(f'    {{"{name}", "{octets(text)}", {kind}}},  // {label(text)}\n')
    out.append("};\n\n")
    out.append("inline constexpr Html401Entity kHtml401Entities[] = {\n")
    for name, cp in sorted(html.entities.name2codepoint.items()):
        out.append(f'    {{"{name}", 0x{cp:04X}}},\n')
    out.append("};\n")
    return subst, "".join(out)


def produce():
    subst, entity = write(letters(), private_use(), entities())
    return {"chars/marc8/generated/SubstitutionTables.inc": subst,
            "chars/marc8/generated/EntityTable.inc": entity}


def main():
    return run_unicode_generator(__doc__, GENERATOR, UCD_VERSION, produce)


if __name__ == "__main__":
    sys.exit(main())
