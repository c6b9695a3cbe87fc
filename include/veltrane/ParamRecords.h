// The parameter records that cross the boundary: type code, value and descriptor.
// Their byte layouts are fixed: hosts store and compare them as raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ParamType : int32_t {
    Point = 0,  // word 0 float x, word 1 float y, each 0..1
    Choice = 1, // word 0 i32 label index
    Float = 2,  // word 0 float, normalised 0..1
    Int = 3,    // word 0 i32 (preset files only; no effect declares it)
    Bool = 4,   // byte 0 of word 0: 0 or 1
};

// Two 32-bit words, read in the layout of the parameter's type. GCC defines reads
// through an inactive union member, which is how hosts use this record.
union ParamValue {
    struct PointValue {
        float x;
        float y;
    } point;
    int32_t index; // Choice, Int
    float number;  // Float
    uint8_t flag;  // Bool: byte 0 only
    uint32_t words[2];
};
static_assert(sizeof(ParamValue) == 8);

constexpr int kMaxChoiceLabels = 10;
constexpr int kChoiceLabelBytes = 20;
constexpr int kParamNameBytes = 40;

// The Float view of a descriptor's bytes 12..23.
struct ParamFloatRange {
    float displayMin;   // displayed value for 0
    float displayMax;   // displayed value for 1
    int32_t continuous; // 1 continuous slider, 0 whole-number steps
};

// The Choice view of a descriptor's bytes 12..215.
struct ParamChoiceList {
    int32_t choiceCount;
    char choiceLabels[kMaxChoiceLabels][kChoiceLabelBytes]; // GB2312, NUL-ended
};

// The descriptor an effect fills for its host. Only the fields of the descriptor's
// type are written; every other byte stays as the caller left it.
struct ParamInfo {
    ParamValue defaultValue;
    int32_t type; // ParamType
    union {
        ParamFloatRange range;
        ParamChoiceList choice;
    };
    char name[kParamNameBytes]; // GB2312, NUL-ended
    int32_t layoutX;
    int32_t layoutY;
    int32_t layoutWidth;
    int32_t layoutHeight;
    uint8_t flags; // always 1
    uint8_t reserved[3];
};

static_assert(offsetof(ParamInfo, defaultValue) == 0);
static_assert(offsetof(ParamInfo, type) == 8);
static_assert(offsetof(ParamInfo, range) + offsetof(ParamFloatRange, displayMin) == 12);
static_assert(offsetof(ParamInfo, range) + offsetof(ParamFloatRange, displayMax) == 16);
static_assert(offsetof(ParamInfo, range) + offsetof(ParamFloatRange, continuous) == 20);
static_assert(offsetof(ParamInfo, choice) + offsetof(ParamChoiceList, choiceCount) == 12);
static_assert(offsetof(ParamInfo, choice) + offsetof(ParamChoiceList, choiceLabels) == 16);
static_assert(offsetof(ParamInfo, name) == 216);
static_assert(offsetof(ParamInfo, layoutX) == 256);
static_assert(offsetof(ParamInfo, layoutY) == 260);
static_assert(offsetof(ParamInfo, layoutWidth) == 264);
static_assert(offsetof(ParamInfo, layoutHeight) == 268);
static_assert(offsetof(ParamInfo, flags) == 272);
static_assert(sizeof(ParamInfo) == 276);
