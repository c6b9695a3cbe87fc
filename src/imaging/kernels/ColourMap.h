// A byte map over the colour bytes of 4-byte pixels: each of blue, green and red becomes
// table[byte] and alpha is copied. The renderer darkens faces with it (a brightness table).
// Our own kernel, not an imaging-library primitive.
//
// The vector variants cannot look bytes up one at a time cheaply, so a map also carries,
// when one exists, an affine form that gives every entry exactly:
//   table[v] = (v * multiplier + offset) >> 24   for v = 0..255, in unsigned 32-bit lanes.
// FitColourMap finds it (or finds that none fits) once per table; a variant uses it only
// when it was found, so every variant gives the table's bytes.
#pragma once

#include <cstdint>

#include "imaging/kernels/IppTypes.h"

namespace veltrane::ipp {

struct ColourMap {
    unsigned char table[256];
    uint32_t multiplier = 0;
    uint32_t offset = 0;
    bool affine = false; // the two fields above reproduce every entry of table
};

// Looks for the affine form of `map.table` near the slope `slope` (entries per unit of v,
// e.g. the brightness factor) and records it when every entry matches; otherwise clears
// `affine`.
void FitColourMap(ColourMap& map, double slope);

// dst pixel := (table[b], table[g], table[r], a) of the src pixel, over roi. src and dst
// are the first pixels; src may equal dst (in place), other overlaps are not allowed.
// ippStsNullPtrErr for a null pointer, ippStsSizeErr for an empty roi, ippStsStepErr for a
// step shorter than a row.
int MapColour_8u_C4R(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                     IppiSize roi, const ColourMap& map);

int MapColour_8u_C4R_generic(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                             IppiSize roi, const ColourMap& map);
int MapColour_8u_C4R_avx2(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                          IppiSize roi, const ColourMap& map);
// Looks bytes up in the table itself with byte permutes where the processor has them
// (VBMI); elsewhere it is the AVX2 code.
int MapColour_8u_C4R_avx512(const unsigned char* src, int srcStep, unsigned char* dst, int dstStep,
                            IppiSize roi, const ColourMap& map);

// The argument test every variant shares: ippStsNoErr when the map may run.
int CheckColourMapArgs(const unsigned char* src, int srcStep, const unsigned char* dst, int dstStep,
                       IppiSize roi);

} // namespace veltrane::ipp
