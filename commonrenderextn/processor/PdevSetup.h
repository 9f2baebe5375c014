// The PDEV's set-up and the platform's geometry questions: the job processor made and filled from
// the private devmode at EnablePDEV, the adjusted resolution, imageable area and paper size, and the
// band height of a banded page from the page size and the machine's memory.
#pragma once

#include <printoem.h>
#include <winddi.h>
#include <windows.h>

class CPrintJobProcessor;

// The job processor of a new PDEV, in state 2 with its private PDEV record filled; null (with the
// thread's last error ERROR_INVALID_DATA for a missing argument) when it cannot be set up.
CPrintJobProcessor* OEMEnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, GDIINFO* pGdiInfo, DEVINFO* pDevInfo,
                                  IPrintOemDriverUni* pOEMHelp, DRVENABLEDATA* pded);

// S_OK with the adjustment done for types 4, 8 and 16; S_FALSE for a refused argument, devmode or
// type, so that the platform keeps its own values; E_FAIL for an exception.
[[nodiscard]] HRESULT OEMGetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwPDEVAdjustType, PVOID pBuf, DWORD cbBuffer,
                                           BOOL* pbAdjustmentDone);

// The rows of one band of a page (a multiple of 16, at most the platform's maximum); false when the
// band count cannot be found or no whole 16-row band fits, so that the platform keeps its own.
bool ComputeBandHeight(PDEVOBJ pdevobj, DWORD dwPageWidthBytes, DWORD dwPageHeight, DWORD dwMaxHeight,
                       DWORD* pdwBandHeight);

// The bands a page of the total bytes is cut into: one more than fit 30 % of the machine's memory
// with no band above 2^27 bytes, fewer memory per band while a trial allocation fails.
bool BGetNumberofBands(PDEVOBJ pdevobj, float total, DWORD* bandCount);
