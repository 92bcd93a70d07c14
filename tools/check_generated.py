#!/usr/bin/env python3
"""Fail when a committed generated table differs from what its generator writes now.

Usage: check_generated.py tools/gen_NAME.py

The generator is run with --output-dir pointing at a scratch folder; every file it
writes there is compared byte for byte with the file of the same relative path in
the source tree. A generator whose input is missing fails, naming it; so does the check.
"""
import filecmp
import os
import subprocess
import sys
import tempfile


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    gen = sys.argv[1]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with tempfile.TemporaryDirectory() as out:
        rc = subprocess.call([sys.executable, gen, "--output-dir", out])
        if rc != 0:
            print(f"{gen}: generator failed with exit code {rc} (its message is above); tables not checked")
            return 1
        stale = []
        written = 0
        for folder, _dirs, files in os.walk(out):
            for name in files:
                fresh = os.path.join(folder, name)
                rel = os.path.relpath(fresh, out)
                written += 1
                committed = os.path.join(root, rel)
                if not os.path.exists(committed) or not filecmp.cmp(fresh, committed, shallow=False):
                    stale.append(rel)
        if written == 0:
            print(f"{gen}: wrote nothing")
            return 1
        for rel in stale:
            print(f"stale generated table: {rel} (run: python3 {os.path.relpath(gen, root)} --output-dir .)")
        return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
