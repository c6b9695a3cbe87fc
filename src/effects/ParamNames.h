// GB2312 names of the parameters that several transitions share, as the host shows them.
// Each is a byte string; the characters stand in the comment beside it.
#pragma once

namespace veltrane {

inline constexpr const char kReverseName[] = "\xB7\xB4\xCF\xE0";          // 反相
inline constexpr const char kDepthName[] = "\xC9\xEE\xB6\xC8\x20";        // 深度, then a blank
inline constexpr const char kBackgroundName[] = "\xB1\xB3\xBE\xB0";       // 背景
inline constexpr const char kFogName[] = "\xCE\xED";                      // 雾
inline constexpr const char kGlowName[] = "\xB7\xA2\xB9\xE2";             // 发光
inline constexpr const char kCohesionName[] = "\xC4\xDA\xBE\xDB\xC1\xA6"; // 内聚力
inline constexpr const char kTiltName[] = "\xC7\xE3\xD0\xB1";             // 倾斜
inline constexpr const char kShadingName[] = "\xB5\xD7\xCE\xC6";          // 底纹
inline constexpr const char kSlicesName[] = "\xC7\xD0\xC6\xAC";           // 切片
inline constexpr const char kOrientationName[] = "\xB6\xA8\xCE\xBB";      // 定位
inline constexpr const char kRotationName[] = "\xD0\xFD\xD7\xAA";         // 旋转
inline constexpr const char kTurnName[] = "\xD7\xAA\xB6\xAF";             // 转动
inline constexpr const char kColumnsName[] = "\xC1\xD0";                  // 列
inline constexpr const char kRowsName[] = "\xD0\xD0";                     // 行
inline constexpr const char kStretchName[] = "\xC9\xEC\xD5\xB9";          // 伸展
inline constexpr const char kDistanceName[] = "\xBE\xE0\xC0\xEB";         // 距离

} // namespace veltrane
