/*
 * Encodes and decodes the module's binary resources: a file of typed, numbered entries, dialog
 * templates and 32-bit DIB pixels. Integers are little-endian 32-bit words, and strings are a
 * count word followed by that many bytes. Writing checks nothing. Reading goes through Reader,
 * whose failure is sticky, so a parse reads every field and checks ok() once, and it also demands
 * that every byte is consumed. Caps on counts, string lengths and image sides bound what damaged
 * input can make it allocate.
 */
#include "platform/ResourceFormat.h"

#include <cstring>

namespace veltrane::platform {

namespace {

constexpr char kMagic[8] = {'V', 'L', 'T', 'R', 'E', 'S', '1', '\n'};
constexpr uint32_t kMaxResources = 1024;
constexpr uint32_t kMaxString = 4096;
constexpr uint32_t kMaxItems = 256;
constexpr int32_t kMaxDibSide = 4096;

void PutWord(std::vector<uint8_t>& out, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<uint8_t>(word >> shift));
    }
}

void PutString(std::vector<uint8_t>& out, const std::string& text) {
    PutWord(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Reads little-endian words and counted strings; any read past the end fails the reader
// for good.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool AtEnd() const { return at_ == bytes_.size(); }

    // Assembled from the highest byte down, so bytes 01 02 00 00 give 0x00000201. A short read
    // returns 0, does not advance, and leaves the reader failed.
    uint32_t Word() {
        if (!Has(4)) {
            return 0;
        }
        uint32_t word = 0;
        for (int i = 3; i >= 0; --i) {
            word = (word << 8) | bytes_[at_ + i];
        }
        at_ += 4;
        return word;
    }
    int32_t Int() { return static_cast<int32_t>(Word()); }

    // A length over kMaxString fails the reader even when that many bytes are there.
    std::string String() {
        const uint32_t size = Word();
        if (size > kMaxString || !Has(size)) {
            ok_ = false;
            return {};
        }
        std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return text;
    }

    std::span<const uint8_t> Bytes(uint32_t size) {
        if (!Has(size)) {
            return {};
        }
        const auto slice = bytes_.subspan(at_, size);
        at_ += size;
        return slice;
    }

private:
    // Written as a subtraction so that a huge size cannot overflow. at_ only advances after this
    // check passes, so it never passes the end.
    bool Has(size_t size) {
        ok_ = ok_ && bytes_.size() - at_ >= size;
        return ok_;
    }

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

} // namespace

// Entries are written as given, with no limit on their number; ReadResourceFile refuses more than
// kMaxResources, so a larger list written here does not read back.
std::vector<uint8_t> WriteResourceFile(const std::vector<ResourceEntry>& entries) {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    PutWord(out, static_cast<uint32_t>(entries.size()));
    for (const ResourceEntry& entry : entries) {
        PutWord(out, entry.type);
        PutWord(out, entry.id);
        PutWord(out, static_cast<uint32_t>(entry.data.size()));
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    return out;
}

std::optional<std::vector<ResourceEntry>> ReadResourceFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return std::nullopt;
    }
    Reader reader(bytes.subspan(sizeof kMagic));
    const uint32_t count = reader.Word();
    if (!reader.ok() || count > kMaxResources) {
        return std::nullopt;
    }
    // Sized before the entries are read. After a failure the loop still runs to the end, with Word
    // returning 0 and Bytes an empty span, and the single check below discards the partial result.
    std::vector<ResourceEntry> entries(count);
    for (ResourceEntry& entry : entries) {
        entry.type = reader.Word();
        entry.id = reader.Word();
        const auto data = reader.Bytes(reader.Word());
        entry.data.assign(data.begin(), data.end());
    }
    // Trailing bytes after the last entry make the file invalid rather than being ignored.
    if (!reader.ok() || !reader.AtEnd()) {
        return std::nullopt;
    }
    return entries;
}

