/*
 * Tones a row of four-byte pixels in place with plain double arithmetic, and sends the public
 * entry point through whatever tone function the kernel slot table holds.
 */
#include "imaging/kernels/ToneRow.h"

#include "imaging/kernels/KernelSlots.h"

namespace veltrane::ipp {

void ToneRow_generic(unsigned char* p, int width, const ToneRowTable& table) {
    for (int x = 0; x < width; ++x, p += 4) {
        // The index is blue + green + red, at most 255 * 3 = 765, so it stays within the table's
        // 766 curve entries.
        const double curve = table.curve[p[0] + p[1] + p[2]];
        // All three are read before any is written.
        const unsigned char blue = ToneByte(table.scale * p[0] + table.weights[0] * curve);
        const unsigned char green = ToneByte(table.scale * p[1] + table.weights[1] * curve);
        const unsigned char red = ToneByte(table.scale * p[2] + table.weights[2] * curve);
        p[0] = blue;
        p[1] = green;
        p[2] = red;
    }
}

void ToneRow(unsigned char* p, int width, const ToneRowTable& table) {
    g_kernelSlots.toneRow(p, width, table);
}

} // namespace veltrane::ipp
