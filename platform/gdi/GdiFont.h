// A logical font and its realization. Every face draws with one fixed family of the machine (the
// engine's default font) so that text measures the same everywhere; the height picks the size
// (negative: the em height, positive: the cell height), the weight a bold simulation.
#pragma once

#include <map>
#include <mutex>

#include "GdiObject.h"
#include "winddi.h"

class GdiFont : public GdiObject {
 public:
  explicit GdiFont(const LOGFONTW& logFont) : GdiObject(OBJ_FONT), m_logFont(logFont) {}
  ~GdiFont() override;

  const LOGFONTW& LogFont() const { return m_logFont; }
  // The engine font, made on first use; null when the machine's font cannot be loaded.
  FONTOBJ* Realize();
  // The same font with its baseline turned counter-clockwise by tenths of a degree (0: Realize()).
  FONTOBJ* Realize(LONG orientation);
  // Ascent and descent of the realized font in pixels, and a character's advance.
  LONG Ascent();
  LONG Descent();
  LONG Advance(WCHAR c);
  LONG EmHeight();
  void Metrics(TEXTMETRICW* tm);

 private:
  LOGFONTW m_logFont;
  std::mutex m_lock;
  FONTOBJ* m_font = nullptr;
  LONG m_em = 0;
  std::map<LONG, FONTOBJ*> m_turned;
};
