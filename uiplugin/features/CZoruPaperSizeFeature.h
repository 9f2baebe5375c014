// The feature class of the paper size (4114). It turns the printer's paper table (the data file's
// standard papers with their sizes, and their oversize twins when the model has the oversize
// feature) into what the platform's device capabilities and the public devmode need: one position
// per paper, shared by the paper values, names and sizes, and the value each option reports as
// dmPaperSize. It moves the paper between the snapshot and PrintTickets (PageMediaSize and the
// imageable size from the margins), describes the papers in PrintCapabilities, answers the other
// features' paper escapes and adjusts the imageable area the document interface asks for.
#pragma once

#include <windows.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "common/featureids/FeatureIds.h"
#include "common/ownership/LocalBlock.h"
#include "common/tickets/CZoruPaperSizeTicketMgr.h"
#include "uiplugin/features/CZoruFeatureWithMRU.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruOption.h"

class CTarnuSettingsManager;

class CZoruPaperSizeFeature : public CZoruFeatureWithMRU {
 public:
  // An oversize twin is its paper's option id with this bit; its reported value also clears 0x400.
  static constexpr DWORD OversizeBit = 0x2000;
  static constexpr DWORD TwinReportedClearBit = 0x400;
  static constexpr size_t PaperNameChars = 64;  // one DC_PAPERNAMES entry, terminator included
  static constexpr DWORD OversizeLabelString = 5478;
  static constexpr WCHAR OversizePrefix[] = u"Oversize: ";
  static constexpr WCHAR TwinNameSpace[] = u"ns0000:";
  static constexpr WCHAR TwinVocabPrefix[] = u"QX_OVERSIZE_";

  // Escapes this class answers.

  // Neighbour features.
  static constexpr DWORD OversizeFeature = kFeatureOversizePapers;
  static constexpr DWORD PaperKindFeature = 4161;
  static constexpr DWORD PaperKindOversize = 5;
  static constexpr DWORD PageResizeFeature = kFeatureResizingOptions;
  static constexpr DWORD MarginFactorFeature = kFeatureMargins;
  static constexpr DWORD ImageEnlargementFeature = kFeatureBorderlessMode;

  // Paper-size option categories.
  static bool IsStandardPaper(DWORD category) { return category <= 1; }
  static bool IsOversizeTwin(DWORD category) { return papercategory::IsOversizeTwinOfPaper(category); }
  static bool IsCustomForm(DWORD category) { return papercategory::IsCustomForm(category); }
  static bool IsListedPaper(DWORD category) { return IsStandardPaper(category) || IsOversizeTwin(category); }
  // The oversize twin of a standard paper (category 0 or 1; false for any other): the whole record
  // with category 4 or 5, no string id, the twin's PrintSchema names and "Oversize: " before the
  // option name; the display names take the given prefix. The state is left as the paper's.
  static bool FillOversizeTwin(const _ZORU_OPTION& standard, const std::u16string& displayPrefix, _ZORU_OPTION* twin);
  static constexpr DWORD MoreEntryCategory = 8;

  // The kinds of array FetchValuesForPaperSize builds.
  enum ArrayKind : DWORD { KindCount = 0, KindIndices = 1, KindNames = 2, KindDimensions = 3, KindReported = 5 };

  // The margins and sizes OnAdjustImageableArea reads from the private block's settings.
  struct LayoutSettings {
    DWORD paperWidth = 0;
    DWORD paperHeight = 0;
    DWORD targetWidth = 0;
    DWORD targetHeight = 0;
    DWORD leftMargin = 0;
    DWORD rightMargin = 0;
    DWORD topMargin = 0;
    DWORD bottomMargin = 0;
    DWORD scalingPercentage = 0;
    DWORD rotationMode = 0;
    LONG scalingMode = 0;
  };

  // The page-size record of the PrintTicket conversions.
  struct TicketPaper {
    LONG width = 0;   // micrometres
    LONG length = 0;  // micrometres
    std::u16string optionName;
  };

