// SPDX-License-Identifier: GPL-3.0-or-later
// Sine, cosine, tangent and arc tangent in double precision, computed here rather than taken
// from the platform, so that a calculation gives the same bits on every system. Each result is
// within one ulp of the exact value for every finite argument and is correctly rounded in
// nearly all cases. Infinities and NaN give NaN (the arc tangent of an infinity is +-pi/2).

#pragma once

namespace quorvel::trig {

/// The sine of x radians.
double Sin(double x);
/// The cosine of x radians.
double Cos(double x);
/// The tangent of x radians, rounded once from the quotient (not from a rounded sine and cosine).
double Tan(double x);
/// The arc tangent of x, in radians, in [-pi/2, pi/2].
double Atan(double x);

}  // namespace quorvel::trig
