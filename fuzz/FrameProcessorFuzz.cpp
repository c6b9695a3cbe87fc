// The frame processor's operations on frames of any shape the records can describe: sizes
// from 0, padded and bottom-up rows, pixel sizes the operation does not expect, records
// with no pixels or nonsense fields, and several calls on one processor so its buffer
// between calls is grown and reused. An operation may refuse; it must not read or write
// outside the frames' pixels, nor write to its source.
#include <climits>
#include <memory>

#include "FuzzFrame.h"
#include "FuzzInput.h"
#include "imaging/KernelSelector.h"
#include "plugin/D3DVeltrane.h"
#include "veltrane/FrameProcessor.h"

namespace {

using veltrane::fuzz::Check;
using veltrane::fuzz::FuzzFrame;
using veltrane::fuzz::FuzzInput;

enum Operation { kCopy, kResize, kSwap, kToBgra, kToYuv, kSetChannel, kOperationCount };

// A frame for an operation that expects `bytes` per pixel. The record's own pixel size
// is usually that, sometimes anything from 1 to 8; the rows hold whichever is larger, so
// an operation trusting either stays inside them.
std::unique_ptr<FuzzFrame> MakeFrame(FuzzInput& in, int bytes, uint32_t seed) {
    const int width = in.Range(0, 40);
    const int height = in.Range(0, 30);
    const int recordBytes = in.Byte() % 6 == 0 ? in.Range(1, 8) : bytes;
    auto frame = std::make_unique<FuzzFrame>(
        width, height, recordBytes > bytes ? recordBytes : bytes, in.Byte() % 13, in.Flag(), seed);
    FrameDesc& desc = *frame->desc();
    desc.bytesPerPixel = recordBytes;
    desc.format = in.Byte() % 8 == 0 ? static_cast<int32_t>(in.U32()) : 0;
    // Records that describe less than the memory holds, or nothing usable at all.
    switch (in.Byte() % 16) {
    case 0:
        desc.data = nullptr;
        break;
    case 1:
        desc.width = -desc.width - 1;
        break;
    case 2:
        desc.height = -desc.height - 1;
        break;
    case 3:
        desc.rowBytes = desc.height > 1 ? 0 : desc.rowBytes;
        break;
    case 4:
        desc.rowBytes = desc.height > 1 ? INT_MIN : desc.rowBytes;
        break;
    default:
        break;
    }
    return frame;
}

// The frame's record, or now and then no record at all.
FrameDesc* Record(FuzzInput& in, FuzzFrame& frame) {
    return in.Byte() % 32 == 0 ? nullptr : frame.desc();
}

void RunOperation(FuzzInput& in, IFrameProcessor& processor) {
    const int operation = in.Byte() % kOperationCount;
    const int srcBytes = operation == kToBgra ? 2 : 4;
    const int dstBytes = operation == kToYuv ? 2 : 4;
    const auto src = MakeFrame(in, srcBytes, 1);
    const auto dst = MakeFrame(in, dstBytes, 2);
    const uint64_t srcDigest = src->Digest();
    switch (operation) {
    case kCopy:
        processor.Copy(Record(in, *src), Record(in, *dst));
        break;
    case kResize:
        processor.Resize(Record(in, *src), Record(in, *dst),
                         in.Byte() % 8 == 0 ? static_cast<int>(in.U32()) : in.Byte() % 3);
        break;
    case kSwap:
        processor.SwapByteOrder(Record(in, *src), Record(in, *dst));
        break;
    case kToBgra:
        processor.Yuv422ToBgra(Record(in, *src), Record(in, *dst), in.Byte(), in.U32());
        break;
    case kToYuv:
        processor.BgraToYuv422(Record(in, *src), Record(in, *dst), in.U32());
        break;
    default: {
        const int channel = in.Byte() % 8 == 0 ? static_cast<int>(in.U32()) : in.Byte() % 4;
        processor.SetChannel(Record(in, *dst), channel, in.Byte());
        break;
    }
    }
    Check(src->Digest() == srcDigest, "an operation wrote to its source");
    Check(dst->PaddingIntact(), "an operation wrote between the destination's rows");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    veltrane::KernelSelector selector;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    veltrane::D3DVeltrane library;
    IFrameProcessor* processor = library.CreateFrameProcessor();
    Check(processor != nullptr, "the library answers a frame processor");
    const int calls = 1 + in.Byte() % 3;
    for (int call = 0; call < calls; ++call) {
        RunOperation(in, *processor);
    }
    Check(processor->Release() == 0, "the processor outlived its last reference");
    return 0;
}
