// How a PDEV prints and which pass it plays, decided from the private PDEV record's mode and pass
// fields where the PDEV is set up, and again only where the print processor replaces the pass.
// Object printing sends vector commands; banded printing sends the bitmap bands the core driver
// draws. A pass that does not print records the preview: the drawing calls in object printing,
// the bands in banded printing.
#pragma once

struct _TOemPdev;

class JobMode {
 public:
  // A printing object-mode pass without a preview pass: the record's defaults.
  JobMode() = default;
  static JobMode Of(const _TOemPdev& record);

  bool IsObject() const { return !m_banded; }
  bool IsBanded() const { return m_banded; }
  // The pass that prints; every pass of a job without a preview pass prints.
  bool IsPrintingPass() const { return m_printing; }
  bool HasPreviewPass() const { return m_previewPass; }
  // The preview pass the print processor plays before the printing one.
  bool IsPreviewPass() const { return m_previewPass && !m_printing; }
  // The pass that does not print captures the drawing calls of object printing...
  bool CapturesDrawing() const { return !m_printing && !m_banded; }
  // ...and the bands of banded printing.
  bool CapturesBands() const { return !m_printing && m_banded; }

  bool operator==(const JobMode& other) const;

 private:
  JobMode(bool banded, bool printing, bool previewPass)
      : m_banded(banded), m_printing(printing), m_previewPass(previewPass) {}

  bool m_banded = false;
  bool m_printing = true;
  bool m_previewPass = false;
};
