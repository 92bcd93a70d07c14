#!/usr/bin/env bash
# Interoperability with yaz: small MARC-8 records written for this test (every
# MARC-8 set, combining marks, EACC) translated to UTF-8 by the project's record
# object give the same fields as `yaz-marcdump -f MARC-8 -t UTF-8 -o line`.
#   yaz_marc8_to_utf8.sh BENCH
# Differences on purpose, applied to yaz's side before the comparison:
#   - leader: the record length, leader/09 ("a" after the translation) and the
#     base address are left out;
#   - a ligature or double tilde over two letters: yaz joins the MARC-8 halves into
#     one double-width mark (U+0361, U+0360); the record keeps the two halves
#     (U+FE20/U+FE21, U+FE22/U+FE23) unless its UseDoubleWidthDiacritics is on.
# Fails, naming it, when yaz-marcdump or python3 is missing.
set -euo pipefail
bench=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v yaz-marcdump >/dev/null || { echo "yaz-marcdump is missing (Debian package yaz)"; exit 1; }
command -v python3 >/dev/null || { echo "python3 is missing"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 "$here/make_marc8_sets_fixture.py" "$tmp/in.mrc"
"$bench" "$tmp/in.mrc" --out "$tmp/ours.mrc" >"$tmp/bench.log" 2>"$tmp/bench.err"
if [ -s "$tmp/bench.err" ]; then echo "the project refused records:"; cat "$tmp/bench.err"; exit 1; fi
yaz-marcdump -o line "$tmp/ours.mrc" >"$tmp/ours.line" 2>"$tmp/ours.err"
yaz-marcdump -f MARC-8 -t UTF-8 -o line "$tmp/in.mrc" >"$tmp/yaz.line" 2>"$tmp/yaz.err"
if [ -s "$tmp/ours.err" ] || [ -s "$tmp/yaz.err" ]; then
  echo "yaz-marcdump warned:"; cat "$tmp/ours.err" "$tmp/yaz.err"; exit 1
fi

python3 - "$tmp/yaz.line" "$tmp/ours.line" <<'PY'
import re, sys

def lines(path, from_yaz):
    out = []
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\n")
        if re.fullmatch(r"\d{5}.{19}", line):
            line = line[5:9] + line[10:12] + line[17:]
        elif from_yaz:
            line = re.sub("(.)\u0361(.)", "\\1\ufe20\\2\ufe21", line)
            line = re.sub("(.)\u0360(.)", "\\1\ufe22\\2\ufe23", line)
        out.append(line)
    return out

yaz, ours = lines(sys.argv[1], True), lines(sys.argv[2], False)
bad = [(i + 1, y, o) for i, (y, o) in enumerate(zip(yaz, ours)) if y != o]
if len(yaz) != len(ours):
    bad.append((0, "%d lines" % len(yaz), "%d lines" % len(ours)))
for n, y, o in bad:
    print("line %d\n  yaz:  %s\n  ours: %s" % (n, y, o))
print("%d lines compared, %d differ" % (len(yaz), len(bad)))
sys.exit(1 if bad else 0)
PY
