// The ids of the driver package's own texts (driversetup.rsc): why a package cannot make a working
// driver. Its string blocks are its own, apart from those of any program that carries the table.
#pragma once

enum class PackageText : unsigned {
  NoFolder = 2000,
  FileMissing = 2001,
  IniNamesNoEntry = 2002,
  NamedFileMissing = 2003,
  CabinetLacksDataFile = 2004,
  DataFileNotTakenOut = 2005,
  DiskFullThere = 2006,
  ErrorNumber = 2007,
  CabinetDamaged = 2008,
  PackageDataFileDamaged = 2009,
  ResolutionMissing = 2010,
  ModelNotBuiltFromIt = 2011,
  NotTriedOut = 2012,
};
