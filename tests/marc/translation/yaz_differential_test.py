#!/usr/bin/env python3
"""The MARC-8 reading and writing of the record object against yaz-marcdump, field by field.

  yaz_differential_test.py BENCH SOURCE_DIR

Inputs: the real records of tests/data/real, the MARC-8/UTF-8 line pairs of
tests/data/marc8-utf8-pairs (each line put in a 500 and in an 880 of a record of its
own), the generated records with Hebrew points and Arabic vowels of
tests/data/scripts, and a few MARC-8 fields made here (CRAFTED) and titles with a
nonfiling count (TITLES).  Both directions:

  MARC-8 to UTF-8  yaz-marcdump's reading of each MARC-8 record against ours
                   (BENCH --marc8-to-utf8);
  UTF-8 to MARC-8  yaz-marcdump's reading of what we write in MARC-8
                   (BENCH --utf8-to-marc8) against the record as we load it in UTF-8.

Fields are compared in Unicode's composed form (NFC), without the blanks at the start
and end of a subfield (which our load removes in every set), with the ligature and
double tilde as one double-width mark (yaz joins the halves, the record keeps them),
with our numeric character references read as the characters they name (MARC-8 lacks
them; we keep them as references, yaz shows the text), and without 066 (our reading
drops it).  Every other difference fails, except the places listed in YAZ_WRONG,
where yaz-marcdump reads against the LC code tables; each is told apart precisely.

The nonfiling part of each title (the octets its indicator counts in MARC-8, the
characters in UTF-8) is compared too: yaz-marcdump's reading of the MARC-8 octets
counted, without the combining marks at their end (they belong to the letter after
them), is the text our UTF-8 count covers.
Fails, naming it, when yaz-marcdump, the program or a data file is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

# Where yaz-marcdump is wrong by the LC code tables, and how each is recognised.
YAZ_WRONG = {
    "subfield-ends-in-mark":
        "yaz drops the whole text of a subfield whose last MARC-8 character is a combining "
        "mark with no letter after it (LC: the mark stays, with nothing to sit on)",
    "unmapped-code-blank":
        "yaz reads a code that no set of the LC tables holds (EACC 21203D, for one) as a "
        "blank; we mark it [MARC+hh...] so that the run sends the record to its error files",
    "joiner-dropped":
        "yaz drops 0x8D (zero width joiner) and 0x8E (zero width non-joiner) read with the "
        "Extended Arabic set in G1 (LC: U+200D and U+200C, in ANSEL and in Extended Arabic)",
}

SUBFIELD, FIELD_END, RECORD_END = b"\x1f", b"\x1e", b"\x1d"
REFERENCE = re.compile(r"&#x([0-9a-fA-F]{1,6});")
# Left out of both sides: the right halves of the ligature and double tilde (yaz
# joins the halves into one double-width mark), and the left-to-right and
# right-to-left marks, which the MARC-8 writing drops (MARC-8 has no such character).
DROPPED = re.compile("[\ufe21\ufe23\u200e\u200f]")
UNMAPPED = re.compile(r"\[MARC\+[0-9A-F]+\]")
JOINERS = re.compile("[\u200c\u200d]")


def records_of(data):
    """(leader, [(tag, data octets)]) of each record of an ISO 2709 file."""
    out = []
    at = 0
    while at + 24 <= len(data):
        length = int(data[at:at + 5])
        record = data[at:at + length]
        at += length
        base = int(record[12:17])
        directory = record[24:base - 1]
        fields = []
        for d in range(0, len(directory) - 11, 12):
            tag = directory[d:d + 3].decode("ascii")
            size, start = int(directory[d + 3:d + 7]), int(directory[d + 7:d + 12])
            fields.append((tag, record[base + start:base + start + size].rstrip(FIELD_END)))
        out.append((record[:24], fields))
    return out


def record_of(fields, leader09):
    """An ISO 2709 record of [(tag, data octets)]."""
    directory, data = b"", b""
    for tag, body in fields:
        body += FIELD_END
        directory += tag.encode() + b"%04d%05d" % (len(body), len(data))
        data += body
    base = 24 + len(directory) + 1
    leader = b"%05dnam %s22%05d i 4500" % (base + len(data) + 1, leader09, base)
    return leader + directory + FIELD_END + data + RECORD_END


def canonical(tag, data):
    """A field as the two readers are compared."""
    text = data.decode("utf-8", "replace")
    text = REFERENCE.sub(lambda m: chr(int(m.group(1), 16)), text)
    text = text.replace("\ufe20", "\u0361").replace("\ufe22", "\u0360")
    text = DROPPED.sub("", text)
    text = unicodedata.normalize("NFC", text)
    if tag < "010":
        return text
    head, *subfields = text.split("\x1f")
    subfields = [s[:1] + s[1:].strip(" ") for s in subfields]
    # The script identification the MARC-8 writing puts in $6 ("/(3/r").
    subfields = [s.split("/")[0] if s.startswith("6") else s for s in subfields]
    # The order of subfields is the load's order rules' business, not the reading's.
    return "\x1f".join([head] + sorted(subfields))


def nonfiling_indicator(leader, tag):
    """1 or 2: the indicator that counts the tag's nonfiling characters; 0 for none."""
    if leader[6:7] == b"z":
        return 2 if tag in ("130", "430", "530") else 0
    if leader[6:7] in (b"u", b"v", b"x", b"y"):
        return 0
    if tag in ("130", "630", "730"):
        return 1
    return 2 if tag in ("222", "240", "242", "243", "245", "440", "830") else 0


