// The per-PDEV render configuration: owns the private PDEV record and fills it at PDEV enable, builds
// the ordered driver commands and the auto-rotate object, computes the page geometry that goes back
// to the platform in GDIINFO with the resolution ratio between the platform's surface and the
// output, and answers the job's questions: page rotation, extents, margins, grey output, RAW
// spooling and the page tests of the RMBP mode.
#pragma once

#include <printoem.h>
#include <winddi.h>
#include <windows.h>

#include <memory>

#include "commonrenderextn/settings/JobMode.h"
#include "commonrenderextn/settings/TOemPdev.h"

class CAutoRotateRender;
class CCrZoruSettingsManager;
class COrderedDriverCmds;
struct _TPrivateDm;

// The page in pixels at the input resolution.
struct _TPageGeometry {
  LONG lScaledPrintableHeight;
  LONG lScaledPrintableWidth;
  LONG lHorizontalOffset;
  LONG lVerticalOffset;
  LONG lLeftMargin;
  LONG lTopMargin;
  LONG lRightMargin;
  LONG lBottomMargin;
  LONG lPageHeight;
  LONG lPageWidth;
  LONG lTargetHeight;
  LONG lTargetWidth;
  LONG lHasHardwareMargins;  // 1 when the device reports an unprintable offset
};

// The output-resolution computation's result.
struct _TResolution {
  LONG lDivisor;
  LONG lOutputResolution;
  LONG lInputResolution;
};

// What the geometry and the output resolution are computed from.
struct TGeometrySummary {
  LONG lScaledPrintableWidth;
  LONG lScaledPrintableHeight;
  LONG lXFactor;  // per mille
  LONG lYFactor;
  LONG lInputResolution;
  DWORD dwScaleType;  // 0 none, 1 centred on the target paper, 2 scaled, 3 fitted to another paper
};

// Colour-matching parameters that the job processor reads.
struct TColorSettings {
  DWORD dwTextDither;
  DWORD dwGraphicsDither;
  DWORD dwPhotoDither;
  WORD wGraphicsColorMap;
  WORD wTextColorMap;
  WORD wPhotoColorMap;
  WORD wGraphicsIntensity;
  WORD wTextIntensity;
  WORD wPhotoIntensity;
  DWORD dwDitherParameter;
  WORD awColorMapParameters[5];
  DWORD dwColorMapOption;
};

class CJobSettings {
 public:
  // Rotation codes and what QueryRotation leaves to whom.
  static constexpr DWORD RotationNone = 0;
  static constexpr DWORD Rotation90 = 3;
  static constexpr DWORD Rotation180 = 4;
  static constexpr DWORD Rotation270 = 6;
  static constexpr DWORD RotatedByRenderer = 1;
  static constexpr DWORD RotatedByDevice = 2;

  // Throws VOZException(E_OUTOFMEMORY) when the record cannot be allocated.
  CJobSettings(PDEVOBJ pdevobj, IPrintOemDriverUni* pOEMHelp);
  ~CJobSettings();
  CJobSettings(const CJobSettings&) = delete;
  CJobSettings& operator=(const CJobSettings&) = delete;

  void VInitPDEV(GDIINFO* pGdiInfo, const DRVENABLEDATA* pUnidrvEnableData, CCrZoruSettingsManager* pManager,
                 DWORD languageType);
  bool BInitOEMPDEVAndCommandList(GDIINFO* pGdiInfo, CCrZoruSettingsManager* pManager, DWORD languageType);
  void VInitGDIINFO(GDIINFO* pGdiInfo);
  WORD ComputeOutputResolutionFromSurface();
  void ComputeOutputResolution(_TResolution* ptResolution, const TGeometrySummary& summary, LONG ratio);
  void CalculateScalingFactor(DWORD scaleType, LONG* xFactor, LONG* yFactor);
  [[nodiscard]] DWORD ComputePageGeometry(WORD paperIndex, const TGeometrySummary& summary, _TPageGeometry* ptGeometry);
  // The size of a paper of the devmode's numbering in tenths of a millimetre.
  bool BGetPaperDimensionsFromPaperIndex(HANDLE hPrinter, const DEVMODEW* pDevmode, LONG paperIndex, SIZEL* size);
  bool IsDevmodeCustomPaper(const DEVMODEW* pDevmode);
  // The private block of a devmode: a 220-byte public part, room for the block, and the block's own
  // size, signature and GUID.
  bool LocatePrivateDevmode(const DEVMODEW* pDevmode, const _TPrivateDm** pptPrivateDm);
  void VResetSettings(const CJobSettings* pOldSettings);
  // How this PDEV prints and which pass it plays, decided where the record's mode and pass fields
  // are set: the export at PDEV set-up and the reset.
  const JobMode& Mode() const { return m_mode; }
  // Decides the mode again from the record; for the print processor's escape that replaces the
  // pass fields.
  void DecideMode();

