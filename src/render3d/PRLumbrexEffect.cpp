#include "render3d/PRLumbrexEffect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "imaging/ImageBuffer.h"
#include "imaging/ImageOps.h"
#include "imaging/MemoryAllocator.h"
#include "imaging/kernels/BloomRow.h"
#include "imaging/kernels/ToneRow.h"

namespace veltrane {
namespace {

// The tone curve's frequency uses pi as a single-precision constant, its phase as a
// double one.
constexpr float kPiSingle = 3.1415f;
constexpr double kPiDouble = 3.1415;

// Constants of the tone pass, all single precision.
constexpr float kToneShare = 0.6f; // b = 0.6 * toneAmount, and the curve's c
constexpr float kToneDepth = 0.8f; // d: depth of the sine
constexpr double kToneWeightDivisor = 356.0;

// The platform filters accumulate in 32 bits and refuse a kernel whose sums could overflow:
// 255 x the tap sum plus half the divisor (the same sum) must stay within 2^31 - 1. A tent
// of more than about 5800 taps therefore cannot be run. A sum beyond 2^31 / 255 fails at
// once: the radius is the caller's (from parameters a host may send out of range), and a
// tent of up to 2^31 taps sums to about 2^60, whose product with 255 would overflow even
// 64 bits.
constexpr bool FiltersAccept(int64_t tapSum) {
    constexpr int64_t kLimit = 2147483647;
    return tapSum <= kLimit / 255 && 255 * tapSum + tapSum / 2 <= kLimit;
}

// Sum of the tent kernel of n taps: 1, 2, ... rising to the middle and mirrored.
int64_t TentSum(int64_t n) {
    const int64_t rising = (n + 1) / 2;
    const int64_t falling = n - rising;
    return rising * (rising + 1) / 2 + falling * (falling + 1) / 2;
}

// F1 = (c * 6 + 1) * 2 * pi, computed in double and rounded once to single precision.
float ToneFrequency(float c) {
    return static_cast<float>((double(c) * 6.0 + 1.0) * 2.0 * double(kPiSingle));
}

// The tone curve of a mean brightness L (0 .. 765/768).
double ToneCurve(double brightness, float frequency, float b, float d, float e) {
    const double wave = std::sin(brightness * double(frequency) + double(e) * kPiDouble * 2.0);
    return (0.5 * (1.0 + double(d) * wave) + brightness) * double(b * 256.0f);
}

// a * v + weight * curve for one channel. The product of a single-precision factor and a
// byte is exact in double.
inline unsigned char ToneChannel(unsigned char v, float a, float weight, double curve) {
    return ipp::ToneByte(double(a) * v + double(weight) * curve);
}

// The rectangle of the image, in its own coordinates, whose pixels the blur's margins
// repeat. Normally two pixels inside the image area on the left and top and, with an even
// kernel, on the right and bottom too (an odd kernel reaches one pixel further on that
// side, so the rectangle there is one pixel inside), so the image's outermost rows and
// columns give way to their inner neighbours. An image too small for that rectangle
// repeats its own edge pixels instead.
struct MarginSource {
    int32_t x, y, width, height;
};

MarginSource MarginSourceOf(int32_t taps, int32_t w, int32_t h) {
    const int32_t oddReach = taps - 2 * (taps / 2); // 1 for an odd kernel, else 0
    const MarginSource inner{2, 2, w + oddReach - 4, h + oddReach - 4};
    if (inner.width >= 1 && inner.height >= 1) {
        return inner;
    }
    return MarginSource{0, 0, w, h};
}

// Rows of the row pass per band: the band's blur, its pixels and their margins stay in the
// second-level cache from the row filter through the bloom and the tone. A multiple of
// four, so the row filter's four-rows-at-a-time paths cover every band, and large enough
// that the start of each four rows is mostly fetched while the four before it run.
constexpr int32_t kBandRows = 32;

// Tent blur of the image's w x h area: a column pass, then a row pass, as if each ran over
// a work image that holds the area with margins of the kernel's reach on every side, the
// margins repeating the pixels of the MarginSource rectangle. Only what a pass reads is
// built: the column pass reads the image's own rows, those outside the rectangle replaced by
// the nearest inside it as it goes (the columns beside the area would feed only blur columns
// that the row pass's margins replace); its result gets the margins to the left and right
// that the row pass reads (every blur row outside the rectangle repeats a row inside it).
// The row pass runs in bands of rows into the top rows of `out`, and `eachBand`(first row,
// rows, out) takes each band's blur before the next band overwrites it; no pixel of the blur
// is needed again, and every row of the row filter depends only on its own source row, so
// the blur is the same as from one call over the whole area. The column pass has read every
// image row it needs before the first band is handed over, so a band may change the image.
// False, before any band is handed over, when an allocation or a filter fails (the row
// filter checks the same arguments for every band, so only the first band can be refused)
// or the image's pixels are not plain ones (format 0 or 1, those the imaging layer copies);
// everything allocated here is released before returning.
template <typename EachBand>
bool TentBlur(const ImageBuffer& image, int32_t w, int32_t h, int32_t radius,
              MemoryAllocator* allocator, ImageBuffer* out, const EachBand& eachBand) {
    if (radius < 0 || (image.format != kFormatPlain && image.format != kFormatCopyOnly)) {
        return false;
    }
    const int64_t taps64 = int64_t{radius} + 1;
    const int64_t sum64 = TentSum(taps64);
    if (!FiltersAccept(sum64)) {
        return false; // checked before anything is allocated for it
    }
    const int32_t taps = static_cast<int32_t>(taps64);
    const int32_t sum = static_cast<int32_t>(sum64);

    AllocatorRef memory(allocator);
    void* block = nullptr;
    // One spare entry past the taps.
    if (!memory.AllocateBytes(&block, static_cast<unsigned>((taps + 1) * sizeof(int)))) {
        return false;
    }
    int* kernel = static_cast<int*>(block);
    const int32_t half = (taps + 1) / 2;
    for (int32_t i = 0; i < taps; ++i) {
        kernel[i] = i < half ? i + 1 : kernel[taps - 1 - i];
    }
    kernel[taps] = 0;

    bool blurred = false;
    ImageBuffer down; // after the column pass, with margins left and right
    if (down.Allocate(taps + w, h, 4, allocator, kFormatPlain)) {
        ImageOps ops;
        const int32_t inset = taps / 2; // also the filters' anchor
        const FilterKernel tent{kernel, taps, inset, sum};
        const MarginSource source = MarginSourceOf(taps, w, h);
        blurred =
            ops.FilterColumnReplicate(&image, 0, 0, source.y, source.height, &down, inset, 0, w, h,
                                      tent) &&
            ops.ReplicateAround(&down, inset + source.x, source.y, source.width, source.height);
        const int32_t bandRows = std::min(kBandRows, std::min(h, out->height));
        for (int32_t y = 0; blurred && y < h; y += bandRows) {
            const int32_t rows = std::min(bandRows, h - y);
            blurred = ops.FilterRow(&down, inset, y, out, 0, 0, w, rows, tent);
            if (blurred) {
                eachBand(y, rows, *out);
            }
        }
    }
    down.Free();
    memory.FreeBytes(block);
    return blurred;
}

// The tone pass's table, built once per image. A pixel's curve value depends on it only
// through blue + green + red (0..765), so one sine per possible sum replaces one per pixel;
// the rows then form the same double products and sums TonePixel forms, so the bytes are
// the same too.
void FillToneTable(float toneAmount, uint32_t colour, ipp::ToneRowTable* table) {
    const float b = kToneShare * toneAmount;
    const float a = 1.0f - b;
    const float frequency = ToneFrequency(kToneShare);
    table->scale = double(a);
    // Weights in the pixel's byte order: blue (colour byte 2), green, red (byte 0).
    for (int c = 0; c < 3; ++c) {
        table->weights[c] =
            double(static_cast<float>(((colour >> (8 * (2 - c))) & 0xFFu) / kToneWeightDivisor));
    }
    for (int sum = 0; sum < ipp::kToneSums; ++sum) {
        table->curve[sum] = ToneCurve(sum / 768.0, frequency, b, kToneDepth, toneAmount);
    }
}

// The bloom's gain k: the integer part of strength x 380 (a single-precision product).
int32_t BloomGain(float strength) {
    // Past 2^20 every result saturates (see ipp::BloomRow), so larger gains are held
    // there, which also keeps the conversion in range.
    const float scaled = strength * 380.0f;
    return scaled >= float(ipp::kBloomMaxGain) ? ipp::kBloomMaxGain : static_cast<int32_t>(scaled);
}

} // namespace

PRLumbrexEffect::PRLumbrexEffect(int32_t radius, float toneAmount, float bloomAmount,
                                 MemoryAllocator* allocator)
    : radius(radius), bloomAmount(bloomAmount), toneAmount(toneAmount), allocator(allocator) {
}

void PRLumbrexEffect::Apply(ImageBuffer* image) {
    if (image == nullptr || image->data == nullptr || image->width < 1 || image->height < 1 ||
        image->bytesPerPixel != 4) {
        return;
    }
    // 1.5 x sqrt(bloomAmount x 0.8), each step rounded to single precision; a negative
    // amount gives NaN, which is not above 0.
    const float strength = 1.5f * std::sqrt(bloomAmount * 0.8f);
    const bool tone = toneAmount > 0.0f;
    if (strength > 0.0f) {
        ImageBuffer blur;
        if (!blur.Allocate(image->width, image->height, 4, allocator, kFormatPlain)) {
            return; // no bloom and no tone
        }
        const int32_t w = std::min(image->width, blur.width);
        const int32_t h = std::min(image->height, blur.height);
        const ipp::BloomRowParams bloom = ipp::BloomRowParamsFor(BloomGain(strength), colour);
        ipp::ToneRowTable table;
        if (tone) {
            FillToneTable(toneAmount, colour, &table);
        }
        // Bloom and tone run row by row while the row is in the first-level cache. Tone row
        // r lies wholly after bloom row r - 1 and before bloom row r + 1 (tone rows step by
        // rowPixels x 4 <= rowBytes, and a row's pixels fit in rowBytes), so the bytes come
        // out as from the two passes one after the other.
        ImageOps ops;
        const auto brighten = [&](int32_t y0, int32_t rows, const ImageBuffer& bandBlur) {
            for (int32_t r = 0; r < rows; ++r) {
                ops.BloomRows(image, y0 + r, &bandBlur, r, 1, w, bloom);
                if (tone) {
                    ops.ToneRows(image, y0 + r, 1, table);
                }
            }
        };
        if (TentBlur(*image, w, h, radius, allocator, &blur, brighten)) {
            return;
        }
    }
    if (tone) {
        ipp::ToneRowTable table;
        FillToneTable(toneAmount, colour, &table);
        ImageOps().ToneRows(image, 0, image->height, table);
    }
}

void PRLumbrexEffect::TonePixel(const unsigned char src[4], unsigned char dst[4],
                                const float weights[3], float a, float b, float c, float d,
                                float e) {
    // Everything is read before anything is written: src and dst may be one pixel.
    const unsigned char blue = src[0];
    const unsigned char green = src[1];
    const unsigned char red = src[2];
    const unsigned char alpha = src[3];
    const double brightness = (blue + green + red) / 768.0;
    const double f = ToneCurve(brightness, ToneFrequency(c), b, d, e);
    dst[3] = alpha;
    dst[2] = ToneChannel(red, a, weights[0], f);
    dst[1] = ToneChannel(green, a, weights[1], f);
    dst[0] = ToneChannel(blue, a, weights[2], f);
}

} // namespace veltrane
