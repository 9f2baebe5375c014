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
