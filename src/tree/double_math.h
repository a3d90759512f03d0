// SPDX-License-Identifier: GPL-3.0-or-later
// Sine, cosine, arctangent and arccosine of doubles from the engine's own kernels
// (tree/trig_kernels.*), rounded once straight to 53 bits: within half an ulp plus 2^-56 ulp,
// the same bits on every machine, where the C library's answers differ between its variants
// (with and without fused multiply-add), arm64 and WebAssembly. For pictures that must be the
// same everywhere.
#pragma once

struct DoubleSineAndCosine {
    double sin;
    double cos;
};

/// sin x and cos x; an infinity gives a NaN, a NaN itself.
DoubleSineAndCosine DoubleSinCos(double x);
inline double DoubleSin(double x) { return DoubleSinCos(x).sin; }
inline double DoubleCos(double x) { return DoubleSinCos(x).cos; }

/// The angle of the point (x, y) from the positive x axis, in [-pi, pi]; zeros and infinities
/// as IEEE 754's atan2 gives them.
double DoubleArcTan2(double y, double x);

/// acos x in [0, pi]; a NaN outside [-1, 1].
double DoubleArcCos(double x);
