// The per-pixel colour-map transforms, used for solid colours and for every converted pixel.
#pragma once

#include <windows.h>

#include "engine/color/ColorMap.h"

// RGB output: tone curves, neutral table for grays, or the cached trilinear lookup.
void ColorMapTransformRGB(_TColorMap* map, DWORD* colour);
// CMYK output (first channel in the low byte): inverted curves, or the cached lookup.
void ColorMapTransformCMYK(_TColorMap* map, DWORD* colour);