  [[nodiscard]] DWORD QueryRotation(DWORD* rotationCode);
  DWORD GetPageRotation();
  DWORD GetPageRotationAngle();
  void GetPrintableExtent(LONG* width, LONG* height);
  void GetPageExtent(LONG* width, LONG* height);
  void GetMarginsInDeviceUnits(LONG* left, LONG* right, LONG* top, LONG* bottom);
  [[nodiscard]] DWORD GetAutoRotatePaperSource(LPWSTR paperSource);
  bool GetUnidrvCopies(DWORD* copies, DWORD* needed);
  bool IsGrayscale();
  bool isRAWModeSpoolingEnabled();
  bool isNotFirstPageWithRMBPEnabled();
  bool isLastPageInCopiesWithRMBPEnabled();
  // The flags word of the application that prints the job, from the application table.
  DWORD PrintingApplication() const { return m_poempdev->m_dwApplicationId; }

  _TOemPdev* OemPdev() const { return m_poempdev.get(); }
  const GDIINFO& GdiInfo() const { return m_GdiInfo; }
  const _TPageGeometry* PageGeometry() const { return m_pPageGeometry.get(); }
  const _TResolution& Resolution() const { return m_tResolution; }
  WORD ResolutionRatio() const { return m_wResolutionRatio; }
  const TColorSettings& ColorSettings() const { return m_tColor; }
  COrderedDriverCmds* OrderedDriverCmds() const { return m_pOrderedDriverCmds.get(); }
  // A PDEV reset carries the old job's command list over, with its marks.
  void SetOrderedDriverCmds(std::unique_ptr<COrderedDriverCmds> commands);
  CAutoRotateRender* AutoRotateRender() const { return m_autoRotateRender.get(); }

 private:
  struct LocalFreeDeleter {
    void operator()(void* block) const;
  };

  bool BuildOrderedDriverCmds(CCrZoruSettingsManager* pManager);
  void SaveUnidrvHooks(const DRVENABLEDATA* pUnidrvEnableData);
  void InitColorSettings();
  bool TurnedByAutoRotate() const;
  // Whether the print processor plays the page on a device of the paper printed on, enlarging or
  // reducing it itself (the keep-target flag of the devmode's private block).
  bool PlayedOnPrintedPaper();
  void SetResolutionRatio();
  // The ratio between the input resolution and the platform's surface.
  LONG SurfaceRatio(LONG input, LONG surface) const;
  void PaperSizeFromForms(HANDLE hPrinter, LONG paperIndex, SIZEL* size);
  static void PaperSizeFromDevmode(const DEVMODEW* pDevmode, SIZEL* size);
  void OrientPaper(const DEVMODEW* pDevmode, SIZEL* size) const;
  // The surface of an object-mode capture pass at the preview's resolution: the page is then drawn
  // as the preview picture keeps it.
  void ScaleSurfaceToPreview(GDIINFO* pGdiInfo);
  // The device's unprintable margins as the platform reports them, tenths of a millimetre.
  RECTL HardwareMargins() const;
  void SurfaceExtent(LONG* width, LONG* height) const;

  std::unique_ptr<_TOemPdev, LocalFreeDeleter> m_poempdev;
  JobMode m_mode;
  GDIINFO m_GdiInfo;
  PDEVOBJ m_pDevObj;
  IPrintOemDriverUni* m_pOEMHelp;
  IPrintOemDriverUni* m_pSecondHelper;
  _TResolution m_tResolution;
  WORD m_wResolutionRatio;
  std::unique_ptr<_TPageGeometry, LocalFreeDeleter> m_pPageGeometry;
  TColorSettings m_tColor;
  std::unique_ptr<COrderedDriverCmds> m_pOrderedDriverCmds;
  std::unique_ptr<CAutoRotateRender> m_autoRotateRender;
};