  CZoruPaperSizeFeature();
  ~CZoruPaperSizeFeature() override;

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD CreateOptionPost() override;
  // Adds an oversize twin of every standard paper when the model has the oversize feature;
  // ZORU_FAILURE (no twins) when it has not.
  [[nodiscard]] DWORD AddOptionsByFeature(_TPrivateDm* privateDevmode) override;
  [[nodiscard]] DWORD GetTreeViewOptionDetails(_TREEVIEW_FEATURE_INFO* treeViewInfo) override;
  [[nodiscard]] DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) override;
  // A value no paper reports writes the default option and answers ZORU_FAILURE.
  [[nodiscard]] DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) override;
  // Eight bytes, width and length in tenths of a millimetre rounded up; null for a paper without
  // a size; untouched for a custom form.
  [[nodiscard]] DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** buffer) override;
  [[nodiscard]] DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                           DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                                           int* handled) override;
  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnAdjustImageableArea(HANDLE hPrinter, DEVMODEW* devmode, RECTL* imageableArea,
                                            _TPrivateDm* privateDevmode, int* handled) override;

  // The paper table and its arrays.
  [[nodiscard]] DWORD FetchValuesForPaperSize(DWORD kind);
  [[nodiscard]] DWORD FillPaperSizeInfo();
  DWORD CleanPaperSizeInfo();
  [[nodiscard]] DWORD PaperSizeOptionDetails(DWORD position, DWORD optionId, LPCWSTR optionName);
  [[nodiscard]] DWORD cacheIndexSequence(DWORD kind, DWORD optionId, DWORD* position);
  [[nodiscard]] DWORD GetPaperPosition(DWORD optionId, DWORD* position);
  DWORD GetTotalPaperCount(DWORD* count);
  void LoadPaperExtents();
  // The positions of the papers ready in the printer: on a roll printer, every standard paper of
  // the paper list as wide as the widest loaded roll or narrower (cut from it upright); none while
  // the printer reports no roll loaded.
  [[nodiscard]] std::vector<DWORD> ReadyPaperPositions();

  // The PrintTicket side.
  [[nodiscard]] DWORD SelectPaperFromTicketSize(const TicketPaper& paper);
  // The option of the printer's paper whose PrintSchema name is the ticket's, prefix aside; 0 for
  // none. The names are there between FillPaperSizeInfo and CleanPaperSizeInfo.
  DWORD PaperOfSchemaName(const std::u16string& ticketName) const;
  [[nodiscard]] DWORD GetMarginsFromDatabase();
  [[nodiscard]] DWORD AddOversizePaperSizeOptionToSnapshot(DWORD optionId, const _ZORU_OPTION* standard,
                                                           DWORD featureId);
  [[nodiscard]] DWORD CreateOversizePaperSizeFromStandardPaperSize(const _ZORU_OPTION* standard,
                                                                   _ZORU_OPTION* oversize);
  [[nodiscard]] DWORD CreateOverSizeTreeViewOption(const _TREEVIEW_FEATURE_INFO* standard,
                                                   _TREEVIEW_FEATURE_INFO** oversize);
  static void ReadLayoutSettings(CTarnuSettingsManager& settings, LayoutSettings* values);
  static void ScaleMarginsToPaper(LayoutSettings* values);

  // What the arrays and counters hold, for the callers that read them.
  DWORD PaperCount() const { return muiPapersizeCount; }
  DWORD PredefinedPaperCount() const { return m_uiPredefinedPaperCount; }
  bool OversizeEnabled() const { return m_bOversizeEnabled != 0; }
  const std::list<LONG>& PreviousSelections() const { return m_PrevSelectionList; }
  const std::vector<std::u16string>& PaperSchemaNames() const { return m_vecPaperSchemaNames; }
  void Margins(float* top, float* bottom, float* left, float* right) const;

 protected:
  const WORD* PaperSizeIndices() const { return BlockAs<WORD>(m_pwPaperSizeIndices); }
  const WCHAR* PaperSizeNames() const { return BlockAs<WCHAR>(m_pwchPaperSizeNames); }
  const POINT* PaperSizeDimensions() const { return BlockAs<POINT>(m_pptPaperSizeDimensions); }

 private:
  // The printer's paper table, read once.
  const std::map<DWORD, _PAPERDETAILS>& Papers();
  // Builds a zero-filled array of the byte size plus one slot; throws on allocation failure.
  static LocalBlock NewArray(size_t bytes, size_t slotBytes, LPCWSTR method);
  // Writes one paper's (and its twin's) entries into the array of the kind.
  void WriteEntries(DWORD kind, DWORD optionId, const _PAPERDETAILS& paper, DWORD position);
  // The option id at a position of the arrays, 0 when none is there.
  DWORD OptionAtPosition(DWORD position) const;
  // The size record of a paper in tenths of a millimetre, rounded up.
  static POINT TenthsOfMillimetre(const POINT& micrometres);
  // Escapes 10 and 29, 19 and 30.
  [[nodiscard]] DWORD PaperDimensionEscape(void* in, void* out);
  [[nodiscard]] DWORD OptionFromSchemaNameEscape(void* in, void* out);
  [[nodiscard]] DWORD SchemaNameFromOptionEscape(void* in, void* out);
  // Selects a paper of feature 4114 from a ticket (kind 6, not by the user, re-entry allowed), and
  // the oversize paper kind with a twin.
  [[nodiscard]] DWORD SelectTicketPaper(DWORD optionId);
  // Reads the oversize label; the prefix of twin names made from it ("Oversize: " without one).
  std::u16string OversizeLabelPrefix();
  std::u16string CurrentOversizePrefix() const;
  bool OversizeFeaturePresent();
  [[nodiscard]] static DWORD PendingOptionCallback(DWORD optionId, _ZORU_OPTION* record, void* context);
  [[nodiscard]] static DWORD PaperSizeOptionDetailsCallback(DWORD position, DWORD optionId, LPCWSTR optionName,
                                                            void* context);

 protected:
  // The arrays, counts and margins that the paper size with custom forms extends.
  LocalBlock m_pwchPaperSizeNames;
  LocalBlock m_pwPaperSizeIndices;
  LocalBlock m_pptPaperSizeDimensions;
  std::map<DWORD, DWORD> m_mapOptionPosition;
  int m_iNextPosition[4];
  DWORD m_cbIndices;
  DWORD m_cbNames;
  DWORD m_cbDimensions;
  LocalBlock m_puiReportedValues;
  LocalBlock m_puiReportedOptionIds;
  std::vector<std::u16string> m_vecPaperSchemaNames;
  std::vector<DWORD> m_vecPaperOptionIds;
  std::list<LONG> m_PrevSelectionList;
  DWORD m_bOversizeEnabled;
  DWORD m_bCountedWithOversize;  // the oversize flag the paper count was made with
  WCHAR m_wchOversizeLabel[MAX_PATH];
  DWORD muiPapersizeCount;
  DWORD m_uiPredefinedPaperCount;
  DWORD m_uiCustomPaperCount;
  float m_fTopMargin;
  float m_fBottomMargin;
  float m_fLeftMargin;
  float m_fRightMargin;
  std::vector<std::pair<DWORD, LocalRecord<_ZORU_OPTION>>> m_vecPendingOptions;
  double m_dMinWidth;
  double m_dMaxWidth;
  double m_dMinLength;
  double m_dMaxLength;
  std::map<DWORD, _PAPERDETAILS> m_mapPaperDetails;
};
