// poppler's output device that records a page instead of drawing it: paths filled and stroked in
// their colours, clip paths as a stack that follows the graphics state, pictures decoded to RGB
// with their masks, and glyphs as text in a machine font or, for fonts the file carries, as their
// outlines filled as paths. Text is drawn in its render mode: filled, stroked as a path is, both,
// not at all, and in the clip modes its glyphs' outlines clip what follows the text object.
// Coordinates arrive in points with y downwards (upsideDown).
#pragma once

#include <OutputDev.h>

#include <memory>
#include <string>
#include <vector>

#include "GlyphOutliner.h"
#include "PageBuilder.h"
#include "PictureBudget.h"
#include "TransparencyFlattener.h"
#include "standin/PageModel.h"
#include "standin/PrintDocument.h"

class XRef;

class PdfRecordingDevice : public OutputDev {
 public:
  PdfRecordingDevice(const standin::OpenOptions& options, PictureBudget& budget, XRef* xref);
  ~PdfRecordingDevice() override;

  // The page recorded since the last startPage; a failure (a limit passed) stops the recording.
  standin::Page TakePage();
  bool Failed() const { return !m_failure.empty(); }
  const std::string& Failure() const { return m_failure; }
  // The part of the page recorded since the last startPage that is drawn with transparency: a
  // constant alpha below 1 or a blend mode other than normal (empty: none). Its drawing is recorded
  // opaque; the part is flattened over it.
  const PageBox& Transparent() const { return m_transparent; }

  bool upsideDown() override { return true; }
  bool useDrawChar() override { return true; }
  bool interpretType3Chars() override { return true; }
  bool needNonText() override { return true; }
  bool needCharCount() override { return false; }
  // Tiles and forms are repeated here, so that their count is held to the page's limits before
  // each one is made; once the page is refused, no form is expanded any more.
  bool useTilingPatternFill() override { return true; }
  bool useDrawForm() override { return Failed(); }
  bool tilingPatternFill(GfxState* state, Gfx* gfx, Catalog* cat, GfxTilingPattern* tPat, const double* mat, int x0,
                         int y0, int x1, int y1, double xStep, double yStep) override;

  void startPage(int pageNum, GfxState* state, XRef* xref) override;
  void saveState(GfxState* state) override;
  void restoreState(GfxState* state) override;
  void updateFont(GfxState* state) override;

  void stroke(GfxState* state) override;
  void fill(GfxState* state) override;
  void eoFill(GfxState* state) override;
  void clip(GfxState* state) override;
  void eoClip(GfxState* state) override;
  void clipToStrokePath(GfxState* state) override;

  void beginTextObject(GfxState* state) override;
  void endTextObject(GfxState* state) override;
  void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX, double originY,
                CharCode code, int nBytes, const Unicode* u, int uLen) override;

  void drawImageMask(GfxState* state, Object* ref, Stream* str, int width, int height, bool invert, bool interpolate,
                     bool inlineImg) override;
  void drawImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                 bool interpolate, const int* maskColors, bool inlineImg) override;
  void drawMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                       bool interpolate, Stream* maskStr, int maskWidth, int maskHeight, bool maskInvert,
                       bool maskInterpolate) override;
  void drawSoftMaskedImage(GfxState* state, Object* ref, Stream* str, int width, int height, GfxImageColorMap* colorMap,
                           bool interpolate, Stream* maskStr, int maskWidth, int maskHeight,
                           GfxImageColorMap* maskColorMap, bool maskInterpolate) override;
  void beginTransparencyGroup(GfxState* state, const double* bbox, GfxColorSpace* blendingColorSpace, bool isolated,
                              bool knockout, bool forSoftMask) override;
  void endTransparencyGroup(GfxState* state) override;
  void paintTransparencyGroup(GfxState* state, const double* bbox) override;
  void setSoftMask(GfxState* state, const double* bbox, bool alpha, Function* transferFunc,
                   GfxColor* backdropColor) override;
  void clearSoftMask(GfxState* state) override;

 private:
  bool Add(standin::PageDrawing drawing);
  void Fail(const std::string& failure);
  void AddClip(GfxState* state, standin::FillRule rule);
  void AddFill(GfxState* state, standin::FillRule rule);
  // A path stroked with the graphics state's pen.
  void AddStroke(GfxState* state, standin::PagePath path);
  std::shared_ptr<standin::PageImage> ReadImage(Stream* str, int width, int height, GfxImageColorMap* colorMap);
  // Alpha of a mask image resampled to width x height; false when it cannot be read.
  bool ReadMask(Stream* maskStr, int maskWidth, int maskHeight, GfxImageColorMap* maskColorMap, bool invert,
                standin::PageImage& image);
  void AddImage(GfxState* state, std::shared_ptr<standin::PageImage> image);
  // Adds what is drawn within box (points on the page) to the transparent part when it is drawn
  // with an alpha below 1 or a blend mode other than normal.
  void NoteTransparency(GfxState* state, double alpha, const PageBox& box);
  // False while a soft mask is drawn: its drawing is no drawing of the page.
  bool DrawsThePage() const;

  PictureBudget& m_budget;
  XRef* m_xref;
  PageBuilder m_page;
  int32_t m_clip = -1;
  // Whether a soft mask of the graphics state covers what is drawn.
  bool m_softMasked = false;
  struct Saved {
    int32_t clip;
    bool softMasked;
  };
  std::vector<Saved> m_saved;
  // The transparency groups begun and not ended, true for those that draw a soft mask.
  std::vector<bool> m_groups;
  std::string m_failure;
  PageBox m_transparent;
  std::unique_ptr<GlyphOutliner> m_glyphs;
  // The outlines of the glyphs the text object shows in a clip mode, and whether it showed any:
  // they clip what follows it once it ends.
  standin::PagePath m_textClip;
  bool m_clipsText = false;
};
