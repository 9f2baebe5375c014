// Test support of the page-layout classes: the worker's fake controller with a PrintSchema
// document to convert, and the feature objects registered under their class ids.
#pragma once

#include <gtest/gtest.h>
#include <objbase.h>

#include <string>

#include "PrintSchemaDocumentTest.h"
#include "WorkerTestSupport.h"
#include "common/data/Database.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "msxml6.h"
#include "uiplugin/features/CZoruFeature.h"

namespace layouttest {

// The icon part of a message box's style.
constexpr UINT kIconBits = 0xF0;

class LayoutTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  }
  void TearDown() override {
    document.reset();
    CoUninitialize();
    // The product data is read through this thread's data-file connection.
    Database::RemoveAndCloseConnection();
  }
  // Makes the object serve its class (FeatureInit with the worker) and the features given.
  void Serve(CZoruFeature& object, int classId) {
    EXPECT_EQ(object.FeatureInit(worker.get(), classId, nullptr), 0u);
    controller.objects[static_cast<DWORD>(classId)] = &object;
  }
  void Select(DWORD featureId, DWORD optionId) {
    DWORD owner = controller.owners.at(featureId);
    ASSERT_EQ(worker->SetCurrentSelectedOption(owner, &featureId, &optionId, 2, 0, 0, 0), 0u)
        << featureId << " " << optionId;
  }
  std::u16string DisplayName(DWORD featureId, DWORD optionId) {
    _ZORU_OPTION record{};
    EXPECT_EQ(worker->GetOptionInfo(featureId, optionId, &record), 0u);
    return record.wchDisplayName;
  }
  // The category of an option (of the paper size: the kind of paper).
  void SetCategory(DWORD featureId, DWORD optionId, DWORD category) {
    _ZORU_OPTION record{};
    ASSERT_EQ(worker->GetOptionInfo(featureId, optionId, &record), 0u);
    record.dwCategory = category;
    ASSERT_EQ(controller.snapshot.SetOptionInfo(featureId, optionId, &record), 0u);
  }
  // A PrintTicket (or capabilities) root holding the given body.
  bool Load(const std::u16string& root, const std::u16string& body = u"") {
    document.reset();
    if (CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                         reinterpret_cast<void**>(document.put())) != S_OK) {
      return false;
    }
    OwnedBstr text =
        MakeBstr(u"<psf:" + root + PrintSchemaDocumentTest::Declarations() + u">" + body + u"</psf:" + root + u">");
    VARIANT_BOOL loaded = VARIANT_FALSE;
    return document.get()->loadXML(text.get(), &loaded) == S_OK && loaded == VARIANT_TRUE;
  }
  std::u16string Xml() {
    BSTR xml = nullptr;
    document.get()->get_xml(&xml);
    OwnedBstr owned(xml);
    return BstrText(owned.get());
  }
  bool Holds(const std::u16string& text) { return Xml().find(text) != std::u16string::npos; }

  OwnedInterface<IXMLDOMDocument2> document;
};

// Texts of PrintTicket elements as the PrintSchema writes them.
inline std::u16string Number(long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}
inline std::u16string FeatureOption(const std::u16string& feature, const std::u16string& option) {
  return u"<psf:Feature name=\"" + feature + u"\"><psf:Option name=\"" + option + u"\"/></psf:Feature>";
}
inline std::u16string IntegerProperty(const std::u16string& name, long value) {
  return u"<psf:Property name=\"" + name + u"\"><psf:Value xsi:type=\"xsd:integer\">" + Number(value) +
         u"</psf:Value></psf:Property>";
}

}  // namespace layouttest
