/*
 * Sets constants in namespace Left, whose Hidden, Preview and kNameChars differ in value from
 * Right's.
 */
#pragma once
namespace Left {
constexpr DWORD Hidden = 0;
constexpr DWORD Preview = kFeaturePaperSize;
constexpr size_t kNameChars = 64;
}  // namespace Left