def nonfiling_count(leader, tag, data):
    at = nonfiling_indicator(leader, tag)
    digit = data[at - 1:at] if at else b""
    return int(digit) if digit.isdigit() else 0


MARC8_REFERENCE = re.compile(rb"&#x[0-9a-fA-F]{1,6};|&#[0-9]{1,7};")
MARC8_ESCAPE = re.compile(rb"\x1b(?:[spbg]|[()]!.|\$[,)\-].|.{1,2})", re.S)


def marc8_nonfiling_octets(body, count):
    """The octets of MARC-8 text a nonfiling count keeps: a reference or an escape
    sequence the count cuts, and the combining marks at the end, leave it."""
    end = at = 0
    while at < count and at < len(body):
        unit = MARC8_REFERENCE.match(body, at) or MARC8_ESCAPE.match(body, at)
        size = unit.end() - at if unit else 1
        if at + size > count:
            break
        at += size
        end = at
    while end > 0 and body[end - 1] >= 0xE0:
        end -= 1
    return body[:end]


def utf8_nonfiling_text(body, count):
    return body.decode("utf-8", "replace")[:count]


def nonfiling_parts(marc8_records, utf8_records):
    """(where, MARC-8 octets counted, UTF-8 text counted) of every title with a count."""
    parts = []
    for number, ((leader, mf), (_, uf)) in enumerate(zip(marc8_records, utf8_records), start=1):
        mf = [(t, d) for t, d in mf if t != "066"]
        uf = [(t, d) for t, d in uf if t != "066"]
        for (tag, md), (utag, ud) in zip(mf, uf):
            m, u = nonfiling_count(leader, tag, md), nonfiling_count(leader, utag, ud)
            if tag == utag and (m or u):
                parts.append((f"record {number} field {tag} [{md[:2].decode('latin-1')}]/[{ud[:2].decode()}]",
                              marc8_nonfiling_octets(md[4:], m), utf8_nonfiling_text(ud[4:], u)))
    return parts


