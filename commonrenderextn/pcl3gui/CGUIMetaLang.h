// The PCL3GUI writer the PCL3GUI device owns: the raster context writing into the job's output
// buffer.
#pragma once

#include "commonrenderextn/pcl3gui/CPCL3GUIContext.h"

class CDataDump;

class CGUIMetaLang : public CPCL3GUIContext {
 public:
  void WriteCommand(const void* bytes, DWORD length) override;
  ~CGUIMetaLang() override;

  void SetDataDump(CDataDump* dump) { m_pDataDump = dump; }
  CDataDump* DataDump() const { return m_pDataDump; }

 private:
  CDataDump* m_pDataDump = nullptr;
};
