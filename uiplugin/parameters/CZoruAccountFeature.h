// The account id of a job: the ids of the account-ID list as options of feature 4295 when the
// list can be read, else the free-text field 5941. The chosen text goes into the PrintTicket as a
// string parameter.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/parameters/CPTPCParameter.h"

class CZoruAccountFeature : public CPTPCParameter {
 public:
  static constexpr DWORD FeatureAccountList = kFeatureAccountID;
  static constexpr DWORD FeatureAccountText = kFeatureJobAccountID;
  static constexpr DWORD AccountListClass = 4288;
  static constexpr DWORD AccountTextClass = 4286;

  [[nodiscard]] DWORD CreateOptionPost() override;
  // An id chosen from the list becomes the account field's text, which the job carries.
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  // The list's choice is the job's text whatever the settings loaded held there.
  [[nodiscard]] DWORD OnSnapshotUpdateFromDevmode(DWORD* featureId) override;
  [[nodiscard]] DWORD AddOptionsByFeature(_TPrivateDm* privateDevmode) override;

  bool FileAvailable() const { return m_nFileAvailable != 0; }
  // The options 1 to this are the list's ids; the others (the data file's own entry) are no account.
  DWORD IdsListed() const { return m_idsListed; }

 protected:
  // The entry a list of no ids shows is no account.
  bool IsNoValue(DWORD featureId, DWORD optionId) const override;

 private:
  // The chosen id of the list into the account field's text.
  [[nodiscard]] DWORD TakeChosenId();

  int m_nFileAvailable = 1;
  DWORD m_idsListed = 0;  // the options 1 to this are the file's ids
};
