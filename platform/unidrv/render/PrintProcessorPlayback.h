// How the printer's print processor plays the pages of a job, rendered in bands or drawn as objects:
// it asks the rendering plug-in for the job's data (the private escape 3880, a record of 2032 bytes)
// and plays each page enlarged or reduced (by a percentage, or fitted inside the printable area of
// the media chosen, centred) and turned by a quarter, a half or three quarters as the record asks,
// under a world transform, in the order it asks, with the stamp it describes (PrintProcessorStamp),
// on a device set up for the paper printed on (bit 0 of the flags of the plug-in's private devmode
// block) and, for a quarter turn, for that paper turned (the other orientation). Both modes thus
// see the same page transform. A job drawn as objects with a preview pass is turned as its record
// asks but not enlarged or reduced (the driver scales its objects itself in the printing pass). A
// driver that does not answer the escape is played as it is: the driver then enlarges and turns the
// page itself, or nothing asks for it.
#pragma once

#include <windows.h>
#include <printoem.h>

#include <vector>

#include "PrintProcessorStamp.h"

namespace unidrv {

class PrintProcessorPlayback {
 public:
  // The record's bytes and where its fields lie.
  static constexpr ULONG RecordBytes = 2032;
  static constexpr ULONG EscapeJobData = 3880;
  // The escape that tells the driver which pass of the job is played, and the resolution of the
  // preview pass's pictures.
  static constexpr ULONG EscapePass = 3882;
  static constexpr DWORD PreviewDpi = 96;

  // What the driver's answer to the escape asks of the playback (an empty answer: nothing).
  static PrintProcessorPlayback FromRecord(const std::vector<BYTE>& record, const DEVMODEW* devmode);
  // Sends the escape on the surface through the driver's entry point, and reads its answer.
  static PrintProcessorPlayback Ask(PFN_DrvEscape escape, SURFOBJ* surface, const DEVMODEW* devmode);

  // Whether the job runs a capture pass for the preview before it prints.
  bool PreviewPass() const { return m_previewPass; }
  // The stamp laid on the pages.
  const PrintProcessorStamp& Stamp() const { return m_stamp; }
  // Whether the pages are played last page first (the printer does not turn the order itself).
  bool LastPageFirst() const { return m_lastPageFirst; }
  // The document's page played at a place of the playing order.
  ULONG PageAt(ULONG place, ULONG pages) const { return m_lastPageFirst ? pages - 1 - place : place; }
  // Whether the pages are played onto a device of the paper printed on.
  bool PlaysOnTarget() const { return m_across != 1 || m_along != 1; }
  // Whether the page is turned by a quarter or three quarters: the paper as fed turns with it.
  bool TurnsPaper() const { return m_quarterTurns % 2 != 0; }
  // Whether the pages are played on another device than the one the job was enabled on.
  bool ReEnables() const { return PlaysOnTarget() || TurnsPaper(); }
  // The devmode of the device the pages are played on: the job's asking the driver for the paper
  // printed on, and in the other orientation when the paper turns.
  std::vector<BYTE> PlayingDevmode(std::vector<BYTE> devmode) const;
  // The job's devmode asking the driver for the paper printed on; unchanged when the plug-in's
  // private block is not found at its end.
  static std::vector<BYTE> TargetDevmode(std::vector<BYTE> devmode);
  // The job's devmode of the printing pass of a job with a preview pass (the private block's render
  // pass bit set); unchanged when the block is not found.
  static std::vector<BYTE> PrintingPassDevmode(std::vector<BYTE> devmode);
  // The paper played on as it is fed, in its device pixels: its size, its printable area and the
  // device's resolution.
  struct Sheet {
    SIZEL paper;
    POINTL printableOrigin;
    SIZEL printable;
    LONG dpiX;
    LONG dpiY;
  };
  // The page's device pixels onto the paper's. A page fitted onto the media is enlarged or reduced
  // alike both ways until it fills the printable area one way, and centred in it; a percentage
  // enlarges or reduces it about the paper's corner.
  XFORM World(const Sheet& sheet) const;

  double Across() const { return m_across; }
  double Along() const { return m_along; }
  // Counter-clockwise as the page lies on the paper.
  int Degrees() const { return 90 * m_quarterTurns; }

 private:
  // The page enlarged or reduced about the paper's corner, then turned onto the paper.
  XFORM Turned(SIZEL paper, double acrossFactor, double alongFactor) const;

  double m_across = 1;
  double m_along = 1;
  bool m_fitted = false;
  SIZEL m_pageMicrons{0, 0};  // the document's paper as it is fed
  int m_quarterTurns = 0;     // counter-clockwise
  bool m_previewPass = false;
  bool m_lastPageFirst = false;
  PrintProcessorStamp m_stamp;
};

}  // namespace unidrv
