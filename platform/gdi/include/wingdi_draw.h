// Drawing records and codes that applications and drivers share: gradient vertices and meshes,
// blend functions, colour adjustment, the binary raster operations (mixes), raster operations,
// hatch styles and stretch modes.
#pragma once

#include <cstddef>

#include "windef.h"

OCEL_DECLARE_HANDLE(HBITMAP);
OCEL_DECLARE_HANDLE(HPALETTE);

#define RGB(r, g, b)                                                                             \
  (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                         (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE((static_cast<WORD>(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Binary raster operations (mixes): how a pen or brush colour P combines with the destination D.
#define R2_BLACK 1         // 0
#define R2_NOTMERGEPEN 2   // ~(P | D)
#define R2_MASKNOTPEN 3    // ~P & D
#define R2_NOTCOPYPEN 4    // ~P
#define R2_MASKPENNOT 5    // P & ~D
#define R2_NOT 6           // ~D
#define R2_XORPEN 7        // P ^ D
#define R2_NOTMASKPEN 8    // ~(P & D)
#define R2_MASKPEN 9       // P & D
#define R2_NOTXORPEN 10    // ~(P ^ D)
#define R2_NOP 11          // D
#define R2_MERGENOTPEN 12  // ~P | D
#define R2_COPYPEN 13      // P
#define R2_MERGEPENNOT 14  // P | ~D
#define R2_MERGEPEN 15     // P | D
#define R2_WHITE 16        // 1
#define R2_LAST 16

// Ternary raster operations as the device-context calls take them (the ROP3 code in bits 16-23).
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062
// A four-operand code from a foreground and a background ROP3 of that form.
#define MAKEROP4(fore, back) static_cast<DWORD>((((back) << 8) & 0xFF000000) | (fore))

// Hatch styles of a hatched brush.
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5
#define HS_API_MAX 12

// Stretch modes: how rows and columns that a shrinking stretch drops combine with the kept ones.
#define BLACKONWHITE 1  // AND: black wins
#define WHITEONBLACK 2  // OR: white wins
#define COLORONCOLOR 3  // dropped
#define HALFTONE 4      // averaged
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Polygon fill modes.
#define ALTERNATE 1
#define WINDING 2

// Gradient fills: vertices with 16-bit colour channels, and rectangles or triangles over them.
typedef USHORT COLOR16;

typedef struct _TRIVERTEX {
  LONG x;
  LONG y;
  COLOR16 Red;
  COLOR16 Green;
  COLOR16 Blue;
  COLOR16 Alpha;
} TRIVERTEX, *PTRIVERTEX, *LPTRIVERTEX;

typedef struct _GRADIENT_TRIANGLE {
  ULONG Vertex1;
  ULONG Vertex2;
  ULONG Vertex3;
} GRADIENT_TRIANGLE, *PGRADIENT_TRIANGLE;

typedef struct _GRADIENT_RECT {
  ULONG UpperLeft;
  ULONG LowerRight;
} GRADIENT_RECT, *PGRADIENT_RECT;

#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002
#define GRADIENT_FILL_OP_FLAG 0x000000ff

// Alpha blending: source-over with a constant alpha, and per-pixel alpha of a premultiplied
// 32-bit source when AlphaFormat is AC_SRC_ALPHA.
typedef struct _BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

// Halftone colour adjustment of a stretch.
typedef struct tagCOLORADJUSTMENT {
  WORD caSize;
  WORD caFlags;
  WORD caIlluminantIndex;
  WORD caRedGamma;
  WORD caGreenGamma;
  WORD caBlueGamma;
  WORD caReferenceBlack;
  WORD caReferenceWhite;
  SHORT caContrast;
  SHORT caBrightness;
  SHORT caColorfulness;
  SHORT caRedGreenTint;
} COLORADJUSTMENT, *PCOLORADJUSTMENT, *LPCOLORADJUSTMENT;

// A two-dimensional transform with single-precision elements.
typedef struct tagXFORM {
  FLOAT eM11;
  FLOAT eM12;
  FLOAT eM21;
  FLOAT eM22;
  FLOAT eDx;
  FLOAT eDy;
} XFORM, *PXFORM, *LPXFORM;

// Typeface classification numbers of a font.
typedef struct tagPANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
} PANOSE, *LPPANOSE;

static_assert(sizeof(TRIVERTEX) == 16);
static_assert(offsetof(TRIVERTEX, Red) == 8);
static_assert(sizeof(GRADIENT_TRIANGLE) == 12);
static_assert(sizeof(GRADIENT_RECT) == 8);
static_assert(sizeof(BLENDFUNCTION) == 4);
static_assert(sizeof(COLORADJUSTMENT) == 24);
static_assert(sizeof(XFORM) == 24);
static_assert(sizeof(PANOSE) == 10);