std::vector<uint8_t> SerializeDialog(const DialogTemplate& dialog) {
    std::vector<uint8_t> out;
    PutString(out, dialog.caption);
    // Signed coordinates are stored as their two's-complement bit patterns and read back through
    // Int.
    for (const uint32_t word :
         {dialog.style, static_cast<uint32_t>(dialog.x), static_cast<uint32_t>(dialog.y),
          static_cast<uint32_t>(dialog.width), static_cast<uint32_t>(dialog.height),
          static_cast<uint32_t>(dialog.items.size())}) {
        PutWord(out, word);
    }
    for (const DialogItemTemplate& item : dialog.items) {
        PutWord(out, static_cast<uint32_t>(item.id));
        PutString(out, item.className);
        PutString(out, item.text);
        for (const uint32_t word :
             {item.style, static_cast<uint32_t>(item.x), static_cast<uint32_t>(item.y),
              static_cast<uint32_t>(item.width), static_cast<uint32_t>(item.height)}) {
            PutWord(out, word);
        }
    }
    return out;
}

std::optional<DialogTemplate> ParseDialog(std::span<const uint8_t> bytes) {
    Reader reader(bytes);
    DialogTemplate dialog;
    dialog.caption = reader.String();
    dialog.style = reader.Word();
    dialog.x = reader.Int();
    dialog.y = reader.Int();
    dialog.width = reader.Int();
    dialog.height = reader.Int();
    const uint32_t count = reader.Word();
    if (!reader.ok() || count > kMaxItems) {
        return std::nullopt;
    }
    dialog.items.resize(count);
    for (DialogItemTemplate& item : dialog.items) {
        item.id = reader.Int();
        item.className = reader.String();
        item.text = reader.String();
        item.style = reader.Word();
        item.x = reader.Int();
        item.y = reader.Int();
        item.width = reader.Int();
        item.height = reader.Int();
    }
    if (!reader.ok() || !reader.AtEnd()) {
        return std::nullopt;
    }
    return dialog;
}

std::optional<DibPixels> DecodeDib(std::span<const uint8_t> bytes) {
    Reader reader(bytes);
    const uint32_t headerSize = reader.Word();
    const int32_t width = reader.Int();
    const int32_t height = reader.Int();
    const uint32_t planesAndBits = reader.Word();
    const uint32_t compression = reader.Word();
    constexpr uint32_t kRgb = 0;
    constexpr uint32_t kBitFields = 3;
    // Only single-plane, 32-bit, uncompressed or bit-field pixels are accepted. Planes sit in the
    // low half of the word and the bit count in the high half, hence 1 | 32 << 16. A negative
    // height marks top-down rows.
    if (!reader.ok() || headerSize < 40 || headerSize > bytes.size() ||
        planesAndBits != (1u | (32u << 16)) || (compression != kRgb && compression != kBitFields) ||
        width <= 0 || width > kMaxDibSide || height == 0 || height < -kMaxDibSide ||
        height > kMaxDibSide) {
        return std::nullopt;
    }
    size_t offset = headerSize;
    if (compression == kBitFields) {
        // The masks follow a 40-byte header, or sit inside a larger one; ours must be the
        // plain BGRA order.
        Reader masks(bytes.subspan(40));
        const uint32_t red = masks.Word();
        const uint32_t green = masks.Word();
        const uint32_t blue = masks.Word();
        if (!masks.ok() || red != 0x00FF0000u || green != 0x0000FF00u || blue != 0x000000FFu) {
            return std::nullopt;
        }
        // Only a 40-byte header has its masks after it, so the pixels start 12 bytes later, at 52.
        if (headerSize == 40) {
            offset += 12;
        }
    }
    const bool bottomUp = height > 0;
    const int rows = bottomUp ? height : -height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // Example: width 3 and 2 rows give rowBytes 12, so 24 pixel bytes are needed after offset. The
    // side caps keep rowBytes * rows at most 64 MiB.
    if (bytes.size() < offset || bytes.size() - offset < rowBytes * rows) {
        return std::nullopt;
    }
    DibPixels pixels;
    pixels.width = width;
    pixels.height = rows;
    pixels.bgra.resize(rowBytes * rows);
    for (int row = 0; row < rows; ++row) {
        // Output rows are always top-down: for a bottom-up image of 3 rows, source row 2 becomes
        // row 0.
        const int from = bottomUp ? rows - 1 - row : row;
        std::memcpy(pixels.bgra.data() + rowBytes * row, bytes.data() + offset + rowBytes * from,
                    rowBytes);
    }
    return pixels;
}

} // namespace veltrane::platform
