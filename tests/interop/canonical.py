#!/usr/bin/env python3
"""Copies standard input to standard output in the form in which a loaded UTF-8
record and the original compare: Unicode normalization form D, each ligature or double tilde as the one double-width
mark (the load writes it as two halves), and runs of blanks as one blank.
Octets that are not UTF-8 pass through unchanged."""
import re
import sys
import unicodedata

HALVES = [("\ufe20", "\u0361"), ("\ufe22", "\u0360")]
RIGHT_HALVES = re.compile("[\ufe21\ufe23]")
BLANKS = re.compile(" {2,}")

for line in sys.stdin.buffer:
    text = unicodedata.normalize("NFD", line.decode("utf-8", "surrogateescape"))
    for half, whole in HALVES:
        text = text.replace(half, whole)
    text = BLANKS.sub(" ", RIGHT_HALVES.sub("", text))
    sys.stdout.buffer.write(text.encode("utf-8", "surrogateescape"))
