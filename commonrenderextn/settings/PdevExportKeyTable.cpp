/*
 * Lists the settings keys as pairs of value type and key number, in the order in which the
 * exporter works through them. A number identifies a key only together with its type: {B, 1}, {D,
 * 1}, {E, 1} and {S, 1} are four different keys.
 */
#include "commonrenderextn/settings/PdevExportKeyTable.h"

namespace {
// One-letter aliases keep the table readable as a grid; the unnamed namespace keeps such short
// names out of other source files.
constexpr DWORD B = EKeyType_Bool;
constexpr DWORD D = EKeyType_Dword;
constexpr DWORD E = EKeyType_Enum;
constexpr DWORD S = EKeyType_String;
// The array size is fixed in the header: surplus entries fail to compile, but missing ones become
// zero-initialised pairs without an error, so change the constant together with the table.
constexpr DWORD A = EKeyType_Data;
}  // namespace

// Enum 17 comes after Enum 14: its fallback depends on the page-description language.
const TAnyKey PdevExportKeyTable[PDEV_EXPORT_KEY_TABLE_SIZE] = {
    {B, 39},  {B, 40},  {B, 41},  {B, 5},   {E, 0},   {E, 3},   {E, 4},   {E, 5},   {D, 1},   {D, 2},   {B, 3},
    {B, 24},  {E, 20},  {S, 1},   {S, 7},   {B, 1},   {S, 2},   {D, 333}, {D, 334}, {D, 335}, {D, 336}, {D, 337},
    {D, 338}, {D, 339}, {D, 340}, {D, 341}, {D, 342}, {D, 343}, {D, 344}, {D, 345}, {D, 346}, {D, 347}, {E, 15},
    {E, 16},  {E, 13},  {D, 322}, {D, 324}, {D, 323}, {D, 325}, {D, 321}, {D, 320}, {D, 352}, {D, 353}, {D, 354},
    {D, 355}, {D, 356}, {D, 3},   {B, 29},  {S, 16},  {D, 357}, {D, 358}, {D, 359}, {B, 7},   {B, 17},  {B, 8},
    {B, 13},  {B, 32},  {B, 15},  {S, 8},   {B, 9},   {B, 10},  {B, 11},  {B, 28},  {B, 34},  {B, 35},  {B, 38},
    {B, 36},  {B, 2},   {B, 42},  {S, 10},  {S, 14},  {B, 26},  {D, 331}, {B, 33},  {D, 330}, {D, 360}, {D, 361},
    {D, 362}, {D, 363}, {D, 364}, {D, 0},   {S, 28},  {S, 22},  {S, 27},  {E, 14},  {D, 318}, {D, 319}, {D, 326},
    {D, 327}, {E, 1},   {D, 329}, {E, 17},  {B, 12},  {B, 30},  {B, 6},   {B, 14},  {S, 11},  {D, 332}, {E, 18},
    {E, 19},  {D, 365}, {D, 366}, {D, 367}, {D, 368}, {D, 369}, {D, 370}, {D, 371}, {D, 372}, {B, 44},  {E, 21},
    {E, 22},  {S, 6},   {D, 373}, {B, 43},  {B, 27},  {S, 12},  {B, 4},   {E, 6},   {S, 4},   {B, 45},  {B, 46},
    {E, 23},  {B, 47},  {A, 2},
};
