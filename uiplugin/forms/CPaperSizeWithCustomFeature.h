// The paper size (4114) of a printer whose model gives it class 4233: the paper size with custom
// forms. Besides the printer's paper table it offers the user's own forms (stored per user in the
// registry, older stored layouts converted on the way), the forms a devmode carries and the print
// server's user forms, each with its oversize twin when the model makes oversize papers. Every
// form is an option of its own: in the tree view, the device capabilities, the devmode, PrintTickets
// and PrintCapabilities. Other features and the custom paper editor add, select and delete forms
// through its escapes; it keeps the paper kind, the borderless setting saved with a form and the
// margins of the selected form in step with the user's choice.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/model/CustomFormRecords.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/FeatureEscapes.h"
#include "uiplugin/printschema/CPageImageablePTHandler.h"
#include "common/featureids/ExtraFeatureIds.h"

class CPaperSizeWithCustomFeature : public CZoruPaperSizeFeature {
 public:
  static constexpr DWORD PaperSizeWithCustomClass = 4233;
  static constexpr DWORD CustomPaperRequester = 6023;
  static constexpr DWORD TargetPaperFeature = kFeatureTargetPaper;
  static constexpr DWORD PaperDimensionDisplay = kFeaturePaperDimensions;
  static constexpr DWORD PdoDimensionDisplay = kFeatureTargetDimensions;
  static constexpr DWORD QuickSetFeature = kFeatureQuickSets;
  static constexpr DWORD AutoRotateFeature = 6432;
  static constexpr DWORD ResolutionFeature = kFeatureResolution;
  static constexpr DWORD BorderlessFeature = kFeatureBorderlessPrinting;
  static constexpr DWORD BorderlessConditionFeature = kFeatureOrientation;
  static constexpr DWORD MarginSizeFeature = kFeatureMargins;
  static constexpr DWORD LayoutModeFeature = kFeatureMarginsLayoutMode;
  static constexpr DWORD LayoutOptionsFeature = kFeatureMarginsLayoutOptions;
  static constexpr DWORD TreeViewOkFeature = kFeaturePaperSizeTreeOK;
  static constexpr DWORD TreeViewCancelFeature = kFeaturePaperSizeTreeCancel;
  static constexpr DWORD TreeViewSelectionFeature = 6418;
  static constexpr DWORD MoreOption = 99999;
  static constexpr DWORD CustomGroupOption = 19100;
  static constexpr DWORD CustomGroupString = 1018;
  static constexpr DWORD FirstCustomOptionId = 1000;
  static constexpr WCHAR StoreKey[] = u"QXCustomForms";
  // The paper kind (4161).
  static constexpr DWORD PaperKindStandard = 1;
  static constexpr DWORD PaperKindCustom = 4;
  // The value carriers of the selected custom paper.
  static constexpr DWORD WidthCarrier = 4150;
  static constexpr DWORD LengthCarrier = 4151;
  static constexpr DWORD LeftMarginCarrier = 4146;
  static constexpr DWORD TopMarginCarrier = 4147;
  static constexpr DWORD RightMarginCarrier = 4148;
  static constexpr DWORD BottomMarginCarrier = 4149;
  // The user's own borderless choice, kept while a custom form's own setting stands in for it:
  // option 1 none kept, else the borderless option plus one (2 off, 3 on).
  static constexpr DWORD OwnBorderlessCarrier = 4152;
  static constexpr DWORD NoOwnBorderless = 1;

  // The limits of a custom size, micrometres.
  using Limits = escape::CustomPaperLimits;
  static bool WithinLimits(const Limits& limits, LONG width, LONG length);
  // The private PrintSchema name of a form, without or with the "ns0000:" prefix.
  static std::u16string SchemaNameOf(const REGCUSTOMFORM& form, bool prefixed);

  CPaperSizeWithCustomFeature();
  ~CPaperSizeWithCustomFeature() override;

