"""What the table generators in tools/ have in common: range helpers, C string literals of UTF-8 text, the writing of outputs at their
repository-relative paths, and the front end of the generators that read
Python's own Unicode data.

Not a generator itself (tools/gen_*.py are); they import it from this folder.
"""
import argparse
import os
import sys
import unicodedata

class DataError(Exception):
    """The input no longer gives what the tables are known to hold."""


def rng(a, b):
    """The integers a to b, both included."""
    return list(range(a, b + 1))


def octets(text):
    """The UTF-8 octets of text as \\xHH escapes for a C string literal."""
    return "".join(f"\\x{b:02X}" for b in text.encode("utf-8"))


def write_file(out_dir, rel, text):
    """Writes text at the repository-relative path rel under out_dir, with LF line ends."""
    path = os.path.join(out_dir, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def run_unicode_generator(doc, generator, ucd_version, produce):
    """The main program of a generator made from this Python's Unicode data.

    produce() returns {repository-relative path: text}. The committed tables were
    made from ucd_version; another version is a different input, so nothing is
    written (exit 1, naming the version needed) unless --any-unicode-version asks
    for it. A DataError from produce() exits 1.
    """
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("--any-unicode-version", action="store_true",
                        help="generate from this Python's Unicode data whatever its version")
    args = parser.parse_args()
    if unicodedata.unidata_version != ucd_version and not args.any_unicode_version:
        print(f"{generator}: needs a Python whose Unicode data is version {ucd_version} (the tables "
              f"were made from it); this one has {unicodedata.unidata_version}. Not generated "
              f"(--any-unicode-version makes them from this version)", file=sys.stderr)
        return 1
    try:
        outputs = produce()
    except DataError as e:
        print(f"{generator}: {e}", file=sys.stderr)
        return 1
    for rel, text in outputs.items():
        write_file(args.output_dir, rel, text)
    return 0
