// The paper source (class 4117, feature 4117): the printer's inputs, whose option ids are the bin
// numbers applications see. The object answers the bin queries of DeviceCapabilities, removes
// the sources the printer reports as not installed, and writes the paper-source feature into
// PrintCapabilities from the data file's names of the sources the model still offers.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "uiplugin/features/CZoruFeature.h"

class CGenericPCHandler;
struct IXMLDOMElement;

class CPaperSourceFeature : public CZoruFeature {
 public:
  // Characters of a bin name in DC_BINNAMES, its terminator included.
  static constexpr size_t BinNameChars = 24;

  [[nodiscard]] DWORD FeatureInit(CZoruConfigWorker* worker, int classId,
                                  IZoruConfigFeatureDataReader* reader) override;
  // Removes the sources the printer reports as not installed.
  [[nodiscard]] DWORD CreateOptionPost() override;
  // DC_BINS and DC_BINNAMES.
  [[nodiscard]] DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                           DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                                           int* handled) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;
  // Escape 43 selects an option on behalf of this class and keeps the option's state.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;

  [[nodiscard]] DWORD hideUnInstalledPaperSource();

 private:
  // One option of the enumeration into the bin buffers at its number (0 for the last position).
  [[nodiscard]] static DWORD OptionDetailsCallback(DWORD index, DWORD optionId, LPCWSTR optionName, void* context);
  [[nodiscard]] DWORD OptionDetails(DWORD index, DWORD optionId, LPCWSTR optionName);
  // The data file's PrintSchema names of the sources into the Feature being built.
  [[nodiscard]] HRESULT GetPSFeaturePCOptionDetailsfromDataBase(CGenericPCHandler& handler, IXMLDOMElement* feature);
  [[nodiscard]] HRESULT PaperSourcePCInfoReader(CGenericPCHandler& handler, IXMLDOMElement* feature,
                                                const char* nameSpace, const char* name, const char* displayName,
                                                DWORD identity);

  IZoruConfigFeatureDataReader* m_pFeatureDataReader = nullptr;
  // The bins of one DeviceCapabilities call, in enumeration order.
  std::vector<WORD> m_binNumbers;
  std::vector<WCHAR> m_binNames;
};
