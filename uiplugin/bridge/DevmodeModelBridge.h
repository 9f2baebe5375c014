// The one way between a printer's devmode and the driver's feature model, whichever road asks (a
// PrintTicket conversion, a property sheet's Apply, a document event, the printing preferences and
// job devmodes the tool keeps). Everything that builds the model or writes a devmode from it goes
// through here; nothing else calls the controller's Initialize, the devmode object's current-devmode
// steps or writes the public fields from the model.
//
// Contract:
// - Build makes the model of a printer; Load brings a devmode's block into it. Read the model
//   through Snapshot and Current; change it through Choose and ChooseCopies only, which run the
//   feature's constraints as a changed control does.
// - Store writes the model into the block, then into the public fields the road writes, then into
//   the block's mirror of those fields, and tells the core driver the options of its own features
//   that the road tells. A block that cannot be written leaves the whole devmode as it was.
// - The objects are the owner's (the plug-in object's, not owned) or, for a caller that has none,
//   the bridge's own. The owner says how the core driver is told; a bridge of its own tells the
//   core driver's helper it is given, in the devmode it writes.
#pragma once

#include <windows.h>
#include <wingdi.h>
#include <printoem.h>

#include <functional>
#include <memory>

#include "common/devmode/TPrivateDm.h"

class CZoruConfigController;
class CZoruDevmode;
class CZoruSettingsManager;
class IZoruSnapShot;

class DevmodeModelBridge {
 public:
  // Settings Bool key: the settings came through a PrintTicket (and hold its paper).
  static constexpr DWORD FromPrintTicketKey = 31;
  // The product type whose public settings carry the TrueType font option (dmTTOption): its
  // printers have fonts of their own to substitute; the others print every font the job draws.
  static constexpr int TrueTypeOptionProductType = 3;

  // The road a devmode is written on; each keeps its own rules for the public fields.
  enum class Road {
    // After a PrintTicket conversion: every feature; a long paper reported to a colour-calibrating
    // application as 635 x 635; the core driver told its own features.
    Ticket,
    // A property sheet's Apply: only the features shown and enabled; the core driver told its own
    // features.
    Apply,
    // A document event: every feature but the page order; a devmode that names its own paper size
    // (user-defined or none) keeps it; the core driver is told nothing (it converts the public
    // fields itself).
    Document,
    // The printing preferences and job devmodes of a caller that holds the whole devmode: as a
    // document's, but the paper is always the model's (a user-defined size there is the one the
    // driver wrote for a custom form, not a document's own, and must follow a later choice); and
    // the core driver's colour mode set in the devmode, since dmColor says monochrome for grey and
    // for black and white alike.
    Preferences,
  };

  // How a change of a feature's option is made, and whose it is.
  enum class Chooser {
    User,         // a changed control (a property sheet, the tool, a ticket's copies)
    Application,  // a public field an application changed behind the driver's back
  };

  // What became of a choice: the snapshot's answer to the selection (ZORU_SUCCESS; ZORU_OPTION_NOT_VALID
  // when it took the feature's default instead; ZORU_FAILURE for an unknown feature or the option it
  // holds already), and whether the option conflicts with other settings (the property sheets would
  // show the conflict).
  struct Choice {
    DWORD selection;
    bool conflicts;
  };

  // The core driver told the option of one of its own features (feature keyword, option keyword
  // or null for the current option's name), for the devmode being written.
  using TellCoreDriver =
      std::function<void(const DEVMODEW* devmode, DWORD featureId, LPCSTR featureKeyword, LPCSTR optionKeyword)>;

  // The owner's objects (not owned) and its way of telling the core driver.
  DevmodeModelBridge(CZoruConfigController* controller, CZoruSettingsManager* settings, CZoruDevmode* devmodeObject,
                     TellCoreDriver tellCoreDriver = {});
  // Objects of its own, made by Build; the core driver's helper (none: not told) is not owned.
  explicit DevmodeModelBridge(IPrintCoreHelper* coreHelper = nullptr);
  ~DevmodeModelBridge();
  DevmodeModelBridge(const DevmodeModelBridge&) = delete;
  DevmodeModelBridge& operator=(const DevmodeModelBridge&) = delete;

