#!/usr/bin/env python3
"""Writes starting inputs for fuzz_order_sections: each configuration file found
under CFG-FOLDER paired with records of the given ISO 2709 files, as the target
reads them (two octets of configuration length, little-endian, the configuration
text, the record).

    make_order_inputs.py OUT-FOLDER CFG-FOLDER RECORD-FILE...
"""
import os
import sys

PER_FILE = 40  # records taken from each file, spread over it


def records(path):
    data = open(path, 'rb').read()
    out = [r + b'\x1d' for r in data.split(b'\x1d') if r.strip()]
    step = max(1, len(out) // PER_FILE)
    return out[::step][:PER_FILE]


def main():
    out, cfg_folder, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    configs = [b'']
    for root, _, names in os.walk(cfg_folder):
        configs += [open(os.path.join(root, n), 'rb').read()[:0xFFFF] for n in sorted(names)]
    n = 0
    for f in files:
        for record in records(f):
            for config in configs:
                with open(os.path.join(out, 'piece-%05d' % n), 'wb') as o:
                    o.write(len(config).to_bytes(2, 'little') + config + record)
                n += 1


if __name__ == '__main__':
    main()
