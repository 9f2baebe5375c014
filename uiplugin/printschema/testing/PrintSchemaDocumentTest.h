// A fixture for tests of the PrintSchema handlers: a document loaded from text, read back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "msxml6.h"

class PrintSchemaDocumentTest : public ::testing::Test {
 public:
  // The root's declarations of the framework (as prefix), keywords ("psk"), schema instance
  // ("xsi"), schema ("xsd") and the driver's namespace ("ns0000").
  static std::u16string Declarations(const std::u16string& frameworkPrefix = u"psf");

 protected:
  void SetUp() override;
  void TearDown() override;

  // Replaces the document by the text; false when it does not load.
  bool Load(const std::u16string& xml);
  static std::u16string Xml(IXMLDOMNode* node);

  OwnedInterface<IXMLDOMDocument2> m_document;
};

// A document of its own for a test whose fixture derives from another base: opened and closed by
// the test, loaded as a root of a kind ("PrintTicket", "PrintCapabilities") around a body, and
// read back without its root.
class PrintSchemaDocument : public PrintSchemaDocumentTest {
 public:
  void TestBody() override {}
  void Open() { SetUp(); }
  void Close() { TearDown(); }
  // The root declares the "bpe" namespace too.
  bool LoadBody(const std::u16string& kind, const std::u16string& body);
  // The root's elements; empty for an empty root.
  std::u16string Body();
  IXMLDOMDocument2* Get() { return m_document.get(); }

  // A string ParameterInit as the handlers write it.
  static std::u16string StringParameterInit(const std::u16string& name, const std::u16string& value);
};
