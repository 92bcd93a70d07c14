#!/usr/bin/env python3
"""Writes small MARC-8 records, one or more fields per MARC-8 character set, for
the comparison of the project's MARC-8 to UTF-8 record translation with yaz.

    make_marc8_sets_fixture.py OUT.mrc
"""
import sys

ESC = b"\x1b"
SF = b"\x1f"
FT = b"\x1e"
RT = b"\x1d"


def record(fields):
    """fields: list of (tag, bytes of indicators + data, or data of a control field)."""
    directory = b""
    data = b""
    for tag, body in fields:
        body = body + FT
        directory += tag.encode() + b"%04d%05d" % (len(body), len(data))
        data += body
    directory += FT
    base = 24 + len(directory)
    length = base + len(data) + 1
    leader = b"%05dnam  22%05d   4500" % (length, base)
    return leader + directory + data + RT


def sub(code, text):
    return SF + code.encode() + text


RECORDS = [
    # Latin: ANSEL letters and specials, combining marks of one and of two classes.
    [("001", b"marc8-latin"),
     ("008", b"200101s2020    xx            000 0 eng d"),
     ("100", b"1 " + sub("a", b"Dvo\xe9r\xe2ak, Anton\xe2in,") + sub("d", b"1841-1904.")),
     ("245", b"10" + sub("a", b"\xa5sthetics of the \xb1 sign \xc3 and \xc0 and \xb9 5 :")
      + sub("b", b"\xa2 \xb2 \xa3 \xb3 \xa4 \xb4 \xa6 \xb6 \xa8 \xb8 \xb0 \xae \xa7 \xb7.")),
     ("500", b"  " + sub("a", b"Two marks above: a\xe1\xe2e; cedilla and acute: \xf0\xe2c; "
                         b"below: \xf2\xf6d; ligature: t\xebs\xecx; double tilde: n\xfag\xfba.")),
     ("505", b"0 " + sub("a", b"\xc5Qu\xe9e? \xc6Ol\xe9e! \xc4 \xc2 \xbc\xbd"))],
    # Greek symbols, subscripts and superscripts.
    [("001", b"marc8-special-sets"),
     ("008", b"200101s2020    xx            000 0 eng d"),
     ("245", b"00" + sub("a", b"H" + ESC + b"b2" + ESC + b"sO and x" + ESC + b"p2" + ESC
                         + b"s and " + ESC + b"gabc" + ESC + b"s rays.")),
     ("500", b"  " + sub("a", b"Formula " + ESC + b"p(+-)0123456789" + ESC + b"s and "
                         + ESC + b"b(+-)0123456789" + ESC + b"s."))],
    # Cyrillic and extended Cyrillic.
    [("001", b"marc8-cyrillic"),
     ("008", b"200101s2020    ru            000 0 rus d"),
     ("245", b"10" + sub("a", ESC + b"(NAbcd " + ESC + b")Q\xc1\xc2" + ESC + b"(B /")
      + sub("c", ESC + b"(NPUSHKIN" + ESC + b"s."))],
    # Hebrew and Arabic, extended Arabic.
    [("001", b"marc8-rtl"),
     ("008", b"200101s2020    is            000 0 heb d"),
     ("245", b"10" + sub("a", ESC + b"(2`abcd" + ESC + b"(B 1999.")),
     ("246", b"1 " + sub("a", ESC + b"(3GHIJ" + ESC + b")4\xa1\xa2" + ESC + b"(B."))],
    # Greek.
    [("001", b"marc8-greek"),
     ("008", b"200101s2020    gr            000 0 gre d"),
     ("245", b"10" + sub("a", ESC + b"(SABGDabgd" + ESC + b"(B."))],
    # East Asian (EACC).
    [("001", b"marc8-eacc"),
     ("008", b"200101s2020    cc            000 0 chi d"),
     ("245", b"10" + sub("a", ESC + b"$1!0!!0\"!0#" + ESC + b"(B :")
      + sub("b", ESC + b"$1!S+!#!'`X" + ESC + b"(B."))],
]


def main():
    with open(sys.argv[1], "wb") as out:
        for fields in RECORDS:
            out.write(record(fields))


if __name__ == "__main__":
    main()
