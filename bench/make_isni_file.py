#!/usr/bin/env python3
"""Writes an XML file of ISNI records, laid out as an agency's bulk file of LC names,
so that the ISNI digest can be timed on a file of any size without a real one:

    bench/make_isni_file.py 1500000 build/bench/isni.xml

Each record block carries one ISNI (with its ISO 27729 check character), its status and
year, and the LCCN that LC contributed.  LCCNs and ISNIs come in no order, as in a real
file, and a few in a hundred blocks repeat an earlier pair, give an earlier LCCN a
second ISNI or an earlier ISNI a second LCCN, so that every counter of the digest moves.
The numbers are drawn from a fixed random sequence, so that two builds timed on files
of the same size read the same records."""
import argparse
import random


def isni_check(digits15):
    total = 0
    for d in digits15:
        total = (total + int(d)) * 2
    check = (12 - total % 11) % 11
    return "X" if check == 10 else str(check)


def main():
    parser = argparse.ArgumentParser(description="Writes an XML file of ISNI records for timing the ISNI digest.")
    parser.add_argument("count", type=int, help="how many record blocks to write")
    parser.add_argument("out", help="the XML file to write")
    args = parser.parse_args()
    rng = random.Random(1)
    used_lccns, used_isnis = set(), set()
    pairs = []

    def new_lccn():
        while True:
            # "n  79021164" before 2001, "no2001012345" since.
            prefix = rng.choice(("n", "n", "nb", "no", "nr"))
            if rng.random() < 0.5:
                lccn = f"{prefix:<3}{rng.randint(50, 99)}{rng.randint(1, 999999):06d}"
            else:
                lccn = f"{prefix:<2}{rng.randint(2001, 2026)}{rng.randint(1, 999999):06d}"
            if lccn not in used_lccns:
                used_lccns.add(lccn)
                return lccn

    def new_isni():
        while True:
            digits = "0000000" + "".join(str(rng.randint(0, 9)) for _ in range(8))
            if digits not in used_isnis:
                used_isnis.add(digits)
                return digits + isni_check(digits)

    with open(args.out, "w", encoding="ascii", newline="\n") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<responseRecords>\n')
        for i in range(args.count):
            roll = rng.random()
            if pairs and roll < 0.02:      # the same pair again
                lccn, isni = rng.choice(pairs)
            elif pairs and roll < 0.03:    # an LCCN with another ISNI
                lccn, isni = rng.choice(pairs)[0], new_isni()
            elif pairs and roll < 0.04:    # an ISNI with another LCCN
                lccn, isni = new_lccn(), rng.choice(pairs)[1]
            else:
                lccn, isni = new_lccn(), new_isni()
            pairs.append((lccn, isni))
            status = "ASSIGNED" if rng.random() < 0.9 else "provisional"
            out.write(f'<record>\n  <isniStatus><isni status="{status}"><isniPlain>{isni}</isniPlain></isni></isniStatus>\n'
                      f'  <year>{rng.randint(1990, 2026)}</year>\n'
                      f'  <contributor>LC</contributor><localIdentifier>{lccn}</localIdentifier>\n</record>\n')
        out.write("</responseRecords>\n")


if __name__ == "__main__":
    main()
