#!/usr/bin/env python3
"""Writes rows.sql, the rows of the Voyager test databases: records written for
the tests, stored in segments as Voyager stores them, and the rows around them.

Run from this folder: python3 make_rows.py > rows.sql (it also writes
expected-records.txt, the records that must come back whole).  The records are built
here so that each one shows one case (see the comment above each); the tests
rebuild nothing and compare with the bytes this script stored.
"""

FT, RT, SD = b"\x1e", b"\x1d", b"\x1f"


def record(leader_tail, fields, status=b"n", kind=b"z", encoding=b"a"):
    """An ISO 2709 record of (tag, data) fields; leader/05, 06 and 09 as given."""
    directory, data = b"", b""
    for tag, body in fields:
        body = body + FT
        directory += tag + b"%04d%05d" % (len(body), len(data))
        data += body
    directory += FT
    base = 24 + len(directory)
    total = base + len(data) + 1
    leader = b"%05d" % total + status + kind + leader_tail[:2] + encoding + b"22" + b"%05d" % base + b"n  4500"
    assert len(leader) == 24, leader
    return leader + directory + data + RT


def sub(code, text):
    return SD + code + text


def segments(rec, size, sizes=None):
    """The record cut into segments of size octets, or into the given sizes (a
    shorter segment is padded with blanks when the record is read back, so the
    record must hold blanks where the padding goes)."""
    if sizes is None:
        return [rec[i:i + size] for i in range(0, len(rec), size)]
    out, pos = [], 0
    for n in sizes:
        out.append(rec[pos:pos + n])
        pos = ((pos + n + size - 1) // size) * size if n < size else pos + n
    assert pos >= len(rec), "the sizes leave part of the record out"
    return out


def q(text):
    return "'" + text.replace("'", "''") + "'"


def hexseg(b):
    return "NULL" if b is None else "SEGMENT('" + b.hex().upper() + "')"


rows = []
expected = []  # (kind, id, record) of the records that must come back whole


def expect(kind, rid, rec):
    expected.append(f"{kind} {rid} {rec.hex().upper()}")


def data_rows(table, key, rid, segs):
    for i, s in enumerate(segs, 1):
        rows.append(f"INSERT INTO {table} (AUTH_ID, SEQNUM, RECORD_SEGMENT) VALUES ({rid}, {i}, {hexseg(s)});"
                    .replace("AUTH_ID", key))


utf8 = lambda s: s.encode("utf-8")

# --- Authority records -------------------------------------------------------
# 1: one segment, UTF-8, a heading with non-ASCII letters.
a1 = record(b"  ", [(b"001", b"1"), (b"008", b"860211n| acannaabn          |a aaa      "),
                    (b"010", b"  " + sub(b"a", b"n  86012345 ")),
                    (b"100", b"1 " + sub(b"a", utf8("Müller, Hans,")) + sub(b"d", b"1901-1987"))])
data_rows("AUTH_DATA", "AUTH_ID", 1, [a1])
expect("AUTH", 1, a1)
# 2: a long record over three full segments and a short last one.
a2 = record(b"  ", [(b"001", b"2"), (b"100", b"1 " + sub(b"a", utf8("Ægir, Þór"))),
                    *[(b"670", b"  " + sub(b"a", b"Source %02d " % i + b"x" * 140)) for i in range(20)]])
assert len(a2) > 3 * 990
data_rows("AUTH_DATA", "AUTH_ID", 2, segments(a2, 990))
expect("AUTH", 2, a2)
# 3: a NULL segment in the middle.
a3 = record(b"  ", [(b"001", b"3"), *[(b"670", b"  " + sub(b"a", b"y" * 300)) for _ in range(12)]])
s3 = segments(a3, 990)
data_rows("AUTH_DATA", "AUTH_ID", 3, [s3[0], None, *s3[2:]])
# 4: a segment missing, so that the record is shorter than its leader says.
a4 = record(b"  ", [(b"001", b"4"), *[(b"670", b"  " + sub(b"a", b"z" * 300)) for _ in range(12)]])
s4 = segments(a4, 990)
data_rows("AUTH_DATA", "AUTH_ID", 4, [s4[0], s4[2]])
# 5: the last segment padded with blanks after the end of the record.
a5 = record(b"  ", [(b"001", b"5"), (b"100", b"1 " + sub(b"a", b"Padded, Paula"))])
data_rows("AUTH_DATA", "AUTH_ID", 5, [a5 + b" " * 40])
expect("AUTH", 5, a5)

# --- Bibliographic records ---------------------------------------------------
# 10: MARC-8 (leader/09 blank) with an escape to Cyrillic, stored as segments of
# 500 and 300 octets: the reader pads the first to 990 with blanks.
title = b"\x1b(NPRIWET\x1b(B"  # Cyrillic in MARC-8
filler_len = 990 - 500
b10_fields = [(b"001", b"10"), (b"245", b"10" + sub(b"a", b"Hello " + title + b" " + b"w" * 300))]
b10 = record(b"am", b10_fields, kind=b"a", encoding=b" ")
# make the record hold blanks from octet 500 to 989 and end after 1290 octets
pad_note = (b"500", b"  " + sub(b"a", b"-"))
probe = record(b"am", b10_fields + [pad_note], kind=b"a", encoding=b" ")
extra = 1290 - len(probe)
note_text = None
for lead in range(0, 900):
    body = b"n" * lead + b" " * filler_len
    trial = record(b"am", b10_fields + [(b"500", b"  " + sub(b"a", body + b"e" * 0))], kind=b"a", encoding=b" ")
    start = trial.find(b" " * filler_len)
    if start == 500:
        tail = 1290 - len(trial)
        if tail >= 2:
            note_text = body + b"e" * tail
        break
b10 = record(b"am", b10_fields + [(b"500", b"  " + sub(b"a", note_text))], kind=b"a", encoding=b" ")
assert len(b10) == 1290 and b10[500:990] == b" " * 490, (len(b10),)
data_rows("BIB_DATA", "BIB_ID", 10, [b10[:500], b10[990:]])
expect("BIB", 10, b10)
# 11: a long UTF-8 record over six segments.
b11 = record(b"am", [(b"001", b"11"), (b"245", b"10" + sub(b"a", utf8("Ein langes Buch über Öl"))),
                     *[(b"500", b"  " + sub(b"a", utf8("Anmerkung %02d: " % i) + "ä".encode() * 100)) for i in range(24)]],
             kind=b"a")
assert len(b11) > 5 * 990
data_rows("BIB_DATA", "BIB_ID", 11, segments(b11, 990))
expect("BIB", 11, b11)
# 12: two full segments, nothing padded.
b12_fields = [(b"001", b"12"), (b"245", b"10" + sub(b"a", b"T"))]
probe = record(b"am", b12_fields, kind=b"a")
b12 = record(b"am", b12_fields + [(b"500", b"  " + sub(b"a", b"q" * (1980 - len(probe) - 17)))], kind=b"a")
assert len(b12) == 1980, len(b12)
data_rows("BIB_DATA", "BIB_ID", 12, segments(b12, 990))
expect("BIB", 12, b12)
# 13: no BIB_MASTER row.
b13 = record(b"am", [(b"001", b"13"), (b"245", b"10" + sub(b"a", b"No master"))], kind=b"a")
data_rows("BIB_DATA", "BIB_ID", 13, [b13])
# 14: SUPPRESS_IN_OPAC a lower-case n; 15: Y; 16: N, library 9.
for rid in (14, 15, 16):
    r = record(b"am", [(b"001", str(rid).encode()), (b"245", b"10" + sub(b"a", b"Title %d" % rid))], kind=b"a")
    data_rows("BIB_DATA", "BIB_ID", rid, [r])
    expect("BIB", rid, r)

# --- Holdings record: segments of 250 and 100 octets, read back as 400. ------
h_fields = [(b"001", b"100"), (b"004", b"10")]
hb = None
for lead in range(0, 200):
    body = b"h" * lead + b" " * 50
    trial = record(b"  ", h_fields + [(b"852", b"0 " + sub(b"h", body))], kind=b"y")
    if trial.find(b" " * 50) == 250:
        tail = 400 - len(trial)
        hb = record(b"  ", h_fields + [(b"852", b"0 " + sub(b"h", body + b"k" * tail))], kind=b"y")
        break
assert hb is not None and len(hb) == 400 and hb[250:300] == b" " * 50
data_rows("MFHD_DATA", "MFHD_ID", 100, [hb[:250], hb[300:]])
expect("MFHD", 100, hb)

# --- Rows around the records ---------------------------------------------------
rows += [
    "INSERT INTO VERSIONS (MODULE, VERSION) VALUES ('DATABASE', '2006.1.2');",
    "INSERT INTO AUTH_MASTER (AUTH_ID) VALUES (1);", "INSERT INTO AUTH_MASTER (AUTH_ID) VALUES (2);",
    "INSERT INTO AUTH_MASTER (AUTH_ID) VALUES (3);", "INSERT INTO AUTH_MASTER (AUTH_ID) VALUES (4);",
    "INSERT INTO AUTH_MASTER (AUTH_ID) VALUES (5);",
    "INSERT INTO BIB_MASTER (BIB_ID, LIBRARY_ID, SUPPRESS_IN_OPAC) VALUES (10, 5, 'N');",
    "INSERT INTO BIB_MASTER (BIB_ID, LIBRARY_ID, SUPPRESS_IN_OPAC) VALUES (11, 5, 'N');",
    "INSERT INTO BIB_MASTER (BIB_ID, LIBRARY_ID, SUPPRESS_IN_OPAC) VALUES (12, 5, 'N');",
    "INSERT INTO BIB_MASTER (BIB_ID, LIBRARY_ID, SUPPRESS_IN_OPAC) VALUES (14, 5, 'n');",
    "INSERT INTO BIB_MASTER (BIB_ID, LIBRARY_ID, SUPPRESS_IN_OPAC) VALUES (15, 5, 'Y');",
    "INSERT INTO BIB_MASTER (BIB_ID, LIBRARY_ID, SUPPRESS_IN_OPAC) VALUES (16, 9, 'N');",
    "INSERT INTO LIBRARY VALUES (5, 'MAIN', " + q("Main Library – Hauptbibliothek") + ", 'XyU');",
    "INSERT INTO LIBRARY VALUES (9, 'LAW', 'Law Library', NULL);",
    # history: creation, two updates a day apart, and rows without dates
    "INSERT INTO AUTH_HISTORY VALUES (1, '2019-05-01 09:30:00', 'creator', 1);",
    "INSERT INTO AUTH_HISTORY VALUES (1, '2020-03-01 10:00:00', 'upd2', 2);",
    "INSERT INTO AUTH_HISTORY VALUES (1, '2020-03-02 11:15:30', 'upd3', 3);",
    "INSERT INTO AUTH_HISTORY VALUES (1, NULL, 'nodate', 2);",
    "INSERT INTO BIB_HISTORY VALUES (10, '2018-01-02 03:04:05', " + q("o'brien") + ", 1);",
    "INSERT INTO BIB_HISTORY VALUES (10, NULL, 'nodate', 2);",
    "INSERT INTO BIB_HISTORY VALUES (10, '2021-12-31 23:59:59', 'last', 2);",
    "INSERT INTO BIB_HISTORY VALUES (11, '2018-01-02 03:04:05', 'made', 1);",
    "INSERT INTO MFHD_HISTORY VALUES (100, '2017-07-07 07:07:07', 'later', 1);",
    "INSERT INTO MFHD_HISTORY VALUES (100, '2016-06-06 06:06:06', 'first', 1);",
    "INSERT INTO MFHD_HISTORY VALUES (100, '2022-02-02 02:02:02', 'upd', 4);",
    "INSERT INTO BIB_MFHD VALUES (200, 100);", "INSERT INTO BIB_MFHD VALUES (17, 100);",
    "INSERT INTO BIB_MFHD VALUES (10, 101);", "INSERT INTO BIB_MFHD VALUES (10, 102);",
    "INSERT INTO MFHD_MASTER VALUES (100, 3, 'y', '0', 'QA 76.73 C153', 'QA76.73.C153');",
    "INSERT INTO MFHD_ITEM (MFHD_ID, ITEM_ID) VALUES (100, 501);",
    "INSERT INTO MFHD_ITEM VALUES (100, 500, 'v.1', '1995', '1995', 'Band', " + q("frei – übrig") + ");",
]
# Locations: 30 of them for the cache, and one with an apostrophe in its code.
for i in range(1, 31):
    rows.append(f"INSERT INTO LOCATION VALUES ({i}, 'loc{i}', 'Location {i}', 'Display {i}', 'Spine {i}', "
                + ("'Y'" if i % 2 == 0 else "'N'") + ");")
rows.append("INSERT INTO LOCATION VALUES (40, " + q("o'loc") + ", " + q("Zoë's room") + ", 'Z', NULL, 'N');")
# Columns for the connection layer: a long note, a note with a line feed, a NULL
# and an empty note, and a wide row.
rows += [
    "INSERT INTO ITEM_NOTE VALUES (1, " + q("n" * 3000) + ", 1);",
    "INSERT INTO ITEM_NOTE VALUES (2, " + q("line one\nline two") + ", 1);",
    "INSERT INTO ITEM_NOTE VALUES (3, NULL, 1);",
    "INSERT INTO ITEM_NOTE VALUES (4, '', 2);",
    "INSERT INTO ITEM VALUES (500, 3, NULL, 1, 'SP 1', 2, NULL, 1, 1250, 4, '2020-01-01 00:00:00', NULL, 'op1', NULL, 'Y', 'N');",
    "INSERT INTO ITEM VALUES (501, 4, 5, 2, " + q("multi" + "\n" + "line") + ", 2, 3, 1, 50, 4, '2020-01-01 00:00:00', '2020-02-02 00:00:00', 'op1', 'op2', 'N', 'N');",
]
for i in range(1, 61):
    rows.append(f"INSERT INTO SCALE_TEST VALUES ('row {i:02d}', {i}.5, '2020-01-{(i % 28) + 1:02d} 00:00:00');")


# --- Standard numbers in the index tables -------------------------------------
def index_row(table, key, rid, code, normal, display):
    rows.append(f"INSERT INTO {table} ({key}, INDEX_CODE, NORMAL_HEADING, DISPLAY_HEADING) VALUES "
                f"({rid}, {q(code)}, {q(normal)}, {q(display)});")


index_row("AUTH_INDEX", "AUTH_ID", 1, "A10A", "N 86012345", "n  86012345 ")
index_row("AUTH_INDEX", "AUTH_ID", 2, "A10A", "N 86012345", "n86-012345")
index_row("AUTH_INDEX", "AUTH_ID", 5, "A10Z", "N 86012345", "n 86012345")
index_row("AUTH_INDEX", "AUTH_ID", 3, "A35A", "123", "(OCoLC)123")
index_row("AUTH_INDEX", "AUTH_ID", 4, "A10A", "N 79021111", "n 79021111")
index_row("AUTH_INDEX", "AUTH_ID", 6, "A10A", "N 7902_111", "n 7902_111")
index_row("BIB_INDEX", "BIB_ID", 10, "022A", "1234 5679", "1234-5679")
index_row("BIB_INDEX", "BIB_ID", 11, "022Y", "1234 5679", "1234-5679")
index_row("BIB_INDEX", "BIB_ID", 12, "022Z", "1234 5679", "1234-5679 (wrong)")
index_row("BIB_INDEX", "BIB_ID", 14, "020A", "1234 5679", "not an ISSN")
index_row("BIB_INDEX", "BIB_ID", 15, "245A", "MULLER", "M\u00fcller")
index_row("BIB_INDEX", "BIB_ID", 16, "0500", "QA 76.73 C153", "QA76.73 .C153")
index_row("BIB_INDEX", "BIB_ID", 17, "0820", "823.914", "823.914")
index_row("BIB_INDEX", "BIB_ID", 10, "100H", "MULLER HANS", "M\u00fcller, Hans")
index_row("BIB_INDEX", "BIB_ID", 11, "100H", "MULLER HANSI", "M\u00fcller, Hansi")
index_row("BIB_INDEX", "BIB_ID", 12, "2450", "MULLER HANS", "M\u00fcller, Hans")
index_row("BIB_INDEX", "BIB_ID", 15, "2450", "MULLER", "M\u00fcller")
index_row("BIB_INDEX", "BIB_ID", 14, "100H", "\u041f\u0423\u0428\u041a\u0418\u041d", "\u041f\u0443\u0448\u043a\u0438\u043d")

# --- Call numbers ----------------------------------------------------------------
# Normalized forms as the call-number rules make them; 118 has the same LC form as
# 110 under another type; 115 and 116 tell "%" and "_" from what they stand for in
# LIKE; 112 and 117 hold non-ASCII letters.
for mfhd, kind, normal, display in [
        (110, "0", "QA   7673          C 15   S 65   1995", "QA76.73.C15 S65 1995"),
        (111, "0", "QA   7673          C 15   S 65   2001", "QA76.73.C15 S65 2001"),
        (112, "1", "843 BEB", "843 B\u00e9b"),
        (113, "1", "813.54 S 123 B", "813.54 S123b"),
        (114, "8", "O'BRIEN SHELF", "O'Brien  shelf"),
        (115, "c", "X 12%_3", "X 12%_3"),
        (116, "c", "X 12AB3", "X 12AB3"),
        (117, "x", "\u00d6STERREICH 5", "\u00d6sterreich 5"),
        (118, "2", "QA   7673          C 15   S 65   1995", "QA76.73.C15 S65 1995")]:
    rows.append(f"INSERT INTO MFHD_MASTER VALUES ({mfhd}, 3, 'N', {q(kind)}, {q(normal)}, {q(display)});")
index_row("BIB_INDEX", "BIB_ID", 18, "0500", "QA   7673          C 15   S 65   1995", "QA76.73.C15 S65 1995")
index_row("BIB_INDEX", "BIB_ID", 19, "0820", "843 BEB", "843 B\u00e9b")
index_row("BIB_INDEX", "BIB_ID", 20, "0600", "QA   7673          C 15   S 65   1995", "QA76.73.C15 S65 1995")
# The database's own table of types: the six built-in ones and a local one.
for code, name in [("0", "lcc"), ("1", "ddc"), ("2", "nlm"), ("3", "sudocs"), ("8", "z"), ("c", "cacodoc"),
                   ("x", "local")]:
    rows.append(f"INSERT INTO CALL_NO_TYPE VALUES ({q(code)}, {q(name)});")

# --- Items ---------------------------------------------------------------------
# 500 (in ITEM above): an active and an inactive barcode, three statuses, two
# typed notes, two bibliographic records; 501: inactive barcodes only; 502: a
# barcode with an apostrophe and a non-ASCII letter, and no ITEM row.
rows += [
    "INSERT INTO ITEM_BARCODE VALUES (500, '39000000499', 2, '2019-06-01 00:00:00');",
    "INSERT INTO ITEM_BARCODE VALUES (500, '39000000500', 1, '2020-01-01 00:00:00');",
    "INSERT INTO ITEM_BARCODE VALUES (501, '39000000501', 2, NULL);",
    "INSERT INTO ITEM_BARCODE VALUES (501, '39000000777', 3, NULL);",
    "INSERT INTO ITEM_BARCODE VALUES (502, " + q("B\u00dc-7'1") + ", 1, NULL);",
    "INSERT INTO ITEM_STATUS (ITEM_ID, ITEM_STATUS) VALUES (501, 1);",
    "INSERT INTO ITEM_STATUS (ITEM_ID, ITEM_STATUS) VALUES (501, 3);",
    "INSERT INTO ITEM_STATUS (ITEM_ID, ITEM_STATUS) VALUES (500, 1);",
    "INSERT INTO ITEM_STATUS (ITEM_ID, ITEM_STATUS) VALUES (500, 2);",
    "INSERT INTO ITEM_STATUS (ITEM_ID, ITEM_STATUS) VALUES (500, 3);",
    "INSERT INTO ITEM_STATUS (ITEM_ID, ITEM_STATUS) VALUES (502, 9);",
    "INSERT INTO ITEM_STATUS_TYPE VALUES (1, 'Not Charged');",
    "INSERT INTO ITEM_STATUS_TYPE VALUES (2, " + q("\u00dcberf\u00e4llig") + ");",
    "INSERT INTO ITEM_STATUS_TYPE VALUES (3, 'In Transit');",
    "INSERT INTO BIB_ITEM VALUES (200, 500);", "INSERT INTO BIB_ITEM VALUES (10, 500);",
    "INSERT INTO BIB_ITEM VALUES (11, 501);",
    "INSERT INTO ITEM_NOTE VALUES (500, 'Signed by the author', 1);",
    "INSERT INTO ITEM_NOTE VALUES (500, " + q("R\u00fccken: \u201e\u00d6l\u201c") + ", 2);",
    "INSERT INTO ITEM_NOTE_TYPE VALUES (1, 'Staff');",
    "INSERT INTO ITEM_NOTE_TYPE VALUES (2, " + q("\u00d6ffentlich") + ");",
    "INSERT INTO ITEM_TYPE VALUES (2, 'book');",
    "INSERT INTO BASE_CURRENCY VALUES (" + q("\u00d6sterreich") + ", 'EUR', 'Euro', 2, ',');",
]

# --- Operators -----------------------------------------------------------------
rows += [
    "INSERT INTO CAT_OPERATOR VALUES ('cat1', 1);",
    "INSERT INTO CAT_OPERATOR VALUES (" + q("o'neil") + ", 2);",
    "INSERT INTO CAT_PROFILE VALUES (1, 'Y', 'Y', 'N', 'Y', 'n', 'N', 'Y', 'Y', 'Y', 'N', 'Y', 'y', 'Full');",
    "INSERT INTO CAT_PROFILE VALUES (2, 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'Y', 'Y', 'Y', 'Auth');",
    "INSERT INTO CAT_SECURITY_LOCS VALUES (1, 12);", "INSERT INTO CAT_SECURITY_LOCS VALUES (1, 40);",
    "INSERT INTO CAT_SECURITY_LOCS VALUES (1, 7);", "INSERT INTO CAT_SECURITY_LOCS VALUES (2, 3);",
    "INSERT INTO CAT_POLICY_LOCS VALUES (12, 'Y');", "INSERT INTO CAT_POLICY_LOCS VALUES (40, 'N');",
    "INSERT INTO CAT_POLICY_LOCS VALUES (7, 'Y');",
]

print("-- Generated by make_rows.py in this folder; do not edit by hand.")
print("\n".join(rows))
with open("expected-records.txt", "w") as f:
    f.write("# Generated by make_rows.py: kind, ID and the whole record in hexadecimal of each\n")
    f.write("# record in rows.sql that the reader must give back exactly.\n")
    f.write("\n".join(expected) + "\n")
