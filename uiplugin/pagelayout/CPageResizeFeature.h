// Page resize (class 4120): how the document page is put on the paper (feature 4120: 1 actual size,
// 2 on another paper, the print-document-on target 4121, 3 by the percentage 4131), kept in step
// with the paper size 4114. Oversize papers get oversize twins among the targets, and only targets
// of the paper's own kind (oversize or not) are offered. The mode is PageScaling in PrintTickets. A
// percentage that makes the page wider than the widest paper is refused.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruOption.h"
#include "uiplugin/model/TargetPaperRecord.h"
#include "uiplugin/printschema/CPageScalingSchemaData.h"

class CPageResizeFeature : public CZoruFeature {
 public:
  static constexpr DWORD OversizeBit = 0x2000;
  static constexpr DWORD OversizeLabelString = 5478;
  // Marking modes of the targets.
  static constexpr DWORD MarkOversizeTargets = 1;
  static constexpr DWORD MarkStandardTargets = 2;
  // The refusal of a scale that makes the page wider than the widest paper, and its caption.
  static constexpr DWORD ScaleTooWideString = 8645;
  static constexpr DWORD ScaleCaptionString = 8646;

  CPageResizeFeature();

  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD AddOptionsByFeature(_TPrivateDm* privateDevmode) override;
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  // Settings loaded into a model already built: the targets are marked for the paper loaded, as
  // the sheets mark them when they open, so that every road offers only the targets it takes; a
  // custom target's size follows the target loaded.
  [[nodiscard]] DWORD OnSnapshotUpdateFromDevmode(DWORD* featureId) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;

  // Puts the size of a custom target into the data-only features 4322 and 4323.
  [[nodiscard]] DWORD SetPDODimensionDummyFeature();
  [[nodiscard]] DWORD AddCustomPaper(const TargetPaperRecord* record);
  bool OversizeEnabled() const { return m_bOversizeEnabled != 0; }
  DWORD TargetMarkingMode() const { return m_nTargetMarkingMode; }
  const CPageScalingSchemaData& SchemaData() const { return m_schema; }
  DWORD SchemaOptionCount() const { return m_nSchemaOptionCount; }

 private:
  [[nodiscard]] static DWORD PDOPaperSizeOptionInfoDetailsCB(DWORD optionId, _ZORU_OPTION* record, void* context);
  [[nodiscard]] static DWORD ProcessPaperSizeOptionDetails(DWORD index, DWORD optionId, LPCWSTR optionName,
                                                           void* context);
  [[nodiscard]] static DWORD CollectScalingOption(DWORD index, DWORD optionId, LPCWSTR optionName, void* context);
  void FillSchemaOptions();
  [[nodiscard]] DWORD AddOversizePaperSizeOptionToSnapshot(DWORD optionId, const _ZORU_OPTION* standard);
  [[nodiscard]] DWORD CreateOversizePaperSizeFromStandardPaperSize(const _ZORU_OPTION* standard,
                                                                   _ZORU_OPTION* oversize);
  // The category of a paper-size option; -1 when it cannot be read.
  LONG PaperCategory(DWORD optionId);
  bool IsPaperOption(DWORD optionId);
  DWORD Current(DWORD featureId, DWORD* optionId);
  [[nodiscard]] DWORD Select(DWORD featureId, DWORD optionId, DWORD kind, DWORD allowReentry = 0);
  // A scale that makes the page wider than the widest paper across its narrower side is refused in
  // words naming the scales that fit, and the scale before it (or the largest that fits) comes back.
  void RefuseScaleBeyondWidestPaper();
  // The widest paper the printer takes, in inches; 0 when the product data does not say.
  double WidestPaperInches();
  // Shows or hides each target by its kind under the marking mode.
  void MarkTargets();
  // The marking mode from the current paper (oversize targets for an oversize paper only), then
  // MarkTargets.
  void MarkTargetsForPaper();
  [[nodiscard]] DWORD MarkTarget(DWORD optionId);
  [[nodiscard]] DWORD SchemaInit();
  [[nodiscard]] DWORD ScaleImageableArea(PageImageableData* imageable);
  // Every form of the custom paper size without borderless printing becomes a target paper.
  [[nodiscard]] DWORD AddCustomPaperList(const escape::CustomFormMap& forms);
  [[nodiscard]] DWORD TicketToDevmode(IXMLDOMDocument2* printTicket);
  [[nodiscard]] DWORD DevmodeToTicket(IXMLDOMDocument2* printTicket);

  std::vector<std::pair<DWORD, LocalRecord<_ZORU_OPTION>>> m_pendingTargets;
  DWORD m_nSchemaOptionCount;
  DWORD m_bOversizeEnabled;
  WCHAR m_wszOversizeLabel[MAX_PATH];
  CPageScalingSchemaData m_schema;
  DWORD m_nTargetMarkingMode;
  // The named options of 4120 while the description is made.
  struct ScalingOption {
    DWORD optionId;
    std::u16string name;
    std::u16string displayName;
    DWORD identity;
  };
  std::vector<ScalingOption> m_scalingOptions;
};
