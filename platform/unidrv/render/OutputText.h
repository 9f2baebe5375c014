// The ids of the render host's texts of a job's output (output.rsc, compiled into the library): why
// the spooler could not take or deliver a job's bytes.
#pragma once

enum class OutputText : unsigned {
  CannotWrite = 3300,
  FolderMissing = 3301,
  AccessDenied = 3302,
  DiskIsFull = 3303,
  OpenElsewhere = 3304,
  NameTooLong = 3305,
  NoFileInFolder = 3306,
  SystemErrorCode = 3307,
  SpoolerCouldNotFinish = 3308,
  SpoolerRefused = 3309,
  WhatAndWhy = 3310,
};
