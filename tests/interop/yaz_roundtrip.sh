#!/usr/bin/env bash
# Interoperability with yaz: the records the project writes are read by
# yaz-marcdump without a warning, and a record loaded and written again keeps every
# field, indicator and subfield.  Both sides are compared as `yaz-marcdump -o line`
# prints them; the leader's lengths and base address are left out, and within a
# field the subfields may stand in another order only where the subfield-order
# rules moved them (compared as sorted lists).
#   yaz_roundtrip.sh BENCH FILE [strict]
# With "strict" the subfields must also keep their order; with "translated" the
# record object keeps its defaults (records held and written in UTF-8) and only
# yaz's reading of what it wrote is checked.  Fails, naming it, when the file or
# yaz-marcdump is missing.
set -euo pipefail
bench=$1
file=$2
mode=${3:-}
if [ ! -f "$file" ]; then echo "$file is missing"; exit 1; fi
if ! command -v yaz-marcdump >/dev/null; then echo "yaz-marcdump is missing (Debian package yaz)"; exit 1; fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The record object keeps the file's own character set on both sides and leaves
# UTF-8 characters composed, so that the text of every subfield can be compared;
# the character-set services have tests of their own.
set=U
if [ "$(head -c 10 "$file" | tail -c 1)" != "a" ]; then set=M; fi
if [ "$mode" = translated ]; then
  "$bench" "$file" --out "$tmp/out.mrc" >"$tmp/bench.log" 2>"$tmp/bench.err"
else
  "$bench" "$file" --out "$tmp/out.mrc" --set "$set" --no-decomposition >"$tmp/bench.log" 2>"$tmp/bench.err"
fi
if [ -s "$tmp/bench.err" ]; then
  echo "the project refused records of $file:"; head -20 "$tmp/bench.err"; exit 1
fi

yaz-marcdump -o line "$tmp/out.mrc" >"$tmp/out.line" 2>"$tmp/out.err"
if [ -s "$tmp/out.err" ] || grep -n -m 5 -E '^(\(|<!--)' "$tmp/out.line"; then
  echo "yaz-marcdump warns about the records the project wrote from $file:"; cat "$tmp/out.err"; exit 1
fi
if [ "$mode" = translated ]; then cat "$tmp/bench.log"; exit 0; fi
yaz-marcdump -o line "$file" >"$tmp/in.line" 2>/dev/null

# Leader: leave out the record length (00-04), base address (12-16) and 22-23, and
# unless strict leader/09 (a record found to be UTF-8 is written as one).
# Unless strict, fields are compared as the loading rules keep them: a field whose
# tag is not three digits is not loaded, subfield texts from tag 011 on lose their
# edge blanks, an empty subfield after the first is dropped, and the subfields may
# stand in another order, and indicators other than digits and blanks read as
# blanks (the record's ForceInvalidIndicatorValues).  Local 9XX fields are left out:
# real files carry system fields there whose indicators run into their data, which
# yaz and the loading rules take apart differently.
normalize() {
  awk -v strict="$mode" '
    /^[0-9][0-9][0-9][0-9][0-9]/ && length($0) == 24 {
      print substr($0, 6, 4) (strict == "strict" ? substr($0, 10, 1) : "") substr($0, 11, 2) substr($0, 18, 5); next
    }
    strict == "strict" { print; next }
    !/^[0-9][0-9][0-9] / || /^9/ { next }
    !/ \$/ { print; next }
    {
      head = $0; sub(/ \$.*/, "", head)
      if (length(head) >= 6) {
        ind = substr(head, 5, 2); gsub(/[^0-9 ]/, " ", ind)
        head = substr(head, 1, 4) ind substr(head, 7)
      }
      rest = substr($0, length(head) + 1)
      n = split(rest, parts, / \$/)
      m = 0
      for (i = 2; i <= n; i++) {
        code = substr(parts[i], 1, 1); text = substr(parts[i], 2)
        gsub(/^ +| +$/, "", text)
        if (text == "" && m > 0) continue
        sorted[++m] = code " " text
      }
      for (i = 2; i <= m; i++) { v = sorted[i]; j = i - 1; while (j > 0 && sorted[j] > v) { sorted[j + 1] = sorted[j]; j-- } sorted[j + 1] = v }
      line = head
      for (i = 1; i <= m; i++) line = line " $" sorted[i]
      print line
      delete sorted
    }'
}
# UTF-8 records are loaded with their double marks in halves: compare canonically
# (see canonical.py).
canonical() { python3 "$(dirname "$0")/canonical.py"; }
normalize <"$tmp/in.line" | canonical >"$tmp/in.norm"
normalize <"$tmp/out.line" | canonical >"$tmp/out.norm"
if ! diff -u "$tmp/in.norm" "$tmp/out.norm" >"$tmp/diff"; then
  echo "records of $file changed on the way through the project:"; head -40 "$tmp/diff"; exit 1
fi
cat "$tmp/bench.log"
