#!/usr/bin/env python3
"""Make files of bibliographic records in other scripts, to time the program on them.

Writes COUNT MARC-8 bibliographic records (leader/09 blank) whose romanized fields
(100, 245, 264, 490, 700) are linked by $6 to 880 fields in Arabic, Hebrew, Cyrillic,
Greek or Chinese (EACC), in turn, with the 066 field naming the sets the record
escapes to, as LC and OCLC records from other systems come; and the same records in
UTF-8 (leader/09 "a", no 066), character for character.

  tools/make_script_records.py --count 1000 --marc8 scripts.mrc --utf8 scripts-utf8.mrc

The characters are drawn from a fixed random sequence, so that two builds timed on the
same count read the same records. They are drawn from the Library of Congress MARC-8
code tables (codetables.xml, read as gen_marc8_tables.py reads it): the letters of each script's basic set, now and then
a letter of the extended Cyrillic and Arabic sets (through G1), Hebrew points and
Arabic vowel signs (unless --no-points), and romanizations with ANSEL diacritics, the alif and ayn, and
the double-width ligature marks of ALA-LC Cyrillic romanization. In MARC-8 a
combining mark comes before the letter it sits on, in UTF-8 after it; EACC text
returns to ASCII for its spaces and punctuation. Exits 1 when the code tables are
absent.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET

from gen_marc8_tables import DEFAULT_INPUT, SETS, build_byte_tables, read_eacc, read_xml

ESC = b"\x1b"
SUBFIELD = b"\x1f"
FIELD_END = b"\x1e"
RECORD_END = b"\x1d"
TO_ASCII = ESC + b"(B"

# Per script: the G0 set (escape final, table), the G1 extension if any, the $6
# script identification code and orientation, the language code of the 008.
SCRIPTS = [
    ("arabic", b"(3", "Arabic", b")4", "ExtendedArabic", "(3/r", "ara"),
    ("hebrew", b"(2", "Hebrew", None, None, "(2/r", "heb"),
    ("cyrillic", b"(N", "Cyrillic", b")Q", "ExtendedCyrillic", "(N", "rus"),
    ("greek", b"(S", "Greek", None, None, "(S", "gre"),
    ("cjk", b"$1", None, None, None, "$1", "chi"),
]

# ANSEL diacritics of romanized text: MARC-8 byte, UCS.
DIACRITICS = [(0xE2, 0x0301), (0xE5, 0x0304), (0xF2, 0x0323), (0xE9, 0x030C), (0xE8, 0x0308),
              (0xE3, 0x0302), (0xF0, 0x0327), (0xE1, 0x0300), (0xE6, 0x0306)]
ALIF, AYN = (0xAE, 0x02BC), (0xB0, 0x02BB)
# ALA-LC ligature halves over two letters ("t͡s", "i͡a"): left byte, UCS; right byte, UCS.
LIGATURE = ((0xEB, 0xFE20), (0xEC, 0xFE21))
LIGATURE_PAIRS = ["ts", "ia", "iu"]

SYLLABLES = ["ka", "li", "mo", "ra", "sha", "ben", "dov", "el", "an", "ir", "zel", "tov",
             "vi", "ko", "na", "ul", "mar", "yah", "sef", "ha", "din", "pol", "gor", "stan"]
PLACES = ["Tel Aviv", "Yerushalayim", "Moskva", "Sankt-Peterburg", "Athena", "al-Qahirah",
          "Bayrut", "Beijing", "Shanghai", "Kyiv", "Thessalonike", "Dimashq"]
SUBJECTS = ["History", "Poetry", "Philosophy", "Law", "Music", "Religion", "Architecture"]


class Text:
    """Text in both forms at once: MARC-8 octets (with the escapes it needs) and UTF-8."""

    def __init__(self):
        self.marc8 = bytearray()
        self.utf8 = []
        self.g0 = b"(B"  # the G0 set the MARC-8 text is in
        self.g1 = b")!E"  # ANSEL, the default G1 set

    def ascii(self, s):
        self.to_g0(b"(B")
        self.marc8 += s.encode("ascii")
        self.utf8.append(s)

    def to_g0(self, final):
        if self.g0 != final:
            self.marc8 += ESC + final
            self.g0 = final

    def to_g1(self, final):
        if self.g1 != final:
            self.marc8 += ESC + final
            self.g1 = final

    def char(self, g0, byte, ucs, marks=()):
        """A character of set g0 (or of G1 when byte is above 0x7F) with its combining marks."""
        for mark_byte, _ in marks:
            self.marc8.append(mark_byte)
        self.marc8 += byte if isinstance(byte, bytes) else bytes([byte])
        self.utf8.append(chr(ucs) + "".join(chr(u) for _, u in marks))

    def end(self):
        """Back to ASCII and ANSEL before a subfield delimiter or the field terminator."""
        self.to_g0(b"(B")
        self.to_g1(b")!E")


def read_combining(path):
    """The bytes each set of the code tables marks as combining: {table name: {byte}}."""
    names = dict(SETS)
    combining = {}
    for cs in ET.parse(path).getroot().iter("characterSet"):
        name = names.get(cs.get("ISOcode"))
        combining[name] = {int(code.findtext("marc"), 16) for code in cs.iter("code")
                           if (code.findtext("isCombining") or "").strip() == "true"}
    return combining


class Maker:
    def __init__(self, tables, eacc, combining, points):
        self.rng = random.Random(1)
        self.points = points
        self.tables = tables
        letters = {}
        marks = {}
        for name, table in tables.items():
            rows = sorted(table.items())
            marks_of_set = combining.get(name, set())
            letters[name] = [(b, u) for b, (u, _) in rows
                             if b not in marks_of_set and unicodedata.category(chr(u)).startswith("L")]
            marks[name] = [(b, u) for b, (u, _) in rows if b in marks_of_set]
        self.letters = letters
        self.marks = marks
        self.eacc = [(c, u) for c, u, _ in eacc if unicodedata.category(chr(u)).startswith("L")]

    # Romanized (Latin) text ------------------------------------------------------------
    def roman_word(self, t, capital=False, script=None):
        r = self.rng
        for i in range(r.randint(1, 3)):
            syllable = r.choice(SYLLABLES)
            if capital and i == 0:
                syllable = syllable.capitalize()
            if script == "cyrillic" and r.random() < 0.15:
                left, right = r.choice(LIGATURE_PAIRS)
                t.ascii(syllable)
                t.char(b"(B", left.encode(), ord(left), [LIGATURE[0]])
                t.char(b"(B", right.encode(), ord(right), [LIGATURE[1]])
                continue
            if script in ("hebrew", "arabic") and r.random() < 0.12:
                mark = ALIF if r.random() < 0.5 else AYN
                t.char(b"(B", mark[0], mark[1])
            if r.random() < 0.3:
                k = r.randrange(len(syllable))
                t.ascii(syllable[:k])
                t.char(b"(B", syllable[k].encode(), ord(syllable[k]), [r.choice(DIACRITICS)])
                t.ascii(syllable[k + 1:])
            else:
                t.ascii(syllable)

    def roman_phrase(self, t, words, script):
        for i in range(words):
            if i:
                t.ascii(" ")
            self.roman_word(t, capital=(i == 0), script=script)

    # Text in the record's own script ---------------------------------------------------
    def script_word(self, t, script):
        r = self.rng
        name, g0, table, g1, g1_table = script[0], script[1], script[2], script[3], script[4]
        if name == "cjk":
            for _ in range(r.randint(2, 5)):
                code, ucs = r.choice(self.eacc)
                t.to_g0(g0)
                t.char(g0, code.to_bytes(3, "big"), ucs)
            return
        for _ in range(r.randint(2, 7)):
            if g1 and r.random() < 0.04:
                byte, ucs = r.choice(self.letters[g1_table])
                t.to_g1(g1)
                t.char(g0, byte, ucs)
                continue
            byte, ucs = r.choice(self.letters[table])
            marks = []
            if self.points and name in ("hebrew", "arabic") and self.marks[table] and r.random() < 0.08:
                marks = [r.choice(self.marks[table])]
            t.to_g0(g0)
            t.char(g0, byte, ucs, marks)

    def script_phrase(self, t, words, script):
        for i in range(words):
            if i:
                if script[0] == "cjk":
                    t.ascii(" ")
                else:
                    t.to_g0(script[1])
                    t.char(script[1], 0x20, 0x20)  # the blank of the set itself
            self.script_word(t, script)

    # Fields ----------------------------------------------------------------------------
    def subfields(self, parts):
        """Field data from [(code, Text or str)]: MARC-8 octets and UTF-8 octets."""
        m8, u8 = bytearray(), bytearray()
        for code, value in parts:
            if isinstance(value, str):
                m8 += SUBFIELD + code.encode() + value.encode("ascii")
                u8 += SUBFIELD + code.encode() + value.encode("ascii")
            else:
                value.end()
                m8 += SUBFIELD + code.encode() + value.marc8
                u8 += SUBFIELD + code.encode() + "".join(value.utf8).encode("utf-8")
        return bytes(m8), bytes(u8)

    def record(self, number):
        r = self.rng
        script = SCRIPTS[number % len(SCRIPTS)]
        name = script[0]
        year = str(r.randint(1890, 2024))
        fields = []  # (tag, indicators or None, marc8 data, utf8 data)

        def control(tag, value):
            fields.append((tag, None, value.encode("ascii"), value.encode("ascii")))

        def data(tag, ind, parts):
            m8, u8 = self.subfields(parts)
            fields.append((tag, ind, m8, u8))

        def roman(words):
            t = Text()
            self.roman_phrase(t, words, name)
            return t

        def native(words, tail=""):
            t = Text()
            self.script_phrase(t, words, script)
            if tail:
                t.ascii(tail)
            return t

        control("001", f"qmg{number + 1:09d}")
        control("003", "QmGen")
        control("005", "20240101120000.0")
        control("008", f"240101s{year}    xx            000 0 {script[6]} d")
        data("020", "  ", [("a", f"978{r.randrange(10 ** 9, 10 ** 10)}")])
        data("040", "  ", [("a", "DLC"), ("b", "eng"), ("c", "DLC"), ("e", "rda")])
        sets = [script[1].decode()] + ([script[3].decode()] if script[3] else [])
        data("066", "  ", [("c", s) for s in sets])

        linked = []  # (tag, indicators, romanized parts, native parts)
        born = r.randint(1850, 1990)
        linked.append(("100", "1 ",
                       [("a", roman(2)), ("d", f"{born}-"), ("e", "author.")],
                       [("a", native(2, ",")), ("d", f"{born}-"), ("e", "author.")]))
        title_words = r.randint(2, 6)
        linked.append(("245", "10",
                       [("a", roman(title_words)), ("b", roman(r.randint(1, 4))), ("c", roman(3))],
                       [("a", native(title_words, " :")), ("b", native(r.randint(1, 4), " /")),
                        ("c", native(3, "."))]))
        place = r.choice(PLACES)
        linked.append(("264", " 1",
                       [("a", place + " :"), ("b", roman(2)), ("c", year + ".")],
                       [("a", native(1, " :")), ("b", native(2, ",")), ("c", year + ".")]))
        if r.random() < 0.5:
            linked.append(("490", "0 ",
                           [("a", roman(3)), ("v", str(r.randint(1, 40)))],
                           [("a", native(3, " ;")), ("v", str(r.randint(1, 40)))]))
        for _ in range(r.randint(0, 2)):
            linked.append(("700", "1 ",
                           [("a", roman(2)), ("e", "editor.")],
                           [("a", native(2, ",")), ("e", "editor.")]))

        occurrence = 0
        for tag, ind, romanized, _ in linked:
            occurrence += 1
            if tag == "264":
                data("300", "  ", [("a", f"{r.randint(40, 900)} pages ;"), ("c", f"{r.randint(18, 31)} cm")])
                data("336", "  ", [("a", "text"), ("b", "txt"), ("2", "rdacontent")])
            data(tag, ind, [("6", f"880-{occurrence:02d}")] + romanized)
        data("650", " 0", [("a", r.choice(SUBJECTS)), ("z", r.choice(PLACES) + ".")])
        occurrence = 0
        for tag, ind, _, own in linked:
            occurrence += 1
            data("880", ind, [("6", f"{tag}-{occurrence:02d}/{script[5]}")] + own)
        order = {"880": 1000}
        fields.sort(key=lambda f: order.get(f[0], int(f[0])))
        return assemble(fields, 2), assemble(fields, 3)


def assemble(fields, form):
    """An ISO 2709 record of fields; form 2 is the MARC-8 octets, 3 the UTF-8 octets.

    A UTF-8 record has no 066: the sets it names are those of MARC-8.
    """
    directory, body = bytearray(), bytearray()
    for field in fields:
        if form == 3 and field[0] == "066":
            continue
        tag, ind, value = field[0], field[1], field[form]
        octets = (value if ind is None else ind.encode("ascii") + value) + FIELD_END
        directory += f"{tag}{len(octets):04d}{len(body):05d}".encode("ascii")
        body += octets
    base = 24 + len(directory) + 1
    length = base + len(body) + 1
    charset = " " if form == 2 else "a"
    leader = f"{length:05d}nam {charset}22{base:05d} i 4500".encode("ascii")
    return leader + bytes(directory) + FIELD_END + bytes(body) + RECORD_END


def fields_of(data):
    """The fields of each record of an ISO 2709 file, as lists of octet strings."""
    records = []
    for record in data.split(RECORD_END)[:-1]:
        base = int(record[12:17])
        directory = record[24:base - 1]
        fields = []
        for at in range(0, len(directory), 12):
            length, start = int(directory[at + 3:at + 7]), int(directory[at + 7:at + 12])
            fields.append(directory[at:at + 3] + record[base + start:base + start + length])
        records.append((record[5:12] + record[17:24], fields))
    return records


def differences_from_yaz(marc8_path, utf8_path):
    """Records whose UTF-8 form differs from yaz-marcdump's reading of the MARC-8 form.

    Two known differences are left out: yaz-marcdump keeps the 066, and it reads the
    ALA-LC ligature, MARC-8 EB and EC, as one U+0361 after the first letter, where the
    UTF-8 form has the half marks U+FE20 and U+FE21 (the code tables' own values).
    """
    yaz = subprocess.run(["yaz-marcdump", "-f", "MARC-8", "-t", "UTF-8", "-o", "marc", "-l", "9=97",
                          marc8_path], check=True, capture_output=True).stdout
    with open(utf8_path, "rb") as f:
        ours = f.read()
    ligature = re.compile("\ufe20(.)\ufe21".encode("utf-8"), re.DOTALL)
    theirs = [(leader, [f for f in fields if not f.startswith(b"066")]) for leader, fields in fields_of(yaz)]
    mine = fields_of(ours)
    differing = [i + 1 for i, (a, b) in enumerate(zip(theirs, mine))
                 if a != (b[0], [ligature.sub("\u0361".encode("utf-8") + b"\\1", f) for f in b[1]])]
    return differing, len(theirs), len(mine)


def differences_from_ours(bench, marc8_path, utf8_path):
    """Records whose UTF-8 form differs from the program's reading of the MARC-8 form.

    The program decomposes what it loads (a Cyrillic short i is an i and a breve), so
    each field is compared in Unicode's canonical decomposition.
    """
    written = utf8_path + ".read"
    subprocess.run([bench, marc8_path, "--marc8-to-utf8", "--out", written], check=True, capture_output=True)
    try:
        with open(written, "rb") as f:
            read = f.read()
    finally:
        os.remove(written)
    with open(utf8_path, "rb") as f:
        made = f.read()

    def decomposed(records):
        return [(leader, [unicodedata.normalize("NFD", f.decode("utf-8")) for f in fields])
                for leader, fields in records]
    theirs, mine = decomposed(fields_of(read)), decomposed(fields_of(made))
    differing = [i + 1 for i, (a, b) in enumerate(zip(theirs, mine)) if a != b]
    return differing, len(theirs), len(mine)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--marc8", required=True)
    parser.add_argument("--utf8", required=True)
    parser.add_argument("--input", default=DEFAULT_INPUT)
    parser.add_argument("--no-points", dest="points", action="store_false",
                        help="leave out the Hebrew points and Arabic vowel signs, which are put in "
                             "now and then by default")
    parser.add_argument("--check-with-yaz", action="store_true",
                        help="compare the UTF-8 form with yaz-marcdump's reading of the MARC-8 form")
    parser.add_argument("--check-with", metavar="QUILLMARK_BENCH",
                        help="compare the UTF-8 form with this program's reading of the MARC-8 form")
    args = parser.parse_args()
    if not os.path.exists(args.input):
        print(f"{args.input}: not found; no records made", file=sys.stderr)
        return 1
    xml = read_xml(args.input)
    maker = Maker(build_byte_tables(xml), read_eacc(xml), read_combining(args.input), args.points)
    for path in (args.marc8, args.utf8):
        os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(args.marc8, "wb") as m8, open(args.utf8, "wb") as u8:
        for number in range(args.count):
            marc8, utf8 = maker.record(number)
            m8.write(marc8)
            u8.write(utf8)
    if args.check_with_yaz:
        differing, theirs, mine = differences_from_yaz(args.marc8, args.utf8)
        if differing or theirs != mine:
            print(f"yaz-marcdump reads {theirs} records, the UTF-8 form holds {mine}; "
                  f"{len(differing)} differ, the first {differing[:10]}", file=sys.stderr)
            return 1
    if args.check_with:
        differing, theirs, mine = differences_from_ours(args.check_with, args.marc8, args.utf8)
        if differing or theirs != mine:
            print(f"{args.check_with} reads {theirs} records, the UTF-8 form holds {mine}; "
                  f"{len(differing)} differ, the first {differing[:10]}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
