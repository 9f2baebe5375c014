// The check of the model a printer reports against the model stored for the printer (printer data
// "UpdateNowModelId"): 1 when the model is unknown, 2 when it is the stored one, 3 when it changed;
// a changed model is stored with the data file name reset ("ZDFFile" = "0.fdz"), so that the next
// initialisation extracts the new model's data file. 4 when the changed model could not be stored
// (a user who may not change the printer's data): the printer stays the model it was.
#pragma once

#include <windows.h>

class CPrinterService;
class CZoruConfigWorker;

class CZoruPrinterModelCheck {
 public:
  // The printer-data value that keeps the model the printer was last known as.
  static constexpr WCHAR kModelIdValue[] = u"UpdateNowModelId";

  // The worker reaches the printer and its host-I/O library; the printer service names the data
  // file. Either may be null: nothing can be asked then.
  CZoruPrinterModelCheck(CZoruConfigWorker* worker, CPrinterService* printerService)
      : m_worker(worker), m_printerService(printerService) {}

  // The result for a model id (comparePrinterModels).
  [[nodiscard]] DWORD CompareModelId(DWORD modelId);
  // The model name the printer reports through the host-I/O library (into a buffer of
  // CHstIOQuery::ModelNameBytes bytes), then CompareModelName; 0 when the printer could not be
  // asked or named no model.
  [[nodiscard]] DWORD AskPrinter(DWORD* modelId, char* modelName);
  // The model id of a device model name in the known models of the printer's product type (0 when
  // unknown), then CompareModelId.
  [[nodiscard]] DWORD CompareModelName(DWORD* modelId, const char* modelName);
  // Product-data key 1 of the printer's data file; 0 when it cannot be read.
  int ProductType();
  // The spooler's answer to the last store of a changed model (ERROR_ACCESS_DENIED for a user who
  // may not change the printer's data); ERROR_SUCCESS before any.
  DWORD StoreStatus() const { return m_storeStatus; }

 private:
  CZoruConfigWorker* m_worker;
  CPrinterService* m_printerService;
  DWORD m_storeStatus = ERROR_SUCCESS;
};
