// Auto-rotate (class 4277, pseudo-feature 6432): keeps the auto-rotate engine up to date with the
// printing preferences and the rolls loaded in the printer, decides after every relevant change,
// and tells the previews whether the page is drawn turned and on which roll or sheet.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <map>
#include <memory>

#include "common/autorotate/CAutoRotateInputInfo.h"
#include "common/settings/SettingsValueCodes.h"
#include "common/featureids/FeatureIds.h"
#include "common/tickets/CZoruConcreteFeatureTicketMgr.h"
#include "uiplugin/autorotate/CAutoRotateUI.h"
#include "uiplugin/features/CZoruFeature.h"

class CPrinterService;

class CZoruAutoRotateFeature : public CZoruFeature {
 public:
  // The pseudo-feature served, also the requester of every escape sent.
  static constexpr DWORD FeatureAutoRotate = 6432;
  // The previews told of the decision, and the feature selected once it is made.
  static constexpr DWORD FeatureConceptPreview = kFeaturePreview;
  static constexpr DWORD FeatureDelivery = kFeatureOutputDestination;
  static constexpr DWORD FeatureTargetDimensions = kFeatureTargetDimensions;
  static constexpr DWORD FeaturePaperDimensions = kFeaturePaperDimensions;
  static constexpr DWORD FeatureAutoRotateDone = 6386;
  // Escapes answered and sent.
  // The paper-source option that means any loaded roll, and the media type that takes any roll.
  static constexpr LONG AutomaticSource = kSourceAutomatic;
  static constexpr LONG AnyMedia = 1;
  // The product type whose pages are always portrait and take no chosen roll width.
  static constexpr int ProductTypeFixedPortrait = 3;
  // Product-data keys: width tolerance and offset (micrometres), widest roll (inches).
  static constexpr int KeyWidthTolerance = 10;
  static constexpr int KeyWidthOffset = 11;
  static constexpr int KeyWidestRoll = 14;

  CZoruAutoRotateFeature();
  ~CZoruAutoRotateFeature() override;

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  // 50 reads the loaded rolls again and decides, 51 takes the paper sizes again and decides, 55
  // forgets the loaded media (answering ZORU_FAILURE); every other is refused.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  // The feature has no control of its own: nothing to answer.
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;
  // actionData1 names the changed feature in decimal.
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;

  // The inputs of the engine, each from the snapshot or the printer.
  [[nodiscard]] DWORD SetInstalledRollInfo();
  [[nodiscard]] DWORD SetPaperSourceInfo();
  [[nodiscard]] DWORD SetPageSizeInfo();
  [[nodiscard]] DWORD SetTargetSizeInfo();
  [[nodiscard]] DWORD SetOrientationInfo();
  [[nodiscard]] DWORD SetScaleInfo();
  [[nodiscard]] DWORD SetRotateModeInfo();
  [[nodiscard]] DWORD SetMediaTypeInfo();
  [[nodiscard]] DWORD SetBidiInfo();
  // Decides and sends the decision to the previews; the status of marking the decision made.
  [[nodiscard]] DWORD RunAutoRotate();

  CAutoRotateUI* AutoRotateUI() const { return m_pAutoRotateUI.get(); }
  DWORD LastRotateResult() const { return m_dwLastRotate; }
  bool IsEnabled() const { return m_bEnabled != 0; }

 private:
  bool HasWorkerAndUI() const { return m_pConfigWorker != nullptr && m_pAutoRotateUI != nullptr; }
  bool IsFixedPortraitProduct();
  void ReadProductData();
  // The size feature 4114 reports for a paper option of the given feature; 1 with both lengths
  // positive, else 0.
  DWORD PaperSizeOf(DWORD featureId, LONG* width, LONG* length);
  // That size into the engine by the setter given; ZORU_FAILURE when there was none, like the
  // other inputs, so that the constraint callback can pass it on as a status.
  [[nodiscard]] DWORD SetSizeInfo(DWORD featureId, BOOL (CAutoRotate::*store)(LONG, LONG));
  void ForgetLoadedMedia();
  using InputSetter = DWORD (CZoruAutoRotateFeature::*)();
  // Takes the inputs given into the engine, going on past one that cannot be read.
  void FeedEngine(std::initializer_list<InputSetter> setters);

  CPrinterService* m_pPrinterService = nullptr;
  CAutoRotateInputInfo m_inputInfo;
  CZoruConcreteFeatureTicketMgr m_concreteFeatures;
  std::map<DWORD, DWORD> m_rollWidths;  // option of 4314 -> micrometres
  DWORD m_dwDefaultRollWidthOption = 0;
  LONG m_lAutomaticSource = AutomaticSource;
  std::unique_ptr<CAutoRotateUI> m_pAutoRotateUI;
  int m_bEnabled = 0;
  int m_bOpened = 0;
  DWORD m_dwOrientationOption = 1;
  DWORD m_dwLastRotate = 0;
  DWORD m_dwRotationOption = 0;
};
