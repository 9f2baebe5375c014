// The whole feature model of the property sheets (mode 0) for the sample printer, built from a
// data file that is already extracted and open, and for the same data file with every feature,
// option, PrintSchema and tree-view row ten times over (the copies served by the data-driven
// feature), to show the growth stays linear.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "TemporaryRoot.h"
#include "common/data/Database.h"
#include "common/printer/CPrinterService.h"
#include "products/driver/DriverPackage.h"
#include "products/driver/PrinterSetup.h"
#include "standin/Paths.h"
#include "uiplugin/controller/CZoruConfigController.h"

namespace {

constexpr int kCopies = 9;       // added to the original rows: ten times the rows
constexpr int kIdStep = 100000;  // feature ids of the n-th copy: original + n * kIdStep
constexpr int kDataDrivenClass = 4121;

struct SamplePrinter {
  HANDLE printer = nullptr;
  std::string dataFile;  // host path of the extracted data file
  DWORD features = 0;

  SamplePrinter() {
    std::u16string port;
    if (!standin::testing::UseTemporaryRootForProcess() || DriverPackage::Install() != ERROR_SUCCESS ||
        PrinterSetup::EnsurePort(u"FILE:", u"", port, u"") != ERROR_SUCCESS ||
        PrinterSetup::AddPrinter(u"LX44", port, u"") != ERROR_SUCCESS) {
      std::fprintf(stderr, "the sample printer cannot be set up\n");
      std::exit(1);
    }
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    OpenPrinterW(const_cast<LPWSTR>(u"LX44"), &printer, &defaults);
    // The first build extracts the data file and opens the connection: later builds find both.
    CZoruConfigController controller;
    features = Build(controller);
    WCHAR path[MAX_PATH] = {};
    // The build above found the data file: its path is known.
    static_cast<void>(controller.GetPrinterService()->DWGetZDFPath(path));
    dataFile = standin::HostPath(path);
  }

  DWORD Build(CZoruConfigController& controller) const {
    if (controller.Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets) != 0) {
      std::fprintf(stderr, "the model cannot be built\n");
      std::exit(1);
    }
    return controller.FeatureCount();
  }

  // Adds the copies of every feature's rows to the data file.
  void MakeTenfold() {
    Database::RemoveAndCloseConnection();
    sqlite3* db = nullptr;
    if (sqlite3_open(dataFile.c_str(), &db) != SQLITE_OK) std::exit(1);
    std::string sql = "BEGIN;";
    for (int copy = 1; copy <= kCopies; ++copy) {
      const std::string offset = std::to_string(copy * kIdStep);
      sql += "INSERT INTO CAP_FEATURES_INFO SELECT FeatureID + " + offset + ", " + std::to_string(kDataDrivenClass) +
             ", FeatureState, DefaultOption, DefaultNonUS, RangeMax, RangeMin, uiDataStore, StringID, LableId, "
             "BitmapID, IconID, HelpID, OptionNameLenghtLimit, DefaultDisplayState, IsFeatureUserInput, CategoryID "
             "FROM CAP_FEATURES_INFO WHERE FeatureID < " +
             std::to_string(kIdStep) + ";" + "INSERT INTO CAP_OPTIONS_INFO SELECT FeatureID + " + offset +
             ", OptionID, OptionName, BitmapID, "
             "StringID, IconID, OptionState, Category, PTIdentityOption FROM CAP_OPTIONS_INFO WHERE FeatureID < " +
             std::to_string(kIdStep) + ";" + "INSERT INTO PC_FEATURE SELECT PTFeatureId + " + offset +
             ", Schema, FeaturePCName, PTDisplayName "
             "FROM PC_FEATURE WHERE PTFeatureId < " +
             std::to_string(kIdStep) + ";" + "INSERT INTO PC_OPTION SELECT PTFeatureId + " + offset +
             ", PTOptionId, Schema, OptionPCName, "
             "PTDisplayName FROM PC_OPTION WHERE PTFeatureId < " +
             std::to_string(kIdStep) + ";" + "INSERT INTO CAP_TREEVIEW_INFO SELECT FeatureID + " + offset +
             ", OptionID, StringID, LevelID, GroupID, "
             "OptionName FROM CAP_TREEVIEW_INFO WHERE FeatureID < " +
             std::to_string(kIdStep) + ";";
    }
    sql += "COMMIT;";
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::fprintf(stderr, "the data file cannot be grown: %s\n", error != nullptr ? error : "");
      std::exit(1);
    }
    sqlite3_close(db);
    CZoruConfigController warm;
    features = Build(warm);
  }
};

SamplePrinter& Sample() {
  static SamplePrinter sample;
  return sample;
}

void BuildModel(benchmark::State& state) {
  SamplePrinter& sample = Sample();
  for (auto _ : state) {
    auto controller = std::make_unique<CZoruConfigController>();
    benchmark::DoNotOptimize(sample.Build(*controller));
  }
  state.counters["features"] = sample.features;
}

void SampleModel(benchmark::State& state) { BuildModel(state); }

void TenfoldModel(benchmark::State& state) {
  static const bool grown = (Sample().MakeTenfold(), true);
  benchmark::DoNotOptimize(grown);
  BuildModel(state);
}

// In this order: the ten-fold model grows the sample's data file.
BENCHMARK(SampleModel)->Unit(benchmark::kMillisecond);
BENCHMARK(TenfoldModel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