def compare_nonfiling(name, parts, tmp):
    """yaz-marcdump's reading of each MARC-8 nonfiling part against our UTF-8 one."""
    if not parts:
        return []
    path = os.path.join(tmp, name.replace(" ", "_").replace("/", "_") + ".nonfiling")
    with open(path, "wb") as f:
        for n, (_, octets, _) in enumerate(parts, start=1):
            # Closed by a bar in ASCII, so that yaz keeps the part's last blank and mark.
            f.write(record_of([("001", b"part%d" % n), ("500", b"  \x1fa" + octets + b"\x1b(B|")], b" "))
    read = records_of(run(["yaz-marcdump", "-f", "MARC-8", "-t", "UTF-8", "-o", "marc", path]).stdout)
    failures = []
    for (where, octets, ours), (_, fields) in zip(parts, read):
        theirs = fields[1][1][4:].decode("utf-8", "replace")[:-1]
        theirs = unicodedata.normalize("NFC", REFERENCE.sub(lambda m: chr(int(m.group(1), 16)), theirs))
        if theirs != unicodedata.normalize("NFC", ours):
            failures.append(f"{name} {where}: nonfiling part\n    yaz:  {ascii(theirs)}\n    ours: {ascii(ours)}")
    if len(read) != len(parts):
        failures.append(f"{name}: yaz read {len(read)} nonfiling parts of {len(parts)}")
    return failures


def subfields_of(text):
    return text.split("\x1f")


def differs_only_where_yaz_is_wrong(theirs, ours, marc8_field):
    """The entry of YAZ_WRONG that explains the difference, or None."""
    if "\x1b)4" in marc8_field and JOINERS.sub("", ours) == theirs:
        return "joiner-dropped"
    if UNMAPPED.search(ours) and UNMAPPED.sub(" ", ours) == theirs:
        return "unmapped-code-blank"
    a, b = subfields_of(theirs), subfields_of(ours)

    def ends_in_mark(sub):
        return len(sub) > 1 and unicodedata.combining(unicodedata.normalize("NFD", sub)[-1]) != 0

    # The subfields yaz emptied end, in ours, in a mark with no letter after it.
    emptied = [x for x in a if x[1:] == ""]
    if emptied and len(a) == len(b) and \
            [x for x in a if x[1:] != ""] == [y for y in b if not ends_in_mark(y)]:
        return "subfield-ends-in-mark"
    return None


def run(command, **kw):
    return subprocess.run(command, check=True, capture_output=True, **kw)


def compare(name, marc8_records, theirs_file, ours_file, tally):
    """Field by field: yaz's UTF-8 against ours; marc8_records gives the MARC-8 each
    yaz reading came from (to tell the known places apart)."""
    theirs, ours = records_of(theirs_file), records_of(ours_file)
    failures = []
    if len(theirs) != len(ours):
        failures.append(f"{name}: yaz reads {len(theirs)} records, ours {len(ours)}")
    for number, ((leader, tf), (_, of), (_, mf)) in enumerate(zip(theirs, ours, marc8_records), start=1):
        tf = [(t, d) for t, d in tf if t != "066"]
        of = [(t, d) for t, d in of if t != "066"]
        mf = [(t, d) for t, d in mf if t != "066"]
        if [t for t, _ in tf] != [t for t, _ in of]:
            failures.append(f"{name} record {number}: tags differ: {[t for t, _ in tf]} / {[t for t, _ in of]}")
            continue
        for (tag, td), (_, od), (_, md) in zip(tf, of, mf):
            # A nonfiling count is octets in MARC-8 and characters in UTF-8, which
            # yaz does not recount: the parts it counts are compared on their own.
            at = nonfiling_indicator(leader, tag)
            if at:
                td, od = td[:at - 1] + b"#" + td[at:], od[:at - 1] + b"#" + od[at:]
            a, b = canonical(tag, td), canonical(tag, od)
            tally["fields"] += 1
            if a == b:
                continue
            why = differs_only_where_yaz_is_wrong(a, b, md.decode("latin-1"))
            if why:
                tally[why] += 1
                continue
            failures.append(f"{name} record {number} field {tag}:\n    yaz:  {ascii(a)}\n    ours: {ascii(b)}")
    return failures


