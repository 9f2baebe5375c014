/*
 * Supplies the rows the flag lookup walks; the count must stay equal to AppFlagsTableSize, since a
 * shortfall would leave null names for the lookup to compare.
 */
#include "common/identity/AppFlagsTable.h"

const AppFlagsEntry AppFlagsTable[AppFlagsTableSize] = {
    {u"ACAD", 0x110},
    {u"ACADLT", 0x110},
    {u"CORELDRW", 0x10000},
    {u"INDESIGN", 0x10000},
    {u"QUARKXPRESS PASSPORT", 0x20},
    {u"PHOTOPNT", 0x1000},
    {u"POWERPNT", 0x1000},
    {u"DEVCAPS2", 0x10000},
    {u"ADOBE_IL", 0x10000},
    {u"ILLUSTRA", 0x10020},
    {u"ILLUSTRATOR", 0x10},
    {u"MAPINFOW", 0x10000},
    {u"VECTORWORKS VIEWER", 0x10000},
    {u"WINWORD", 0x8},
    {u"PHOTOSHOP", 0x2},
    {u"ACRORD32", 0x9},
    {u"ACRORD64", 0x9},
};
