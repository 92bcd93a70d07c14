#!/usr/bin/env python3
"""Starting inputs for fuzz_voyager_segments: every record of the given ISO 2709 files cut
into segments as Voyager stores them (990 octets; holdings-sized 300 too), in the
input form of fuzz/VoyagerSegments.h (one octet for the segment size, FF FE
between segments).

    fuzz/cut_voyager_segments.py CORPUS_FOLDER FILE.mrc ...
"""
import hashlib
import os
import sys

SEPARATOR = b"\xff\xfe"


def records(data):
    at = 0
    while at + 5 <= len(data):
        try:
            length = int(data[at:at + 5])
        except ValueError:
            end = data.find(b"\x1d", at)
            if end < 0:
                return
            at = end + 1
            continue
        if length < 24:
            return
        yield data[at:at + length]
        at += length


def cut(record, size, choice):
    return bytes([choice]) + SEPARATOR.join(record[i:i + size] for i in range(0, len(record), size))


def main():
    corpus, files = sys.argv[1], sys.argv[2:]
    os.makedirs(corpus, exist_ok=True)
    written = 0
    for path in files:
        with open(path, "rb") as f:
            data = f.read()
        for record in records(data):
            for size, choice in ((990, 0), (300, 1)):
                piece = cut(record, size, choice)
                name = hashlib.sha1(piece).hexdigest()
                with open(os.path.join(corpus, name), "wb") as out:
                    out.write(piece)
                written += 1
    print(f"{written} inputs in {corpus}")


if __name__ == "__main__":
    main()
