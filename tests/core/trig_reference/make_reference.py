#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes trig_reference.txt: hard arguments for sin, cos, tan and atan with exact references.

Each row is `function category argument hi lo`, the numbers as exact hexadecimal doubles: the
reference is hi + lo, the value mpmath gives at 60 significant digits (worked out with enough
extra precision that the reduction of a large argument loses nothing), split into the nearest
double hi and the nearest double to the rest. Run once; the output is kept beside this script:
    python3 make_reference.py > trig_reference.txt
"""

import math
import random
import struct

import mpmath
from mpmath import mp, mpf

FUNCTIONS = {"sin": mpmath.sin, "cos": mpmath.cos, "tan": mpmath.tan, "atan": mpmath.atan}
PERIODIC = ("sin", "cos", "tan")
DBL_MAX = 1.7976931348623157e308
rng = random.Random(20261218)
rows = []


def from_bits(bits):
    return struct.unpack("<d", struct.pack("<Q", bits))[0]


def hexd(d):
    """The exact hexadecimal form, without the trailing zeros of the fraction."""
    text = d.hex()
    if "p" not in text:
        return text
    mantissa, exponent = text.split("p")
    if "." in mantissa:
        mantissa = mantissa.rstrip("0").rstrip(".")
    return mantissa + "p" + exponent


def reference(name, x):
    """(hi, lo) of f(x) at 60 significant digits."""
    exponent = math.frexp(x)[1] if x != 0 else 0
    with mp.workprec(400 + max(exponent, 0)):
        value = FUNCTIONS[name](mpf(x))
    with mp.workdps(60):
        value = +value
        hi = float(value)
        lo = float(value - mpf(hi))
    return hi, lo


def add(category, names, arguments):
    for x in arguments:
        for name in names:
            hi, lo = reference(name, x)
            rows.append("%s %s %s %s %s" % (name, category, hexd(x), hexd(hi), hexd(lo)))


def both_signs(values):
    return [s * v for v in values for s in (1.0, -1.0)]


# Zeros and subnormals: the smallest and largest subnormal, the smallest normal, and a few between.
tiny = [0.0, 5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308]
tiny += [from_bits(rng.getrandbits(52) >> rng.randrange(52)) for _ in range(6)]
add("zero-or-subnormal", FUNCTIONS, both_signs(tiny))

# The doubles nearest to k pi/2 and their neighbours, for k up to 1E15.
with mp.workprec(400):
    ks = [1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 16, 100, 355, 1000, 10**4, 10**5, 10**6, 10**7, 10**8,
          10**9, 10**10, 10**11, 10**12, 10**13, 10**14, 10**15, 2**20, 2**30, 2**39, 2**40,
          2**45, 2**49]
    ks += [rng.randrange(1, 10**15) for _ in range(12)]
    near = []
    for k in ks:
        x = float(mpf(k) * mp.pi / 2)
        near += [x, math.nextafter(x, math.inf), math.nextafter(x, -math.inf),
                 math.nextafter(math.nextafter(x, math.inf), math.inf)]
add("near-half-pi-multiple", PERIODIC, both_signs(near))


# The doubles closest to a multiple of pi/2 in each binade, from the continued fraction of
# (pi/2) / 2^e: a convergent m/k with m below 2^53 gives x = m 2^e next to k pi/2.
def closest_in_binade(e):
    with mp.workprec(1400 + abs(e)):
        beta = (mp.pi / 2) / mpf(2) ** e
        p0, q0, p1, q1 = 0, 1, 1, 0
        value = beta
        best = None
        for _ in range(200):
            a = int(mpmath.floor(value))
            p0, q0, p1, q1 = p1, q1, a * p1 + p0, a * q1 + q0
            if p1 >= 2**53:
                break
            if p1 >= 2**52:
                best = p1
            frac = value - a
            if frac == 0:
                break
            value = 1 / frac
        if best is None:
            return None
        x = math.ldexp(float(best), e)
        k = mpmath.nint(mpf(x) / (mp.pi / 2))
        return x, abs(mpf(x) - k * mp.pi / 2)


hard = [c for c in (closest_in_binade(e) for e in range(-52, 972)) if c is not None]
hard.sort(key=lambda c: c[1])
cody_waite_range = [c[0] for c in hard if c[0] < 2**40][:16]
overall = [c[0] for c in hard[:24]]
# The closest of all doubles to a multiple of pi/2 (Muller, Elementary Functions).
overall.append(6381956970095103 * 2.0**797)
add("closest-to-half-pi-multiple", PERIODIC, both_signs(sorted(set(cody_waite_range + overall))))

# The spread angle in radians as the calculation forms it, (alpha * 3.141592654) / 180.
angles = [90, 270, -90, -270, 180, 360, 450, 15, -15, 45, 60, 1e6, 1e10, 1e15, 1e300]
add("calculation-angle", PERIODIC, [(a * 3.141592654) / 180 for a in angles])

# Huge arguments up to the largest double.
huge = [1e22, 2.0**60, 1e100, 2.0**1000, 1e300, 1e308, DBL_MAX, math.nextafter(DBL_MAX, 0)]
huge += [rng.uniform(1e300, DBL_MAX) for _ in range(8)]
add("huge", FUNCTIONS, both_signs(huge))

# The arc tangent at the edges of its reduction and at infinity-like arguments, and at
# tan r - 1 / (1.5 nZero) of the worked cases, formed in double arithmetic as the calculation does.
atan_args = [1.0, 1 / 32, 1 / 16, 3 / 32, 0.5, 31 / 32, 2**-27, 2**-26, 2.0**27, 2.0**60, 2.0**61,
             1e16, 1e300, DBL_MAX, math.inf]
for alpha in (15, 0, -15, 90):
    r = (alpha * 3.141592654) / 180
    sin_r, cos_r, tan_r = (reference(name, r)[0] for name in PERIODIC)
    n_zero = (sin_r / 1.5 + 4) * cos_r
    atan_args.append(tan_r - 1 / (1.5 * n_zero))
add("atan-special", ["atan"], both_signs(atan_args))

# One random argument of random sign in every binade, subnormal ones included.
binade = []
for p in range(52):
    binade.append(from_bits((1 << p) | rng.getrandbits(p) if p else 1))
for exponent_field in range(1, 2047):
    binade.append(from_bits((exponent_field << 52) | rng.getrandbits(52)))
add("every-binade", FUNCTIONS, [x if rng.random() < 0.5 else -x for x in binade])

print("# SPDX-License-Identifier: GPL-3.0-or-later")
print("# Generated by make_reference.py: function category argument reference-hi reference-lo")
print("\n".join(rows))
