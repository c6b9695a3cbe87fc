// The perspective transform that carries a source rectangle onto a quadrilateral
// (our own implementation of the imaging library's primitive of this name).
#pragma once

#include "imaging/kernels/IppTypes.h"

namespace veltrane::ipp {

// Largest magnitude of a quadrilateral corner coordinate (in pixels) that the transform
// and the warp accept: 2^40. Far beyond any frame, yet small enough that the edge and
// clipping arithmetic (differences and products of coordinates) stays finite and exact
// to well below a pixel.
constexpr double kMaxWarpCoordinate = 1099511627776.0;

// Computes the 3x3 coefficients of the perspective transform that maps the corner pixels
// of `srcRoi` onto the four points of `quad`:
//   (x, y)                 -> quad[0]  (top-left)
//   (x + w - 1, y)         -> quad[1]  (top-right)
//   (x + w - 1, y + h - 1) -> quad[2]  (bottom-right)
//   (x, y + h - 1)         -> quad[3]  (bottom-left)
// with w, h the rectangle's width and height. Pixel (i, j) has its centre at the point
// (i, j) in both images. A source point (u, v) goes to destination point
//   X = (c[0][0] u + c[0][1] v + c[0][2]) / (c[2][0] u + c[2][1] v + c[2][2])
//   Y = (c[1][0] u + c[1][1] v + c[1][2]) / (c[2][0] u + c[2][1] v + c[2][2])
// and c[2][2] is 1. The denominator is positive over the whole rectangle.
//
// Answers ippStsNoErr, or (coeffs untouched):
//   ippStsNullPtrErr  quad or coeffs null;
//   ippStsSizeErr     width or height below 1;
//   ippStsRectErr     width or height of 1 (the corner pixels coincide: no transform);
//   ippStsQuadErr     a corner not finite or beyond kMaxWarpCoordinate, or a
//                     quadrilateral that is not strictly convex: three consecutive corners
//                     on one line, corners that turn both ways (a bow tie or a dent), or
//                     coinciding corners. Either winding (clockwise or not) is accepted;
//   ippStsCoeffErr    coefficients that come out not finite.
int ippiGetPerspectiveTransform(IppiRect srcRoi, const double quad[4][2], double coeffs[3][3]);

// Whether all nine coefficients are finite numbers.
bool CoefficientsAreFinite(const double c[3][3]);

} // namespace veltrane::ipp