def pair_records(source):
    """The line pairs, each line in a 500 and in an 880: MARC-8 records and UTF-8 records."""
    folder = os.path.join(source, "tests", "data", "marc8-utf8-pairs")
    with open(os.path.join(folder, "test_marc8.txt"), "rb") as f:
        marc8 = f.read().split(b"\n")
    with open(os.path.join(folder, "test_utf8.txt"), "rb") as f:
        utf8 = f.read().split(b"\n")
    m8, u8 = b"", b""
    for n, (m, u) in enumerate(zip(marc8, utf8), start=1):
        if not m.strip():
            continue
        for text, leader09, out in ((m, b" ", "m"), (u, b"a", "u")):
            record = record_of([("001", b"pair%d" % n), ("500", b"  \x1fa" + text),
                                ("880", b"  \x1f6500-01\x1fa" + text)], leader09)
            if out == "m":
                m8 += record
            else:
                u8 += record
    return m8, u8


# MARC-8 fields made for the places where a mark's letter, or the set in G1, is in
# question, each in a 500 and an 880.
CRAFTED = [
    b"\x1b(2\x47\x60\x1b(B",                       # sheva before alef
    b"\x1b(2\x41\x4d\x79\x6c\x45\x65\x6d\x1b(B",  # shalom, pointed
    b"\x1b(3\x71\x61\x1b(B",                       # shadda before feh
    b"\x1b(S\x22\x41\x26\x61\x26\x24\x61\x1b(B",   # Greek tonos, dasia, perispomeni
    b"\x1b(N\xe2\x41\x1b(B",                       # ANSEL acute in G1 after a Cyrillic G0
    b"\x1b)!E\xe2a",                                # ANSEL designated to G1
    b"\x1b(3\x41\x8d\x42\x8e\x43\x1b(B",           # joiners with ANSEL in G1
    b"\x1b(3\x1b)4\x41\x8d\xa1\x1b(B",             # a joiner with Extended Arabic in G1
    b"Ng\xbd\xe1\xbci",                            # Vietnamese, a tone mark on o with horn
    b"Stra\xc7e",                                   # sharp s
    b"abc\xe2\x1fbdef",                             # a subfield ending in a mark
]


# Titles whose nonfiling count covers a mark, a character reference or a character
# MARC-8 lacks: UTF-8 records (written in MARC-8 by us) and MARC-8 records.
TITLES_UTF8 = [
    (b"2", "\u0259 Test"),             # a character MARC-8 lacks: a reference of 8 octets
    (b"4", "The \u0259 test"),         # ... after the part
    (b"3", "e\u0301 Test"),            # a mark inside the part
    (b"2", "\u00df Test"),             # eszett, one octet in MARC-8
    (b"5", "L'\u01e3 \u0259 x"),      # a letter with a mark, then the part ends
]
TITLES_MARC8 = [
    (b"9", b"&#x00df; Test"),          # a reference inside the part
    (b"4", b"The &#x0259;"),           # ... after it
    (b"3", b"L'\xe2ecole"),             # a mark at the part's end
    (b"4", b"\xe2A la x"),              # a mark inside the part
]


def title_records():
    """The titles as UTF-8 records and as MARC-8 records."""
    utf8 = b"".join(record_of([("001", b"title%d" % n), ("245", b"1" + count + b"\x1fa" + text.encode())], b"a")
                    for n, (count, text) in enumerate(TITLES_UTF8, start=1))
    marc8 = b"".join(record_of([("001", b"title%d" % n), ("245", b"1" + count + b"\x1fa" + text)], b" ")
                     for n, (count, text) in enumerate(TITLES_MARC8, start=1))
    return utf8, marc8


