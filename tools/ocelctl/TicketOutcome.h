// What "ocelctl ticket --from" makes of a ticket's setting that the preferences read back do not
// show as written: whether the driver took it all the same (a paper matched by its size or by its
// name, a custom size's parameters, an account id emptied), and else why not and what the driver
// expects, so that the person who wrote the ticket can mend it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ownership/OwnedInterface.h"
#include "msxml6.h"
#include "standin/UnidrvTicketProvider.h"

class TicketOutcome {
 public:
  using Selection = standin::UnidrvTicketProvider::Selection;
  // Makes the printer's PrintCapabilities into the document given; false when it cannot.
  using CapabilitiesMaker = std::function<bool(IXMLDOMDocument2* capabilities)>;

  // The ticket read, the ticket of the preferences it gave, and how to make the capabilities
  // (made once, when a refusal needs the printer's papers).
  TicketOutcome(IXMLDOMDocument2* asked, IXMLDOMDocument2* result, CapabilitiesMaker capabilities);

  // The selection under the names the driver reads: the driver matches a name that carries a
  // prefix as written, so a prefix its own ticket writes stands for the driver's namespace of it,
  // whatever namespace the ticket binds it to (the feature's name and its option's alike). The
  // names of a prefix the driver does not write stay as the ticket binds them.
  Selection AsTheDriverReads(const Selection& asked) const;
  // Whether the driver took a selection the result does not show as written: the words naming what
  // it was taken as (empty when there is nothing to name), nullopt when it was not taken.
  std::optional<std::string> TakenAs(const Selection& asked) const;
  // The name the driver gives the ticket's setting (its PrintCapabilities' name of the same local
  // name) when the ticket writes it otherwise: the driver matches a name that carries a prefix as
  // written, whatever namespace the ticket binds the prefix to. nullopt when the names agree or
  // the driver has no such setting.
  std::optional<std::u16string> DriversName(const Selection& asked) const;
  // Why the driver did not take a selection, and what it expects; empty when nothing more is known.
  std::string WhyNot(const Selection& asked) const;
  // Why the driver did not take a selection whose name or option its PrintCapabilities lack (as
  // the driver reads them: the name as written, the option by its local name); empty when they
  // have both.
  std::string NotOffered(const Selection& asked) const;
  // What the preferences read back hold of a selection; empty when they hold nothing of it.
  std::string ReadBack(const Selection& asked) const;

  // The value of the private property PrintingOrientationOption the ticket asks for when the
  // preferences read back give another; nullopt when it asks none or it was taken.
  std::optional<std::u16string> PrintingOrientationNotTaken() const;
  // That property's value as the preferences read back give it; nullopt when they give none.
  std::optional<std::string> PrintingOrientationReadBack() const;

  // A "{namespace URI}local name" text's local name (the text itself when it has no namespace).
  static std::u16string LocalName(const std::u16string& text);
  // A "{namespace URI}local name" text's namespace URI (empty when it has none).
  static std::u16string NamespaceOf(const std::u16string& text);
  // A ticket's text for one report line: at most 120 characters of it.
  static std::string Shown(const std::u16string& text);
  // The value of a selection as the ticket wrote it (an option's local name after its namespace),
  // an empty one as "".
  static std::string ShownValue(const std::u16string& value);

  // The sizes (across, along) a ticket's page-resolution option gives, one side standing for both
  // when only one is given; nullopt when it gives none.
  static std::optional<std::pair<long, long>> Resolution(IXMLDOMDocument2* ticket);

 private:
  // The text at a query of a document (with the framework's prefix psf); nullopt when none.
  static std::optional<std::u16string> TextAt(IXMLDOMDocument2* document, const std::u16string& query);
  // The sizes (micrometres) of a ticket's paper option of a local name, if both are given.
  static std::optional<std::pair<long, long>> PaperSizes(IXMLDOMDocument2* document, const std::u16string& local);
  // The display name of the printer's paper of the sizes; empty when it has none.
  std::string PaperOfSizes(std::pair<long, long> sizes) const;
  bool HasPaperNamed(const std::u16string& local) const;
  // The option name of the printer's paper shown by the name; empty when none is.
  std::u16string PaperShownAs(const std::u16string& shown) const;
  // The range of the custom scale the capabilities give (percent); nullopt when they give none.
  std::optional<std::pair<long, long>> ScaleRange() const;
  // Whether the ticket gives its custom scale as the driver reads one: a ParameterRef in the
  // option's ScoredProperty psk:Scale.
  bool ScaleByReference() const;
  IXMLDOMDocument2* Capabilities() const;

  IXMLDOMDocument2* m_asked;
  IXMLDOMDocument2* m_result;
  // The result's selections, and the namespace of each prefix the driver writes in it.
  std::vector<Selection> m_applied;
  std::map<std::u16string, std::u16string> m_driversPrefixes;
  CapabilitiesMaker m_makeCapabilities;
  mutable OwnedInterface<IXMLDOMDocument2> m_capabilities;
  mutable bool m_capabilitiesTried = false;
};
