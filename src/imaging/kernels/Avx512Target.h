// What every AVX-512 kernel file opens with; include it before any other header.
//
// The instructions are enabled per function (the attributes below), not for the file, so
// that the inline functions of the headers a kernel file includes are compiled for the
// baseline processor and can never stand in for the generic code's copies.
//
// GCC 12 reports a false "(may be) used uninitialized" inside its own AVX-512 intrinsics
// (their placeholder for the unused merge operand). The warnings are silenced for the rest
// of the file, before <immintrin.h> is read: a diagnostic is judged where its line stands,
// and the intrinsics' lines are in that header.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include <immintrin.h>

#define VELTRANE_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl")))
// With the byte permutes (VBMI); only for code that checks the processor has them.
#define VELTRANE_AVX512_VBMI                                                                       \
    __attribute__((target("avx2,avx512f,avx512bw,avx512dq,avx512vl,avx512vbmi")))