def crafted_records():
    return b"".join(record_of([("001", b"crafted%d" % n), ("500", b"  \x1fa" + text),
                               ("880", b"  \x1f6500-01\x1fa" + text)], b" ")
                    for n, text in enumerate(CRAFTED, start=1))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    bench, source = sys.argv[1], sys.argv[2]
    if shutil.which("yaz-marcdump") is None:
        print("yaz-marcdump is missing (Debian package yaz)")
        return 1
    if not os.access(bench, os.X_OK):
        print(f"{bench}: the program is missing")
        return 1
    inputs = [os.path.join(source, "tests", "data", "real", n) for n in
              ("jazz_1k.mrc", "lc_authorities_546.mrc", "rda_sample_536.mrc", "rda_examples_10.mrc")]
    inputs += [os.path.join(source, "tests", "data", "scripts", n) for n in
               ("scripts-40.mrc", "scripts-40-utf8.mrc")]
    for path in inputs:
        if not os.path.exists(path):
            print(f"{path}: missing")
            return 1
    tally = {"fields": 0, "nonfiling": 0, **{k: 0 for k in YAZ_WRONG}}
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        m8, u8 = pair_records(source)
        titles_utf8, titles_marc8 = title_records()
        for name, data in (("pairs-marc8.mrc", m8), ("pairs-utf8.mrc", u8), ("crafted.mrc", crafted_records()),
                           ("titles-utf8.mrc", titles_utf8), ("titles-marc8.mrc", titles_marc8)):
            path = os.path.join(tmp, name)
            with open(path, "wb") as f:
                f.write(data)
            inputs.append(path)
        for path in inputs:
            name = os.path.basename(path)
            with open(path, "rb") as f:
                given = f.read()
            # MARC-8 to UTF-8: the MARC-8 records of the file as yaz and we read them.
            marc8_only = b"".join(record_of(fields, b" ") for leader, fields in records_of(given)
                                  if leader[9:10] != b"a")
            if marc8_only:
                m8_path = os.path.join(tmp, name + ".m8")
                with open(m8_path, "wb") as f:
                    f.write(marc8_only)
                ours = os.path.join(tmp, name + ".ours-u8")
                run([bench, m8_path, "--marc8-to-utf8", "--out", ours])
                theirs = run(["yaz-marcdump", "-f", "MARC-8", "-t", "UTF-8", "-o", "marc", m8_path]).stdout
                with open(ours, "rb") as f:
                    ours_data = f.read()
                failures += compare(name + " (MARC-8 read)", records_of(marc8_only), theirs, ours_data, tally)
                parts = nonfiling_parts(records_of(marc8_only), records_of(ours_data))
                tally["nonfiling"] += len(parts)
                failures += compare_nonfiling(name + " (MARC-8 read)", parts, tmp)
            # UTF-8 to MARC-8: what we write in MARC-8, read by yaz, against our load in UTF-8.
            loaded = os.path.join(tmp, name + ".loaded-u8")
            written = os.path.join(tmp, name + ".written-m8")
            run([bench, path, "--marc8-to-utf8", "--out", loaded])
            run([bench, path, "--utf8-to-marc8", "--out", written])
            with open(written, "rb") as f:
                written_data = f.read()
            theirs = run(["yaz-marcdump", "-f", "MARC-8", "-t", "UTF-8", "-o", "marc", written]).stdout
            with open(loaded, "rb") as f:
                loaded_data = f.read()
            failures += compare(name + " (written in MARC-8)", records_of(written_data), theirs, loaded_data, tally)
            parts = nonfiling_parts(records_of(written_data), records_of(loaded_data))
            tally["nonfiling"] += len(parts)
            failures += compare_nonfiling(name + " (written in MARC-8)", parts, tmp)
    for failure in failures:
        print(failure)
    print(f"{tally['fields']} fields and {tally['nonfiling']} nonfiling parts compared; yaz-marcdump known wrong: " +
          ", ".join(f"{k} {tally[k]} ({YAZ_WRONG[k]})" for k in YAZ_WRONG))
    print(f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
