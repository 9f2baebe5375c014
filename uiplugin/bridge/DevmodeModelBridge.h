// The one way between a printer's devmode and the driver's feature model, whichever road asks
// (a PrintTicket conversion, a property sheet's Apply, a document event, the stored printing
// preferences): the controller builds its model of the printer and the settings manager is made
// ready for it; a devmode's private block is brought into the model; and the model is written back
// into the block, into the public fields the core driver and applications read, and into the
// block's mirror of those fields. The objects are the owner's (the plug-in object's) or, for a
// caller that has none, the bridge's own.
#pragma once

#include <windows.h>
#include <wingdi.h>

#include <functional>
#include <memory>

#include "common/devmode/TPrivateDm.h"

class CZoruConfigController;
class CZoruDevmode;
class CZoruSettingsManager;
class IZoruSnapShot;

class DevmodeModelBridge {
 public:
  // The road a devmode is written on; each keeps its own rules for the public fields.
  enum class Road {
    // After a PrintTicket conversion: every feature; a long paper reported to a colour-calibrating
    // application as 635 x 635.
    Ticket,
    // A property sheet's Apply: only the features shown and enabled.
    Apply,
    // A document event and the stored preferences: every feature; a devmode that names its own
    // paper size (user-defined or none) keeps it, the core driver is told nothing.
    Document,
  };

  // The core driver told the option of one of its own features (feature keyword, option keyword
  // or null for the current option's name).
  using TellCoreDriver =
      std::function<void(const DEVMODEW* devmode, DWORD featureId, LPCSTR featureKeyword, LPCSTR optionKeyword)>;

  struct PublicFieldRules {
    Road road = Road::Document;
    int productType = 0;
    bool bpeReported = false;  // Ticket road: the application reports colour calibration
    TellCoreDriver tellCoreDriver;
  };

  // The owner's objects (not owned); the settings manager may be given later by Build.
  DevmodeModelBridge(CZoruConfigController* controller, CZoruSettingsManager* settings, CZoruDevmode* devmodeObject);
  // Objects of its own, made by Build.
  DevmodeModelBridge();
  ~DevmodeModelBridge();
  DevmodeModelBridge(const DevmodeModelBridge&) = delete;
  DevmodeModelBridge& operator=(const DevmodeModelBridge&) = delete;

  // The controller builds its model of the printer in the mode (CZoruConfigController's modes) and
  // the settings manager is initialised for the printer and handed to the devmode object. False
  // when the model does not stand.
  bool Build(HANDLE printer, DWORD mode);
  // The block's settings into the model (mode non-zero: as the user's selections).
  bool Load(DEVMODEW* devmode, _TPrivateDm* block, DWORD mode);
  // The model into the block's settings; false, with the block as it was, when that fails.
  bool StoreBlock(_TPrivateDm* block);
  // The model into the public fields the road writes, then the block's mirror of them.
  void WritePublicFields(DEVMODEW* devmode, _TPrivateDm* block, const PublicFieldRules& rules);
  // StoreBlock, then WritePublicFields; false when the block could not be written (the public
  // fields are then left alone).
  bool Store(DEVMODEW* devmode, _TPrivateDm* block, const PublicFieldRules& rules);

  // A copy count chosen in the model's copies feature as the user chooses it (the selection, then
  // the notification that runs its constraints). False, with the model as it was, when the model has
  // no copies feature or the count is outside its range.
  bool ChooseCopies(DWORD copies);

  // Product-data key 1 of the controller's data file; 0 when it cannot be read.
  static int ProductType(CZoruConfigController* controller);

  CZoruConfigController* Controller() const { return m_controller; }
  CZoruSettingsManager* Settings() const { return m_settings; }
  CZoruDevmode* DevmodeObject() const { return m_devmodeObject; }
  IZoruSnapShot* Snapshot() const;

 private:
  void WritePaper(DEVMODEW* devmode, DWORD optionId, LONG paperId, const PublicFieldRules& rules);

  std::unique_ptr<CZoruConfigController> m_ownController;
  std::unique_ptr<CZoruSettingsManager> m_ownSettings;
  std::unique_ptr<CZoruDevmode> m_ownDevmodeObject;
  CZoruConfigController* m_controller = nullptr;
  CZoruSettingsManager* m_settings = nullptr;
  CZoruDevmode* m_devmodeObject = nullptr;
};
