#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs each generator again and fails unless it writes its committed file byte for byte.

    check_generated.py GENERATOR COMMITTED [GENERATOR COMMITTED ...]

The generators need mpmath (Debian's python3-mpmath); without it the check is skipped, with
exit status 77.
"""

import subprocess
import sys

try:
    import mpmath  # noqa: F401
except ImportError:
    print("skipped: the generators need mpmath (Debian python3-mpmath)", file=sys.stderr)
    sys.exit(77)

pairs = list(zip(sys.argv[1::2], sys.argv[2::2]))
if not pairs or len(sys.argv) % 2 != 1:
    sys.exit("usage: check_generated.py GENERATOR COMMITTED [GENERATOR COMMITTED ...]")
failed = False
for generator, committed in pairs:
    written = subprocess.run([sys.executable, generator], check=True, stdout=subprocess.PIPE).stdout
    with open(committed, "rb") as file:
        kept = file.read()
    if written == kept:
        print("%s: as %s writes it" % (committed, generator))
        continue
    failed = True
    line = next((i for i, (a, b) in enumerate(zip(written.splitlines(), kept.splitlines()), 1)
                 if a != b), min(written.count(b"\n"), kept.count(b"\n")) + 1)
    print("%s differs from what %s writes, from line %d" % (committed, generator, line),
          file=sys.stderr)
sys.exit(1 if failed else 0)
