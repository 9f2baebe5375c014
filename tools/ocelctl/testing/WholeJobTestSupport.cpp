#include "WholeJobTestSupport.h"

#include <sstream>

#include "common/devmode/CZoruPrivateDevmodeSettingsExporter.h"
#include "common/devmode/CZoruPrivateDevmodeSettingsImporter.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "standin/PrintDocumentPages.h"
#include "standin/Spooler.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrinterVerb.h"

namespace wholejob {

void WholeJobTest::SetUp() {
  FreshSystemRootTest::SetUp();
  PrinterVerb printer;
  std::ostringstream out, err;
  ASSERT_EQ(printer.Run({"add", "LX44"}, out, err), kExitOk) << err.str();
  std::string error;
  host = standin::RenderHost::Open(kPrinter, error);
  ASSERT_TRUE(host) << error;
}

void WholeJobTest::TearDown() {
  host.reset();
  FreshSystemRootTest::TearDown();
}

std::vector<BYTE> WholeJobTest::JobDevmode() const {
  std::vector<BYTE> devmode;
  std::vector<std::string> notKept;
  EXPECT_EQ("", OptionsVerb::JobDevmode("LX44", {}, devmode, notKept));
  return devmode;
}

std::vector<BYTE> WholeJobTest::Devmode(const JobKind& kind) const {
  // Print mode 1 is object mode; the product's default, 3, sends the job as a bitmap.
  return WithEnumSetting(WithEnumSetting(JobDevmode(), EKeyEnum_SdPdlType, kind.language),
                         EKeyEnum_LfSendJobAsBitmap, kind.objectMode ? 1 : 3);
}

std::unique_ptr<standin::PrintDocument> WholeJobTest::TextJob(const std::string& text) {
  std::string error;
  std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::FromBytes(text, "", error);
  EXPECT_TRUE(document) << error;
  return document;
}

std::string WholeJobTest::Print(const std::vector<BYTE>& devmode, standin::RenderPageSource& pages,
                                const standin::RenderJobOptions& options, standin::RenderJobResult& result) {
  if (!host->Print(devmode, pages, options, result)) {
    ADD_FAILURE() << result.error;
    return std::string();
  }
  const std::vector<BYTE> bytes = standin::ReadSpoolerJobOutput(result.jobId);
  return std::string(bytes.begin(), bytes.end());
}

std::string WholeJobTest::Print(const JobKind& kind, const std::string& textJob) {
  std::unique_ptr<standin::PrintDocument> document = TextJob(textJob);
  if (!document) return std::string();
  standin::PrintDocumentPages pages(*document);
  standin::RenderJobResult result;
  const std::string stream = Print(Devmode(kind), pages, {}, result);
  EXPECT_EQ(kind.objectMode, result.objectMode) << kind.name;
  return stream;
}

std::vector<BYTE> WithEnumSetting(std::vector<BYTE> devmode, DWORD key, LONG value) {
  _TPrivateDm* block = devmode.size() >= sizeof(DEVMODEW)
                           ? PrivateDmOfDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()))
                           : nullptr;
  if (block == nullptr) {
    ADD_FAILURE() << "the devmode carries no private block";
    return devmode;
  }
  // The importer reads a copy: the block itself is written anew.
  const auto source = std::make_unique<_TPrivateDm>(*block);
  auto* importer = new CZoruPrivateDevmodeSettingsImporter();  // owned by the manager
  TSettingsImporterList importers = {importer};
  CTarnuSettingsManager manager;
  EXPECT_TRUE(manager.Init(&manager, &importers, nullptr));
  EXPECT_TRUE(importer->InitFromPrivateDm(source.get()));
  EXPECT_TRUE(manager.Import());
  EXPECT_TRUE(manager.SetEnum(key, &value));
  EXPECT_TRUE(CZoruPrivateDevmodeSettingsExporter::WritePrivateDmForSettings(&manager, block));
  return devmode;
}

}  // namespace wholejob
