#!/usr/bin/env python3
"""Writes the small ISO 2709 fixture records of tests/data (see README.md there).

    python3 tests/data/make_fixtures.py [--output-dir DIR]

The records are made up for the tests; each file shows one kind of record."""
import argparse
import os

SF, FT, RT = "\x1f", "\x1e", "\x1d"


def record(leader, fields):
    """fields: (tag, text) with "$" standing for the subfield delimiter and "$$"
    for a dollar sign."""
    directory, data = "", b""
    for tag, text in fields:
        body = text.replace("$$", "\0").replace("$", SF).replace("\0", "$").encode("utf-8")
        body += FT.encode()
        directory += "%s%04d%05d" % (tag, len(body), len(data))
        data += body
    base = 24 + len(directory) + 1
    length = base + len(data) + 1
    lead = "%05d%s%05d%s" % (length, leader[5:12], base, leader[17:])
    return lead.encode() + directory.encode() + FT.encode() + data + RT.encode()


def marc8_record(leader, fields):
    """As record(), for texts already in MARC-8 octets (latin-1 code points)."""
    directory, data = "", b""
    for tag, text in fields:
        body = text.replace("$", SF).encode("latin-1") + FT.encode()
        directory += "%s%04d%05d" % (tag, len(body), len(data))
        data += body
    base = 24 + len(directory) + 1
    length = base + len(data) + 1
    lead = "%05d%s%05d%s" % (length, leader[5:12], base, leader[17:])
    return lead.encode() + directory.encode() + FT.encode() + data + RT.encode()


BIB = [
    record("00000nam a2200000 a 4500", [
        ("001", "ocm00000001"),
        ("005", "20200101120000.0"),
        ("007", "cr |||||||||||"),
        ("008", "200101s2020    fr a          000 0 fre d"),
        ("020", "  $a9782070000001 :$c20 EUR"),
        ("040", "  $aDLC$beng$cDLC$erda"),
        ("100", "1 $aDupré, Éloïse,$eauthor."),
        ("245", "10$aÉtudes sur l'été :$bun essai /$cÉloïse Dupré."),
        ("264", " 1$aParis :$bGallimard,$c2020."),
        ("300", "  $a212 pages ;$c22 cm"),
        ("502", "  $aThesis (Ph. D.)--Université de Paris, 2019."),
        ("650", " 0$aSummer$zFrance$vHistory."),
        ("650", " 7$aÉté.$2ram"),
        ("700", "1 $aMartin, Paul,$d1950-$eeditor."),
    ]),
    record("00000nam a2200000 a 4500", [
        ("001", "ocm00000002"),
        ("008", "200101s2020    ja a          000 0 jpn d"),
        ("100", "1 $6880-01$aTanaka, Hiroshi."),
        ("245", "10$6880-02$aNihon no rekishi /$cTanaka Hiroshi."),
        ("500", "  $aA note with a dollar sign: US$$5 and a half."),
        ("880", "1 $6100-01/$$1$a田中博."),
        ("880", "10$6245-02/$$1$a日本の歴史 /$c田中博."),
    ]),
]

AUTH = [
    record("00000nz  a2200000n  4500", [
        ("001", "n  79021234"),
        ("005", "20200101120000.0"),
        ("008", "790101n| azannaabn          |a aaa      "),
        ("010", "  $an  79021234 "),
        ("040", "  $aDLC$beng$cDLC"),
        ("100", "1 $aTwain, Mark,$d1835-1910"),
        ("400", "1 $aClemens, Samuel Langhorne,$d1835-1910"),
        ("670", "  $aHis Huckleberry Finn, 1884."),
    ]),
    record("00000nz  a2200000n  4500", [
        ("001", "sh 85021262"),
        ("008", "850101i| anannbabn          |a ana      "),
        ("010", "  $ash 85021262 "),
        ("150", "  $aCats"),
        ("450", "  $aFelis catus"),
        ("550", "  $wg$aFelidae"),
    ]),
]

# MARC-8: E2 is the combining acute that precedes its letter.
MARC8 = [
    marc8_record("00000nam  2200000 a 4500", [
        ("001", "ocm00000003"),
        ("008", "200101s2020    xxu           000 0 eng d"),
        ("245", "10$aCaf\xe2e music /$cJos\xe2e Perez."),
        ("500", "  $aPlain ASCII note."),
    ]),
]

FILES = {"bib_utf8.mrc": BIB, "auth_utf8.mrc": AUTH, "bib_marc8.mrc": MARC8}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output-dir", default=os.path.dirname(os.path.abspath(__file__)))
    args = parser.parse_args()
    for name, records in FILES.items():
        with open(os.path.join(args.output_dir, name), "wb") as f:
            f.write(b"".join(records))


if __name__ == "__main__":
    main()
