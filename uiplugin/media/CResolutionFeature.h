// The printing resolution (class 4123, feature 4123, option ids in dots per inch): derived from the
// data file's resolution table (FDT4115) whenever the media group or the print quality are chosen
// (not while a devmode is read) or the paper changes in the property sheets, bounded by the maximum application
// resolution and the page's pixel limits; answers DC_ENUMRESOLUTIONS; carries the resolution and print-quality level
// into PrintTickets
// ("PageResolution", "PageOutputQuality") and writes "PageResolution" into PrintCapabilities.
#pragma once

#include <windows.h>

#include <vector>

#include "common/featureids/ExtraFeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/printschema/CPageResolutionPCHandler.h"

class CGenericPTHandler;

class CResolutionFeature : public CZoruFeature {
 public:
  // Features read or selected here.
  static constexpr DWORD Resolution = kFeatureResolution;
  static constexpr DWORD PrintQuality = kFeaturePrintQuality;
  static constexpr DWORD QualityLevel = kFeaturePrintQualityLevel;
  static constexpr DWORD MediaGroup = kFeatureMediaGroup;
  static constexpr DWORD MaximumDetail = kFeatureMaximumDetail;
  static constexpr DWORD Economode = kFeatureEconomode;
  static constexpr DWORD MorePasses = kFeatureMorePasses;
  static constexpr DWORD Unidirectional = kFeatureUnidirectionalPrinting;
  static constexpr DWORD MaxAppResolution = 4165;
  static constexpr DWORD RaiseMaxAppResolution = kFeatureCheckPrinterModel;
  static constexpr DWORD PixelLimitSwitch = kFeatureApplicationSettings;
  static constexpr DWORD AreaLimitSwitch = kFeaturePrintMode;
  static constexpr DWORD ReportedResolution = kFeatureRenderingResolution;
  static constexpr DWORD QualityIndex = kFeatureQualityLevel;
  static constexpr DWORD ResolutionText = 4160;
  static constexpr DWORD PaperSize = kFeaturePaperSize;
  static constexpr DWORD PaperDimensionRequester = kFeaturePaperDimensions;
  // Escapes: the resolution is derived again (34 media group, 35 print quality, 41 paper), the
  // print-quality level is chosen (27), a paper's dimensions are asked (10).
  static constexpr LONG PixelLimit = 32767;

  CResolutionFeature();
  ~CResolutionFeature() override;

  [[nodiscard]] DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                           DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                                           int* handled) override;
  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;

  void SchemaInit();
  void VGetResolutionInfoFromDatabase();
  [[nodiscard]] DWORD ResolutionInfoReader(DWORD qualityIndex, LONG horizontalDpi, LONG verticalDpi, LONG resolutionX,
                                           LONG resolutionY);
  void UpdateResolutionLimits();
  SHORT GetMinimumResolutionForFeature(DWORD featureId);
  LONG ISetMaxAppResolution(LONG resolution);
  [[nodiscard]] DWORD SetPrintingResolutionOptionInfo(LONG resolutionX, LONG resolutionY);

  // Read by the tests.
  const PageResolutionSchemaData& SchemaData() const { return m_schema; }
  DWORD PixelLimitFlag() const { return m_bPixelLimit; }
  DWORD AreaLimitFlag() const { return m_bAreaLimit; }

 protected:
  [[nodiscard]] static DWORD OptionDetailsCallback(DWORD index, DWORD optionId, LPCWSTR optionName, void* context);
  [[nodiscard]] DWORD OptionDetails(DWORD index, DWORD optionId, LPCWSTR optionName);
  // The current option of a feature, or the fallback when it cannot be read.
  DWORD CurrentOr(DWORD featureId, DWORD fallback);
  // A devmode's settings are being put into the snapshot.
  bool ReadingDevmode();
  // The resolution a ticket's PageResolution option gives by its sizes (ResolutionX and
  // ResolutionY, the larger of the two), dpi; 0 when it gives none.
  static LONG TicketResolution(CGenericPTHandler& handler);
  // The application's maximum resolution is the automatic one, which the paper bounds.
  bool AutomaticMaximum();
  void SelectFor(DWORD featureId, DWORD optionId);

  PageResolutionSchemaData m_schema;
  // The DC_ENUMRESOLUTIONS answer of one call: (horizontal, vertical) per option.
  std::vector<LONG> m_resolutionPairs;
  bool m_bCollectingPairs = false;
  DWORD m_bPixelLimit;
  DWORD m_bAreaLimit;
  SHORT m_sMinimumResolution;
  SHORT m_sMinimumReportedResolution;
};
