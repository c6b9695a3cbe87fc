// The host's frame and progress records.
#pragma once

#include <cstddef>
#include <cstdint>

// A host frame. The system reads it and draws into the destination's pixels, but never
// allocates or frees them. On 32-bit machines this is 32 bytes; on 64-bit ones the
// pointer widens and every later field moves by 4 with natural alignment.
struct FrameDesc {
    unsigned char* data;   // first pixel of the row the host counts first
    int32_t width;         // pixels per row
    int32_t height;        // rows
    int32_t rowBytes;      // step between rows as counted; negative for bottom-up rows
    int32_t bytesPerPixel; // 4 for effect frames
    uint32_t reserved1;    // not read
    uint32_t reserved2;    // not read
    int32_t format;        // 0: ordinary B, G, R, A pixels
};

static_assert(offsetof(FrameDesc, data) == 0);
static_assert(offsetof(FrameDesc, width) == sizeof(void*));
static_assert(offsetof(FrameDesc, height) == sizeof(void*) + 4);
static_assert(offsetof(FrameDesc, rowBytes) == sizeof(void*) + 8);
static_assert(offsetof(FrameDesc, bytesPerPixel) == sizeof(void*) + 12);
static_assert(offsetof(FrameDesc, format) == sizeof(void*) + 24);
static_assert(sizeof(FrameDesc) == (sizeof(void*) == 4 ? 32 : 40));

// Where the frame lies in the transition; only `progress` is read.
struct RenderInfo {
    uint32_t reserved1;
    uint32_t reserved2;
    double progress; // 0 all outgoing, 1 all incoming; may lie outside 0..1
};

static_assert(offsetof(RenderInfo, progress) == 8);
static_assert(sizeof(RenderInfo) == 16);
