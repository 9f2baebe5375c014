// The output buffer through which all page data leaves the rendering plug-in: the virtual devices
// and the language contexts append bytes, and the buffer hands them to the core driver's spool
// write in blocks of up to 64 KB.
#pragma once

#include <printoem.h>
#include <windows.h>

#include <memory>

class CDataDump {
 public:
  static constexpr DWORD Capacity = 0x10000;

  // The helpers and the PDEV object are borrowed; the second helper is preferred when set.
  CDataDump(PDEVOBJ pdevobj, IPrintOemDriverUni* pOEMHelp, IPrintOemDriverUni* pSecondHelper = nullptr);
  virtual ~CDataDump();
  CDataDump(const CDataDump&) = delete;
  CDataDump& operator=(const CDataDump&) = delete;

  // Flushes what is held, then frees the buffer; TRUE.
  virtual BOOL Close();
  // Allocates the buffer once, empties it; TRUE (the failure flag tells an allocation failure).
  virtual BOOL Open();
  // Appends; every time the buffer fills it is handed over. FALSE when a hand-over failed.
  [[nodiscard]] BOOL Write(const void* bytes, DWORD length);
  // Hands the held bytes over; they are dropped when the hand-over fails.
  [[nodiscard]] BOOL Flush();

  DWORD Count() const { return m_dwCount; }
  [[nodiscard]] BOOL HasFailed() const { return m_bFailed; }

 private:
  IPrintOemDriverUni* m_pOEMHelp;
  IPrintOemDriverUni* m_pSecondHelper;
  PDEVOBJ m_pdevobj;
  DWORD m_dwCapacity;
  DWORD m_dwCount;
  std::unique_ptr<BYTE[]> m_pbBuffer;
  BOOL m_bFailed;
};
