// The operations through which the feature objects read and change the feature snapshot. Every
// change is checked against the owner of the feature id (the class id the controller recorded
// for it), so that one feature class cannot alter another class's feature. The worker also
// gives access to the printer, routes escapes between feature objects, holds the printer's
// loaded media and keeps the paper-source and media-type alerts up to date.
// Its statuses are used or discarded saying why.
#pragma once

#include <windows.h>

#include <memory>

#include "common/hostio/CHstIOWrapper.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/worker/IZoruWorkerHost.h"
#include "uiplugin/model/FeatureEscapes.h"

class IZoruSnapShot;

class CZoruConfigWorker {
 public:
  // Called for each option from the last position to the first, numbered 0 upwards.
  using OptionDetailsCallback = DWORD (*)(DWORD index, DWORD optionId, LPCWSTR optionName, void* context);
  // Called with a fresh copy of each option's record, which the callback owns unless it returns
  // ZORU_FAILURE.
  using OptionInfoCallback = DWORD (*)(DWORD optionId, _ZORU_OPTION* record, void* context);

  // The class of the paper size with custom forms, owner of the removable tree-view options.
  static constexpr DWORD CustomPaperSizeClass = 4233;
  // The alert triangles and their escapes.
  static constexpr DWORD AlertsClass = 4281;
  // Alert states: the selection matches the loaded media, or it does not.
  static constexpr int AlertMatch = 1;
  static constexpr int AlertMismatch = 3;

  explicit CZoruConfigWorker(IZoruWorkerHost* host);
  virtual ~CZoruConfigWorker();
  CZoruConfigWorker(const CZoruConfigWorker&) = delete;
  CZoruConfigWorker& operator=(const CZoruConfigWorker&) = delete;

  // A copy of the option's record (the default option's when it has none).
  [[nodiscard]] virtual DWORD GetOptionInfo(DWORD featureId, DWORD optionId, _ZORU_OPTION* record);

  // The printer.
  [[nodiscard]] DWORD GetPrinterHandle(HANDLE* printer);
  // *buffer may be null: a zeroed local-heap block of 260 characters is made, which the caller frees.
  [[nodiscard]] DWORD GetPrinterName(LPWSTR* buffer);
  [[nodiscard]] DWORD GetDriverName(LPWSTR* buffer);