  [[nodiscard]] DWORD FeatureUnInit() override;
  [[nodiscard]] DWORD CreateOptionPost() override;
  [[nodiscard]] DWORD AddOptionsByFeature(_TPrivateDm* privateDevmode) override;
  [[nodiscard]] DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) override;
  [[nodiscard]] DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) override;
  [[nodiscard]] DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** buffer) override;
  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                           DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                                           int* handled) override;
  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnApplySettings() override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;
  [[nodiscard]] DWORD OnKillFocusNotify(DWORD featureId, void* unused, LONG_PTR value) override;
  [[nodiscard]] DWORD getFeatureCustomData(DWORD featureId, void* buffer) override;

  // The form store.
  [[nodiscard]] DWORD FetchCustomPapers(_TPrivateDm* privateDevmode);
  [[nodiscard]] DWORD fetchServerCustomForm(HANDLE printer, const Limits* limits);
  void addCustomOptionsFromDevmode(_TPrivateDm* privateDevmode);
  // Takes the form when it answers ZORU_SUCCESS; a refused form stays the caller's.
  [[nodiscard]] DWORD AddCustomPaper(OwnedCustomForm& form);
  void generateOversizeCustomFormAndAddtoSnapshot(const REGCUSTOMFORM* form);
  DWORD GetNextCustomOptionID();
  [[nodiscard]] DWORD reportCustomSizes(DWORD kind, void* output);
  OwnedCustomForm VCloneRegCustomFormStruct(const REGCUSTOMFORM& form, bool oversize);
  // True when the form became an option.
  bool VAddCustomPapertoUIandtoRegistryIfRequired(OwnedCustomForm form, HKEY key);

  // Selection, margins and notifications.
  [[nodiscard]] DWORD UpdatePaperKind();
  [[nodiscard]] DWORD SetPaperKind(DWORD option);
  // The form's own borderless setting stands in for the user's while the form is the paper: the
  // user's choice is kept aside, and the control greyed unless the printer prints directly.
  DWORD ProcessBorderlessForCustom(DWORD optionId);
  // The paper is no custom form (any more): the user's own borderless choice kept aside comes
  // back (unless another choice stands for it, as a ticket's), and the control its state before
  // the form greyed it.
  DWORD GiveBorderlessBack(bool restoreChoice = true);
  // The form that is the paper takes its own borderless setting again when the current one is
  // another (a medium that refused it may allow it now); nothing for another paper.
  DWORD FormBorderlessWhereAllowed();
  // The current paper's borderless handling: ProcessBorderlessForCustom for a form, else
  // GiveBorderlessBack; ZORU_FAILURE when the paper cannot be read.
  DWORD BorderlessFollowsPaper();
  [[nodiscard]] DWORD CustomMarginCalculation();
  [[nodiscard]] DWORD CustomPaperSizeMarginReader(float top, float bottom, float left, float right);

  // What the store holds, for the callers that read it.
  const std::list<REGCUSTOMFORM*>& Forms() const { return m_userCustomFormsList; }
  const REGCUSTOMFORM* FormOf(DWORD optionId) const;
  LONG CustomFormCount() const { return m_iCustomFormCount; }
  bool IsCustomOption(DWORD optionId);

 private:
  bool HasWorker(LPCWSTR method);
  // An id a stored form may keep: a custom id (1000 up, 16 bits, no oversize bit) no paper or
  // form has.
  bool IsFreeCustomId(DWORD optionId);
  // An id below the custom ids no paper or form has (a print-server form's place in its list).
  bool IsFreeServerId(DWORD optionId);
  // Drops the forms held for an earlier snapshot when the worker's snapshot is another.
  void ForgetFormsOfAnotherSnapshot();
  [[nodiscard]] DWORD ReadLimits(Limits* limits);
  // Loads the store when it is still empty (a conversion without the property sheets).
  void LoadStore();
  bool FormsPresent() const { return m_iCustomFormCount != 0; }
  void CountCustomPapers(LONG change);
  // Adds a form and, when the model makes oversize papers, its twin; counts what was added.
  void AddCountedForm(OwnedCustomForm form);
  void ReadStoredForms(HKEY key, const Limits& limits);
  bool ConvertLegacyForm(HKEY key, DWORD index, const std::u16string& name, const Limits& limits, OwnedCustomForm* out);
  void RebuildArraysForUi();
  void PushPreviousSelection(DWORD featureId);
  [[nodiscard]] DWORD SelectCustomPaper(DWORD optionId, DWORD kind, DWORD userSelected);
  [[nodiscard]] DWORD PaperDimensionOfForm(DWORD escapeId, void* in, void* out, DWORD baseStatus);
  [[nodiscard]] DWORD AddCustomPaperEscape(void* in);
  [[nodiscard]] DWORD DeleteCustomPaperEscape(void* in);
  [[nodiscard]] DWORD SelectCustomPaperEscape(void* in);
  [[nodiscard]] DWORD RestorePaperEscape();
  [[nodiscard]] DWORD FindPaperEscape(void* in, void* out);
  [[nodiscard]] DWORD PaperDetailsEscape(void* in, void* out);
  [[nodiscard]] DWORD DWCopyPaperSizeInformation(PAPERSIZEDETAILS* details, DWORD optionId, LPCWSTR name, LONG width,
                                                 LONG length);
  [[nodiscard]] DWORD GetDefaultPaperSizeDetails(PAPERSIZEDETAILS* details);
  [[nodiscard]] DWORD setOptionsFromPrintTicketToDevmode(const std::u16string& optionName, LONG width, LONG length);
  void ScaleImageableAreaForMargins(LONG pageWidth, LONG pageHeight, PageImageableData* imageable) const;
  template <DWORD Id, escape::To Receiver = escape::To::Any>
  void NotifyEscape(DWORD target, escape::InOfT<Id, Receiver>* in = nullptr,
                    escape::OutOfT<Id, Receiver>* out = nullptr) {
    escape::Notify<Id, Receiver>(m_pConfigWorker, kFeaturePaperSize, target, in, out);
  }
  template <DWORD Id, escape::To Receiver = escape::To::Any>
  [[nodiscard]] DWORD SendEscape(DWORD target, escape::InOfT<Id, Receiver>* in = nullptr,
                                 escape::OutOfT<Id, Receiver>* out = nullptr) {
    return escape::Send<Id, Receiver>(m_pConfigWorker, kFeaturePaperSize, target, in, out);
  }

  std::map<DWORD, OwnedCustomForm> m_customFormsByOptionId;
  std::list<REGCUSTOMFORM*> m_userCustomFormsList;
  DWORD m_dwLastOptionId;
  LONG m_iCustomFormCount;
  DWORD m_bTreeViewHeaderPending;
  DWORD m_bUiOpened;
  // The borderless control's state before a form greyed it; 0 while no form has.
  DWORD m_borderlessControlState = 0;
  // The identity of the snapshot the forms were added to; 0 before any.
  std::uint64_t m_storeSnapshot = 0;
};
