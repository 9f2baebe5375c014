// Features whose value is free text: each feature of the object is a string parameter of at most
// MaxLength characters in the PrintCapabilities, and the display name of its current option is the
// parameter's value in the PrintTicket. A ticket's value comes back as the option of that display
// name, or as the text of a free-text feature.
#pragma once

#include <windows.h>

#include <string>

#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/model/FeatureInfo.h"

class CZoruProductDataTicketMgr;

class CPTPCParameter : public CZoruFeature {
 public:
  // The longest text promised and taken: what the private devmode block always carries beside the job's command list
  // and its other texts at their own limits (a custom form's name as the paper and as the target,
  // oversize twins included, and a stored job's PIN), with room to spare; the block carries the id
  // once and leaves the application and the user to its header. A longer text is refused.
  static constexpr LONG MaxLength = 100;
  // The job's text field of the account (and of the names beside it) holds 255 bytes of UTF-8 and
  // its end: 85 characters of three bytes ("€", "漢") fill it. A text of more is refused, never cut.
  static constexpr size_t JobTextBytes = 255;
  // The bytes of the text in the job's UTF-8.
  static size_t Utf8Bytes(const std::u16string& text);
  // The job's names and account go out in the text encoding the product data names (an index of the
  // job language's encoding table); the settings' default, UTF-8, when the product data cannot say.
  static DWORD JobTextEncoding(CZoruProductDataTicketMgr* productData);
  // The first character of the text that the job's quoted texts cannot carry as it is under the
  // encoding, whole (a surrogate pair is one character): a control character, a quotation mark, one
  // beyond the basic plane, or one the encoding's table leaves out, which the job's text would send
  // as "~". Empty when the text carries them all.
  static std::u16string CharacterNotCarried(const std::u16string& text, DWORD encoding);
  // Whether the text can be taken: at most MaxLength characters and JobTextBytes bytes, each
  // character carried as it is under the encoding: the text typed is the text sent.
  static bool TakesText(const std::u16string& text, DWORD encoding);
  // A refused character as a person reads it: itself in quotation marks (a control character has
  // no picture) and its code point, "\"/\" (U+002F)".
  static std::u16string ShownCharacter(const std::u16string& character);

  // A text typed on the sheets: what the job cannot carry as typed (a character, or more than
  // MaxLength characters) is refused in words, and the field keeps the rest.
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) override;
  [[nodiscard]] DWORD OnCompletePrintCapabilities(IXMLDOMDocument2* printTicket,
                                                  IXMLDOMDocument2* capabilities) override;

 protected:
  // The refusals' caption, and their texts: a character the job cannot carry (the account id and
  // the character), a text too long (the most characters).
  static constexpr DWORD AccountCaptionString = 9542;
  static constexpr DWORD CharacterNotCarriedString = 8647;
  static constexpr DWORD TextTooLongString = 8648;

  // The encoding of the job's texts for the worker's model.
  DWORD ModelTextEncoding();
  // Whether the feature's option stands for no value, which a ticket carries as no parameter.
  virtual bool IsNoValue(DWORD /*featureId*/, DWORD /*optionId*/) const { return false; }

 private:
  // The feature's information when it takes part (FeatureState not 0), else null.
  _FEATURE_INFO* ActiveFeature(DWORD featureId, DWORD* status);
  // The parameter's name when the feature takes part and has one, else empty.
  std::u16string ParameterName(DWORD featureId, _FEATURE_INFO** info, DWORD* status);
  // The typed text without the characters the job cannot carry, cut to MaxLength characters and
  // JobTextBytes bytes.
  static std::u16string CarriedPart(const std::u16string& text, DWORD encoding);
  // The units of the text's first characters that fit MaxLength characters and JobTextBytes bytes.
  static size_t UnitsThatFit(const std::u16string& text);
  // Tells the person why the text typed is not taken as it is.
  void ShowRefusal(const std::u16string& typed, const std::u16string& character);
  // A ticket's text for the feature: the option of that display name, or the free text.
  [[nodiscard]] DWORD TakeTicketValue(DWORD featureId, const _FEATURE_INFO& info, const std::u16string& value);
};
