// The colour-calibration features of PrintTickets: reads the ticket's page colour management into
// the colour-management features 4138, 4154, 4155 and derives the states 4324 and 4325; writes
// the printer utility's path and whether the loaded media is due for calibration into outgoing
// PrintTickets and PrintCapabilities.
#pragma once

#include <windows.h>

#include <string>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CPrinterService;
class CPSHandler;

class CBPEFeature : public CZoruFeature {
 public:
  // The snapshot writes are made on behalf of the page colour management unless the model gives
  // the feature to another class.
  static constexpr DWORD ColourManagementClass = 4138;
  static constexpr DWORD FeaturePageColorManagement = kFeatureColorManagement;
  static constexpr DWORD FeatureFollower = 4154;
  static constexpr DWORD FeatureProductTypeThree = 4155;
  static constexpr DWORD FeatureStateA = kFeatureCalibrationInUse;
  static constexpr DWORD FeatureStateB = kFeatureCalibrationFromApplication;

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;

  // "true" when the loaded media needs calibration, else "false".
  bool GetCalibrationDue(std::u16string& due);
  // The printer is on a network port, or on a USB port whose printer answered.
  bool IsBpeAvailable();

 private:
  // The controller's printer service of the moment (it may be made anew while the object lives).
  CPrinterService* PrinterService() const;
  // S_OK, or the failure of a ticket that could not be read; a choice the worker refuses is kept.
  [[nodiscard]] HRESULT setQXColorMgmtFromTicket(IXMLDOMDocument2* printTicket);
  void setColorMgmtConstraint();
  [[nodiscard]] DWORD Select(DWORD featureId, DWORD optionId, LPCWSTR method);
  // The printer utility's path when the utility is there and the printer can take part.
  bool UtilityPath(std::u16string& path);

  IZoruConfigFeatureDataReader* m_pFeatureDataReader = nullptr;
};