  // Reads, forwarded to the snapshot.
  DWORD GetAssociatedCurrentControlState(DWORD featureId);
  // 1 when the current selections meet the data file's application conditions of the mode, else
  // 0; 1 also when there is no model to ask (the thread's last error then says so).
  DWORD GetRawModeSettings(DWORD mode);
  [[nodiscard]] DWORD GetDefaultOption(DWORD featureId, DWORD* optionId);
  [[nodiscard]] DWORD GetOptionCategoryForOptionID(DWORD featureId, DWORD optionId, DWORD* category);
  [[nodiscard]] DWORD GetOptionInfo(DWORD position, DWORD featureId, DWORD* optionId, LPWSTR name, DWORD* bitmapId,
                                    DWORD* iconId, DWORD* optionState);
  [[nodiscard]] DWORD GetOptionIDForString(DWORD featureId, LPCWSTR name, DWORD* optionId);
  DWORD GetOptionCount(DWORD featureId);
  [[nodiscard]] DWORD GetFeatureInfo(const DWORD* featureId, _FEATURE_INFO** info);
  [[nodiscard]] DWORD GetCurrentSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue);
  [[nodiscard]] DWORD IsSupportOption(DWORD featureId, DWORD optionId, DWORD* flag);
  [[nodiscard]] DWORD GetPreviousSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue);
  [[nodiscard]] DWORD IsOptionValidForFeature(DWORD featureId, DWORD optionId, DWORD* flag);
  // Whether a constraint holding now took the option out of its feature: it is the printer's
  // option still, given back once the setting that took it changes.
  bool IsOptionTakenByConstraints(DWORD featureId, DWORD optionId);
  DWORD IsFeaturePresent(DWORD featureId);
  [[nodiscard]] DWORD IsOptionPresentInFeature(DWORD featureId, DWORD optionId, DWORD* flag);
  [[nodiscard]] DWORD GetOptionNameFromOptionID(DWORD featureId, DWORD optionId, LPWSTR name);
  [[nodiscard]] DWORD GetClassIDForFeature(DWORD featureId, DWORD* classId);
  [[nodiscard]] DWORD EnumOptionsofFeature(DWORD featureId, OptionDetailsCallback callback, void* context);
  [[nodiscard]] DWORD EnumOptionInfoOfFeature(DWORD featureId, OptionInfoCallback callback, void* context);

  // Changes on behalf of a feature class, checked against the feature's owner.
  [[nodiscard]] DWORD IsOwnerOfFeature(DWORD classId, DWORD featureId, DWORD* isOwner);
  [[nodiscard]] DWORD RemoveOption(DWORD classId, const DWORD* featureId, const DWORD* optionId);
  [[nodiscard]] DWORD RemoveTreeViewOption(DWORD classId, const DWORD* featureId, const DWORD* optionId);
  // The worker takes the record: a refused one is freed.
  [[nodiscard]] DWORD AddOption(DWORD classId, DWORD featureId, DWORD optionId, _ZORU_OPTION* record, DWORD atEnd);
  [[nodiscard]] DWORD SetOptionInfo(DWORD classId, DWORD featureId, DWORD optionId, const _ZORU_OPTION* record);
  [[nodiscard]] DWORD SetCurrentSelectedOption(DWORD classId, const DWORD* featureId, const DWORD* optionId, DWORD kind,
                                               DWORD userSelected, DWORD resetUser, DWORD allowReentry);
  [[nodiscard]] DWORD SetCurrentSelectedOptionWithoutConstraints(DWORD classId, const DWORD* featureId,
                                                                 const DWORD* optionId);
  [[nodiscard]] DWORD SetAssociatedControlState(DWORD classId, DWORD featureId, DWORD state);
  [[nodiscard]] DWORD SetFeatureState(DWORD classId, DWORD featureId, DWORD state);
  [[nodiscard]] DWORD SetOptionState(DWORD classId, DWORD featureId, DWORD optionId, DWORD state);
  [[nodiscard]] DWORD AddInfoToFeature(DWORD classId, DWORD featureId, DWORD optionId,
                                       _TREEVIEW_FEATURE_INFO* treeViewInfo);
  [[nodiscard]] DWORD RemoveOptions(DWORD featureId);
  [[nodiscard]] DWORD SetFeatureUpperLimit(DWORD featureId, const LONG* value);
  [[nodiscard]] DWORD SetFeatureLowerLimit(DWORD featureId, const LONG* value);

  // The controller's object of a feature class; null when it has none.
  IZoruFeature* FeatureClassObject(DWORD classId);
  // An escape to the object that owns the target feature.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD targetFeatureId, DWORD escapeId, void* in,
                                    void* out);

  // The printer's loaded media and the alerts of the selected paper source and media type.
  [[nodiscard]] DWORD GetHostMediaInfo(DWORD index, _TMediaInfo* media);
  [[nodiscard]] DWORD UpdatePaperSourceAlert();
  void UpdateMediaTypeAlert();

  // What the feature objects reach through the worker.
  IZoruSnapShot* GetSnapShot() const { return m_pHost->GetSnapShot(); }
  CPrinterService* GetPrinterService() const { return m_pHost->GetPrinterService(); }
  HMODULE GetResourceModule() const { return m_pHost->GetResourceModule(); }
  bool ConstraintsAwaited() const { return m_pHost->ConstraintsAwaited(); }
  CZoruProductDataTicketMgr* ProductDataManager() const { return m_pProductData.get(); }
  CHstIOWrapper& HostIOWrapper() { return m_hostIOWrapper; }

 private:
  enum class Guard { Strict, Lenient };
  // Whether a change of the feature on behalf of the class may go on; a refusal is logged.
  bool Admits(Guard guard, DWORD classId, DWORD featureId, LPCWSTR method, LPCWSTR ownerFormat);
  // The object of the class that owns the feature (class 0 for a feature the snapshot lacks).
  IZoruFeature* OwnerObject(DWORD featureId);
  [[nodiscard]] DWORD CopyPrinterText(LPWSTR* buffer, LPCWSTR method, bool driverName);
  // The alert of the selected input source or media type against the loaded media: whether the
  // selected input's medium fits.
  template <typename Fits>
  int InputAlert(Fits&& fits);
  int SourceAlert();
  int MediaTypeAlert();
  [[nodiscard]] DWORD SendAlert(DWORD escapeId, int alert);

  CHstIOWrapper m_hostIOWrapper;
  IZoruWorkerHost* m_pHost;
  std::unique_ptr<CZoruProductDataTicketMgr> m_pProductData;
};
