#!/usr/bin/env python3
"""The MARC-8 reading and writing of the record object against yaz-marcdump, field by field.

  yaz_differential_test.py BENCH SOURCE_DIR

Inputs: the real records of tests/data/real, the MARC-8/UTF-8 line pairs of
tests/data/marc8-utf8-pairs (each line put in a 500 and in an 880 of a record of its
own), the generated records with Hebrew points and Arabic vowels of
tests/data/scripts, and a few MARC-8 fields made here (CRAFTED).  Both directions:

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
    for number, ((_, tf), (_, of), (_, mf)) in enumerate(zip(theirs, ours, marc8_records), start=1):
        tf = [(t, d) for t, d in tf if t != "066"]
        of = [(t, d) for t, d in of if t != "066"]
        mf = [(t, d) for t, d in mf if t != "066"]
        if [t for t, _ in tf] != [t for t, _ in of]:
            failures.append(f"{name} record {number}: tags differ: {[t for t, _ in tf]} / {[t for t, _ in of]}")
            continue
        for (tag, td), (_, od), (_, md) in zip(tf, of, mf):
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
    tally = {"fields": 0, **{k: 0 for k in YAZ_WRONG}}
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        m8, u8 = pair_records(source)
        for name, data in (("pairs-marc8.mrc", m8), ("pairs-utf8.mrc", u8), ("crafted.mrc", crafted_records())):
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
                    failures += compare(name + " (MARC-8 read)", records_of(marc8_only), theirs, f.read(), tally)
            # UTF-8 to MARC-8: what we write in MARC-8, read by yaz, against our load in UTF-8.
            loaded = os.path.join(tmp, name + ".loaded-u8")
            written = os.path.join(tmp, name + ".written-m8")
            run([bench, path, "--marc8-to-utf8", "--out", loaded])
            run([bench, path, "--utf8-to-marc8", "--out", written])
            with open(written, "rb") as f:
                written_data = f.read()
            theirs = run(["yaz-marcdump", "-f", "MARC-8", "-t", "UTF-8", "-o", "marc", written]).stdout
            with open(loaded, "rb") as f:
                failures += compare(name + " (written in MARC-8)", records_of(written_data), theirs, f.read(), tally)
    for failure in failures:
        print(failure)
    print(f"{tally['fields']} fields compared; yaz-marcdump known wrong: " +
          ", ".join(f"{k} {tally[k]} ({YAZ_WRONG[k]})" for k in YAZ_WRONG))
    print(f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
