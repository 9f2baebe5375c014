/*
 * Sets constants in namespace Right, which keeps Hidden, Preview and kNameChars apart from Left's.
 */
#pragma once
namespace Right {
constexpr DWORD Hidden = 1;
constexpr DWORD Preview = 4116;
constexpr size_t kNameChars = 260;
static constexpr DWORD RightClass = 4114;
static constexpr DWORD TitleString = 4371;
}  // namespace Right