  // The controller builds its model of the printer in the mode (CZoruConfigController's modes) and
  // the settings manager is initialised for the printer and handed to the devmode object; with
  // interactive constraints, the constraints between options run as the printing preferences run
  // them. False when the model does not stand.
  [[nodiscard]] bool Build(HANDLE printer, DWORD mode, bool interactiveConstraints = false);
  // The block's settings into the model (mode non-zero: as the user's selections); the features
  // that derive values from the settings (the size texts, a custom target's size) then derive them
  // from the settings loaded. Read as they stand (mode 0), the settings keep an option a constraint
  // selects only as another setting changes and a later choice replaced (KeepStoredSelections).
  [[nodiscard]] bool Load(DEVMODEW* devmode, _TPrivateDm* block, DWORD mode);

  // The current option of a feature; 0 when the model has none.
  DWORD Current(DWORD featureId) const;
  // A feature's option chosen: the selection, then the notification that runs its constraints.
  Choice Choose(DWORD featureId, DWORD optionId, Chooser chooser = Chooser::User);
  // A copy count chosen in the model's copies feature as the user chooses it (the count already
  // chosen changes nothing). False, with the model as it was, when the model has no copies feature
  // or the count is outside its range.
  [[nodiscard]] bool ChooseCopies(DWORD copies);

  // The model into the block's settings; false, with the block as it was, when that fails.
  [[nodiscard]] bool StoreBlock(_TPrivateDm* block);
  // The model into the public fields the road writes, then the block's mirror of them.
  void WritePublicFields(DEVMODEW* devmode, _TPrivateDm* block, Road road);
  // StoreBlock, then WritePublicFields; false when the block could not be written (the public
  // fields are then left alone).
  [[nodiscard]] bool Store(DEVMODEW* devmode, _TPrivateDm* block, Road road);
  // Store of settings a person chose (a property sheet's Apply, the tool's choices): the marks a
  // PrintTicket conversion leaves (the block's flag, the settings' paper lock) go with it.
  [[nodiscard]] bool StoreChosen(DEVMODEW* devmode, _TPrivateDm* block, Road road);

  // Whether the application reports colour calibration (features 4324 and 4325 not both option 1).
  bool ReportsColourCalibration() const;
  // The current option's own name of a feature as the core driver names it (UTF-8, at most
  // bytes - 1 of them); false when the model has none.
  static bool CurrentOptionKeyword(IZoruSnapShot* snapshot, DWORD featureId, char* keyword, size_t bytes);

  CZoruConfigController* Controller() const { return m_controller; }
  CZoruDevmode* DevmodeObject() const { return m_devmodeObject; }
  IZoruSnapShot* Snapshot() const;

 private:
  void WritePaper(DEVMODEW* devmode, DWORD optionId, LONG paperId, Road road, int productType);
  // The settings loaded are read as they were stored: a constraint that selects an option when a
  // setting it reads changes (collated copies print front to back) ran when that setting was chosen,
  // and a choice made after it stands. Reading the keys one after another changes nothing, so the
  // stored option of each feature such a constraint selects comes back while it is available.
  void KeepStoredSelections();

  std::unique_ptr<CZoruConfigController> m_ownController;
  std::unique_ptr<CZoruSettingsManager> m_ownSettings;
  std::unique_ptr<CZoruDevmode> m_ownDevmodeObject;
  CZoruConfigController* m_controller = nullptr;
  CZoruSettingsManager* m_settings = nullptr;
  CZoruDevmode* m_devmodeObject = nullptr;
  TellCoreDriver m_tellCoreDriver;
};
