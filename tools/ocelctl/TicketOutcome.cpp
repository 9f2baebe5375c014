/*
 * Compares the ticket asked for with the ticket that came back and puts into words what became of
 * each choice. The constructor reads the result's selections and prefixes once; the methods then
 * look up an asked selection among them, or query the asked, result and capabilities documents.
 * Those queries go through TextAt, which binds the psf prefix and gives nullopt for a missing
 * document or node. The capabilities are made when first needed and kept, so questions about
 * papers, ranges and offered names share one document.
 */
#include "tools/ocelctl/TicketOutcome.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/ownership/OwnedBstr.h"
#include "tools/ocelctl/PrinterTickets.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "common/identity/RegionalNumbers.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"

namespace {

// The query step of a ticket element of a local name, whatever prefix the ticket gave it.
std::u16string Named(const std::u16string& element, const std::u16string& local) {
  // The local name goes between single quotes unescaped, so text from a ticket must pass Quotable
  // first. Named(u"Feature", u"PageMediaSize") gives
  // psf:Feature[substring-after(@name,':')='PageMediaSize'].
  return u"psf:" + element + u"[substring-after(@name,':')='" + local + u"']";
}

// The path continues whatever step it is given: a full path to an option, or "." to test the sides
// inside an option's own predicate.
std::u16string SideQuery(const std::u16string& option, const char16_t* side) {
  return option + u"/" + Named(u"ScoredProperty", side) + u"/psf:Value";
}

// The root is matched as any element, so the same path serves tickets and capabilities documents.
std::u16string PaperOptions() { return u"/*/" + Named(u"Feature", u"PageMediaSize") + u"/psf:Option"; }

// Micrometres as millimetres with one decimal.
std::string Millimetres(long micrometres) {
  // 215900 micrometres are 215.9 millimetres.
  return RegionalNumbers::Decimal(static_cast<double>(micrometres) / 1000.0, 1);
}

std::string SizeText(std::pair<long, long> sizes) {
  return Millimetres(sizes.first) + " x " + Millimetres(sizes.second) + " mm";
}

bool IsPaper(const TicketOutcome::Selection& asked) {
  // The namespace counts too: a PageMediaSize of another namespace is not taken for the paper
  // feature.
  return asked.name == u"{" + std::u16string(PrintSchemaNamespaces::Keywords) + u"}PageMediaSize";
}

// Whether the text holds a decimal digit: the driver's reading of a number without one gives 0.
bool HasDigits(const std::u16string& text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// A ticket's name or value that can stand in a query's quotes.
bool Quotable(const std::u16string& text) { return text.find(u'\'') == std::u16string::npos; }

// The prefix of a name as written; empty when it has none.
std::u16string Prefix(const std::u16string& written) {
  const size_t colon = written.find(u':');
  return colon == std::u16string::npos ? std::u16string() : written.substr(0, colon);
}

}  // namespace

std::u16string TicketOutcome::LocalName(const std::u16string& text) {
  // "{uri}Name" gives "Name". Text that does not open with a brace, or has no closing one, is
  // returned whole, so plain values pass through unchanged.
  const size_t brace = text.rfind(u'}');
  return text.empty() || text.front() != u'{' || brace == std::u16string::npos ? text : text.substr(brace + 1);
}

std::u16string TicketOutcome::NamespaceOf(const std::u16string& text) {
  const size_t brace = text.find(u'}');
  // The opening brace is skipped and the closing one left out, hence brace - 1 characters from
  // position 1.
  return text.empty() || text.front() != u'{' || brace == std::u16string::npos ? std::u16string()
                                                                               : text.substr(1, brace - 1);
}

std::string TicketOutcome::Shown(const std::u16string& text) {
  constexpr size_t kShown = 120;
  // The limit counts UTF-16 units before conversion: 120 units are shown whole, 121 as the first
  // 120 and three dots.
  return text.size() <= kShown ? WideToUtf8(text) : WideToUtf8(text.substr(0, kShown)) + "...";
}

std::string TicketOutcome::ShownValue(const std::u16string& value) {
  return value.empty() ? "\"\"" : Shown(LocalName(value));
}

TicketOutcome::TicketOutcome(IXMLDOMDocument2* asked, IXMLDOMDocument2* result, CapabilitiesMaker capabilities)
    : m_asked(asked),
      m_result(result),
      m_applied(standin::UnidrvTicketProvider::Selections(result)),
      m_makeCapabilities(std::move(capabilities)) {
  // Pairs each prefix the result writes with the namespace it stands for there, from names and
  // values alike. Names lacking either are left out, so the map holds no empty prefix.
  for (const Selection& kept : m_applied) {
    for (const auto& [written, name] : {std::pair{&kept.writtenName, &kept.name}, {&kept.writtenValue, &kept.value}}) {
      const std::u16string prefix = Prefix(*written);
      const std::u16string uri = NamespaceOf(*name);
      if (!prefix.empty() && !uri.empty()) m_driversPrefixes.emplace(prefix, uri);
    }
  }
}

// Rereads a selection with the result's meaning of its prefixes. If the asked ticket binds "a" to
// one namespace and the result binds "a" to another, "a:X" gets the result's namespace here, so it
// can be compared with the applied selections.
TicketOutcome::Selection TicketOutcome::AsTheDriverReads(const Selection& asked) const {
  const auto driversName = [this](const std::u16string& written, const std::u16string& name) {
    const auto bound = m_driversPrefixes.find(Prefix(written));
    if (NamespaceOf(name).empty() || bound == m_driversPrefixes.end()) return name;
    // The written name starts with the found prefix and its colon; both are skipped to leave the
    // local part.
    return u"{" + bound->second + u"}" + written.substr(bound->first.size() + 1);
  };
  Selection read = asked;
  read.name = driversName(asked.writtenName, asked.name);
  read.value = driversName(asked.writtenValue, asked.value);
  return read;
}

std::optional<std::u16string> TicketOutcome::TextAt(IXMLDOMDocument2* document, const std::u16string& query) {
  // Callers may therefore pass Capabilities() straight in, even when none could be made.
  if (document == nullptr) return std::nullopt;
  VARIANT namespaces;
  VariantInit(&namespaces);
  OwnedBstr declaration = MakeBstr(u"xmlns:psf='" + std::u16string(PrintSchemaNamespaces::Framework) + u"'");
  namespaces.vt = VT_BSTR;
  // The variant only borrows the string that declaration owns, so it must not be cleared: that
  // would free the string twice. The declaration has to outlive the setProperty call.
  namespaces.bstrVal = declaration.get();
  OwnedBstr property = MakeBstr(u"SelectionNamespaces");
  // Without this binding the psf: steps in the queries could not be resolved. It is set on the
  // document before each query, so no caller has to prepare it.
  if (FAILED(document->setProperty(property.get(), namespaces))) return std::nullopt;
  OwnedBstr selection = MakeBstr(query);
  OwnedInterface<IXMLDOMNode> node;
  BSTR text = nullptr;
  // A query that finds nothing returns S_FALSE, which FAILED would let through, so the result is
  // compared with S_OK.
  if (document->selectSingleNode(selection.get(), node.put()) != S_OK || !node || FAILED(node.get()->get_text(&text))) {
    return std::nullopt;
  }
  // get_text hands over a string the caller must free; the owner does so after the text has been
  // copied out.
  OwnedBstr owned(text);
  return BstrText(text);
}

std::optional<std::pair<long, long>> TicketOutcome::Resolution(IXMLDOMDocument2* ticket) {
  const std::u16string option = u"/psf:PrintTicket/" + Named(u"Feature", u"PageResolution") + u"/psf:Option";
  long sides[2] = {0, 0};
  const char16_t* names[2] = {u"ResolutionX", u"ResolutionY"};
  for (size_t side = 0; side < 2; ++side) {
    const std::optional<std::u16string> value = TextAt(ticket, SideQuery(option, names[side]));
    // A side that is missing or does not start with a number stays or becomes 0, which the steps
    // below treat as not given.
    if (value) sides[side] = std::strtol(WideToUtf8(*value).c_str(), nullptr, 10);
  }
  // The driver takes the finer side for both.
  if (sides[0] <= 0) sides[0] = sides[1];
  // A side not given takes the other's value: X of 600 with no Y gives 600 by 600. After the first
  // step sides[0] is positive if either side was, so testing it alone is enough for the nullopt
  // below.
  if (sides[1] <= 0) sides[1] = sides[0];
  if (sides[0] <= 0) return std::nullopt;
  return std::pair{sides[0], sides[1]};
}

// Gives a paper option's width and height as the document states them, or nullopt unless both are
// found and positive. The local name may be empty, which finds an option written without a name.
std::optional<std::pair<long, long>> TicketOutcome::PaperSizes(IXMLDOMDocument2* document,
                                                               const std::u16string& local) {
  if (!Quotable(local)) return std::nullopt;
  const std::u16string option =
      PaperOptions() + u"[substring-after(@name,':')='" + local + u"' or (not(@name) and '" + local + u"'='')]";
  // A side is given as a value, or as a reference to a parameter whose ParameterInit gives it.
  const auto side = [&](const char16_t* name) -> std::optional<std::u16string> {
    // A direct value wins; the reference is followed only when there is none.
    if (std::optional<std::u16string> value = TextAt(document, SideQuery(option, name))) return value;
    const std::optional<std::u16string> reference =
        TextAt(document, option + u"/" + Named(u"ScoredProperty", name) + u"/psf:ParameterRef/@name");
    if (!reference || !Quotable(*reference)) return std::nullopt;
    // The prefix is dropped because Named matches the ParameterInit by local name, so the
    // reference and its target need not share a prefix.
    const size_t colon = reference->find(u':');
    const std::u16string parameter = colon == std::u16string::npos ? *reference : reference->substr(colon + 1);
    return TextAt(document, u"/*/" + Named(u"ParameterInit", parameter) + u"/psf:Value");
  };
  const std::optional<std::u16string> width = side(u"MediaSizeWidth");
  const std::optional<std::u16string> height = side(u"MediaSizeHeight");
  if (!width || !height) return std::nullopt;
  const long across = std::strtol(WideToUtf8(*width).c_str(), nullptr, 10);
  const long along = std::strtol(WideToUtf8(*height).c_str(), nullptr, 10);
  // strtol gives 0 for text without a leading number, so unreadable sizes are turned away here
  // with zero and negative ones.
  if (across <= 0 || along <= 0) return std::nullopt;
  return std::pair{across, along};
}

IXMLDOMDocument2* TicketOutcome::Capabilities() const {
  if (!m_capabilitiesTried) {
    // Set before the attempt, so a failure is remembered as well and the capabilities are not
    // asked for again with each question.
    m_capabilitiesTried = true;
    m_capabilities = PrinterTickets::NewDocument();
    // A document whose making failed is dropped, so that later queries see no capabilities instead
    // of incomplete ones.
    if (m_capabilities && (!m_makeCapabilities || !m_makeCapabilities(m_capabilities.get()))) m_capabilities.reset();
  }
  return m_capabilities.get();
}

// Finds the display name of the paper with exactly these sides, in this order. The sides are
// compared as text, so the capabilities must write them as plain whole numbers, such as 215900.
std::string TicketOutcome::PaperOfSizes(std::pair<long, long> sizes) const {
  const std::u16string option =
      PaperOptions() + u"[" + SideQuery(u".", u"MediaSizeWidth") + u"='" + Utf8ToWide(std::to_string(sizes.first)) +
      u"' and " + SideQuery(u".", u"MediaSizeHeight") + u"='" + Utf8ToWide(std::to_string(sizes.second)) + u"']";
  const std::optional<std::u16string> name =
      TextAt(Capabilities(), option + u"/" + Named(u"Property", u"DisplayName") + u"/psf:Value");
  return name ? WideToUtf8(*name) : std::string();
}

bool TicketOutcome::HasPaperNamed(const std::u16string& local) const {
  // An option counts only when it also has a display name value. An empty name is refused before
  // any query is made.
  return Quotable(local) && !local.empty() &&
         TextAt(Capabilities(), PaperOptions() + u"[substring-after(@name,':')='" + local + u"']/" +
                                    Named(u"Property", u"DisplayName") + u"/psf:Value")
             .has_value();
}

// Goes from the name a user sees to the option's local name, the reverse of looking an option up
// by its name. Empty when no paper is shown under that text.
std::u16string TicketOutcome::PaperShownAs(const std::u16string& shown) const {
  if (!Quotable(shown) || shown.empty()) return std::u16string();
  const std::optional<std::u16string> name =
      TextAt(Capabilities(),
             PaperOptions() + u"[" + Named(u"Property", u"DisplayName") + u"/psf:Value='" + shown + u"']/@name");
  if (!name) return std::u16string();
  const size_t colon = name->find(u':');
  return colon == std::u16string::npos ? *name : name->substr(colon + 1);
}

std::optional<std::pair<long, long>> TicketOutcome::ScaleRange() const {
  const std::u16string definition = u"/*/" + Named(u"ParameterDef", u"PageScalingScale") + u"/";
  const std::optional<std::u16string> least =
      TextAt(Capabilities(), definition + Named(u"Property", u"MinValue") + u"/psf:Value");
  const std::optional<std::u16string> most =
      TextAt(Capabilities(), definition + Named(u"Property", u"MaxValue") + u"/psf:Value");
  // One limit alone is no range: both must be found.
  if (!least || !most) return std::nullopt;
  return std::pair{std::strtol(WideToUtf8(*least).c_str(), nullptr, 10),
                   std::strtol(WideToUtf8(*most).c_str(), nullptr, 10)};
}

bool TicketOutcome::ScaleByReference() const {
  return TextAt(m_asked, u"/psf:PrintTicket/" + Named(u"Feature", u"PageScaling") + u"/psf:Option/" +
                             Named(u"ScoredProperty", u"Scale") + u"/psf:ParameterRef/@name")
      .has_value();
}

namespace {

// Shared by the two methods below, so the asked and the read-back value are sought at the same
// place.
const std::u16string kPrintingOrientation =
    u"/psf:PrintTicket/" + Named(u"Property", u"PrintingOrientationOption") + u"/psf:Value";

}  // namespace

std::optional<std::u16string> TicketOutcome::PrintingOrientationNotTaken() const {
  const std::optional<std::u16string> asked = TextAt(m_asked, kPrintingOrientation);
  // The values are compared as text, and a result without the property also counts as different. A
  // ticket that never asked for it gives nullopt.
  if (!asked || asked == TextAt(m_result, kPrintingOrientation)) return std::nullopt;
  return asked;
}

std::optional<std::string> TicketOutcome::PrintingOrientationReadBack() const {
  const std::optional<std::u16string> value = TextAt(m_result, kPrintingOrientation);
  if (!value) return std::nullopt;
  return WideToUtf8(*value);
}

// Tells whether the driver took a choice in another form than it was written, and how. A value
// means it was taken; nullopt means none of the ways known here explains it. The checks run from
// the general one, the same local name, to those for papers, custom sizes, scales and account ids.
std::optional<std::string> TicketOutcome::TakenAs(const Selection& asked) const {
  const auto appliedValue = [this](const std::u16string& name) -> std::optional<std::u16string> {
    for (const Selection& selection : m_applied) {
      if (selection.name == name) return selection.value;
    }
    return std::nullopt;
  };
  // The same option under another namespace: the driver reads an option by its local name.
  if (const std::u16string kept = LocalName(appliedValue(asked.name).value_or(u""));
      !kept.empty() && LocalName(asked.value) == kept) {
    return ToolTexts::Text(ToolText::MatchedByName, {WideToUtf8(kept)});
  }
  const std::u16string paper = u"{" + std::u16string(PrintSchemaNamespaces::Keywords) + u"}PageMediaSize";
  const std::u16string taken = LocalName(appliedValue(paper).value_or(u""));
  if (IsPaper(asked)) {
    if (taken.empty()) return std::nullopt;
    const std::optional<std::pair<long, long>> wanted = PaperSizes(m_asked, LocalName(asked.value));
    // The test of wanted keeps two papers without readable sizes from passing as equal. A custom
    // paper of 215900 by 279400 matches whichever paper the result holds with those same two
    // sides.
    if (wanted && wanted == PaperSizes(m_result, taken)) {
      return ToolTexts::Text(ToolText::MatchedBySize, {WideToUtf8(taken)});
    }
    return std::nullopt;
  }
  // A custom size's parameters are taken with the paper of that size.
  const std::u16string local = LocalName(asked.name);
  if (local == u"PageMediaSizeMediaSizeWidth" || local == u"PageMediaSizeMediaSizeHeight") {
    const std::optional<std::pair<long, long>> sizes = PaperSizes(m_result, taken);
    const long value = std::strtol(WideToUtf8(asked.value).c_str(), nullptr, 10);
    // Each parameter is checked against its own side of the paper taken: for a result of 215900 by
    // 279400, a width of 215900 was taken and a width of 279400 was not.
    if (sizes && value == (local == u"PageMediaSizeMediaSizeWidth" ? sizes->first : sizes->second)) return "";
    return std::nullopt;
  }
  // A custom scale is read as the driver reads an integer (leading blanks and a sign taken, the
  // digits up to another character, none giving 0) and held to its range: what the read-back
  // holds is what it took.
  if (local == u"PageScalingScale" && ScaleByReference()) {
    const LONG value = PrintSchemaCalls::DecimalValue(asked.value);
    const std::optional<std::pair<long, long>> range = ScaleRange();
    const std::optional<std::u16string> kept = appliedValue(asked.name);
    if (!range || !kept) return std::nullopt;
    // With a range of 25 to 400, an asked 500 becomes 400 and an asked 10 becomes 25.
    const long taken = std::clamp<long>(value, range->first, range->second);
    // The clamped number is only a prediction. Unless the read-back holds exactly that number,
    // nothing is claimed about how the scale was taken.
    if (std::to_string(taken) != WideToUtf8(*kept)) return std::nullopt;
    const std::string took = std::to_string(taken);
    const std::string least = std::to_string(range->first);
    const std::string most = std::to_string(range->second);
    // Tested before the clamping message: text without digits reads as 0, which may also differ
    // from the number taken, and the more exact reason would be lost.
    if (!HasDigits(asked.value)) return ToolTexts::Text(ToolText::ScaleNoNumber, {took, least, most});
    if (value != taken) return ToolTexts::Text(ToolText::TakenAsScale, {took, least, most});
    return ToolTexts::Text(ToolText::TakenAs, {took});
  }
  // An empty account id clears the one kept: the read-back then names none.
  if (local == u"JobAccountID" && asked.value.empty() && appliedValue(asked.name).value_or(u"").empty()) return "";
  return std::nullopt;
}

// Looks for the asked local name among all children of the capabilities' root, whatever kind of
// element they are, and gives it as written there, prefix included. Nullopt when it is not found
// or the ticket already writes it that way.
std::optional<std::u16string> TicketOutcome::DriversName(const Selection& asked) const {
  const std::u16string local = LocalName(asked.name);
  if (!Quotable(local) || local.empty()) return std::nullopt;
  const std::optional<std::u16string> name =
      TextAt(Capabilities(), u"/*/*[substring-after(@name,':')='" + local + u"']/@name");
  if (!name || *name == asked.writtenName) return std::nullopt;
  return name;
}

// Looks for the reason a choice was not taken. Scaling choices are settled first, each in its own
// branch; what is left gets an answer only if it is the paper, checked by name, then by sizes,
// then by the sides turned.
std::string TicketOutcome::WhyNot(const Selection& asked) const {
  const std::u16string local = LocalName(asked.name);
  const std::u16string option = LocalName(asked.value);
  if (local == u"PageScaling" && option == u"CustomSquare") {
    const std::u16string reference = u"/psf:PrintTicket/" + Named(u"Feature", u"PageScaling") + u"/psf:Option/" +
                                     Named(u"ScoredProperty", u"Scale") + u"/psf:ParameterRef/@name";
    // A custom scale needs its Scale to refer to a parameter; a ticket without that reference is
    // told so.
    if (!TextAt(m_asked, reference)) {
      return ToolTexts::Text(ToolText::ScaleWrittenByReference);
    }
    return "";
  }
  if (local == u"PageScaling" && option == u"FitApplicationMediaSizeToPageImageableSize") {
    const std::optional<std::u16string> target =
        TextAt(m_asked, u"/psf:PrintTicket/" + Named(u"Property", u"QXPDOPaperName") + u"/psf:Value");
    if (!target) {
      return ToolTexts::Text(ToolText::FitNeedsPaperName);
    }
    // Must precede the search by option name: a target given as the paper's display name would
    // otherwise be reported as unknown, when the option's name can be offered instead.
    if (const std::u16string name = PaperShownAs(*target); !name.empty() && name != *target) {
      return ToolTexts::Text(ToolText::PaperNameByOption, {WideToUtf8(name), WideToUtf8(*target)});
    }
    // Without a colon, find gives npos, and adding 1 wraps to 0, so the whole text is kept. The
    // same holds for the paper's name below.
    const std::u16string targetPaper = target->substr(target->find(u':') + 1);
    if (!HasPaperNamed(targetPaper)) return ToolTexts::Text(ToolText::FitTargetUnknown, {WideToUtf8(*target)});
    // Fitted onto the paper it is printed on, the page keeps its size: the driver goes back to the
    // actual size.
    const std::optional<std::u16string> paper =
        TextAt(m_result, u"/psf:PrintTicket/" + Named(u"Feature", u"PageMediaSize") + u"/psf:Option/@name");
    if (paper && paper->substr(paper->find(u':') + 1) == targetPaper) {
      return ToolTexts::Text(ToolText::FitToItsOwnPaper);
    }
    return "";
  }
  if (local == u"PageScalingScale") {
    // With the reference in place the number itself is what was not taken, so the range is named.
    // Without it the parameter has no effect to explain, and the text says what it belongs to.
    if (ScaleByReference()) {
      const std::optional<std::pair<long, long>> range = ScaleRange();
      return range ? ToolTexts::Text(ToolText::ScaleWholePercent,
                                     {std::to_string(range->first), std::to_string(range->second)})
                   : "";
    }
    return ToolTexts::Text(ToolText::ScaleOnlyWithCustomSquare);
  }
  if (!IsPaper(asked)) return "";
  // The capabilities do have a paper of this name, so its sizes are not looked at.
  if (HasPaperNamed(option)) return ToolTexts::Text(ToolText::AnotherPaperNamed);
  const std::optional<std::pair<long, long>> sizes = PaperSizes(m_asked, option);
  if (!sizes) {
    // PaperSizes needs both sides, so its nullopt does not tell one side from none. This query is
    // content with a single value and so picks between the two messages.
    const bool oneSize = Quotable(option) && TextAt(m_asked, PaperOptions() + u"[substring-after(@name,':')='" +
                                                                 option + u"']/psf:ScoredProperty/psf:Value");
    return ToolTexts::Text(oneSize ? ToolText::PaperByBothSizes : ToolText::NoPaperOfThatName);
  }
  // Sides wider than long are tried the other way round: 279400 by 215900 is looked up as 215900
  // by 279400, and if a paper has those sides it is named with them.
  if (sizes->first > sizes->second) {
    const std::string upright = PaperOfSizes({sizes->second, sizes->first});
    if (!upright.empty()) {
      return ToolTexts::Text(ToolText::SizesAcross,
                             {SizeText(*sizes), upright, SizeText({sizes->second, sizes->first})});
    }
  }
  return ToolTexts::Text(ToolText::NoPaperOfThatSize, {SizeText(*sizes)});
}

std::string TicketOutcome::NotOffered(const Selection& asked) const {
  // Without capabilities nothing can be said to be missing, so both checks are skipped.
  if (IXMLDOMDocument2* capabilities = Capabilities()) {
    const std::u16string& written = asked.writtenName;
    // The whole written name is compared, prefix included, unlike the searches by local name: a
    // right name under another prefix is not found here.
    if (!Quotable(written) || !TextAt(capabilities, u"/*/*[@name='" + written + u"']/@name")) {
      return ToolTexts::Text(ToolText::NoSettingOfThatName);
    }
    const std::u16string feature = u"/*/psf:Feature[@name='" + written + u"']";
    const std::u16string option = LocalName(asked.value);
    // The query for the feature itself limits the option check to features, since a property or
    // parameter has no options to look among. An option that cannot be quoted counts as not found
    // without being put into a query.
    if (!option.empty() && TextAt(capabilities, feature + u"/@name") &&
        (!Quotable(option) ||
         !TextAt(capabilities, feature + u"/psf:Option[substring-after(@name,':')='" + option + u"']/@name"))) {
      return ToolTexts::Text(ToolText::NoOptionOfThatName, {WideToUtf8(written)});
    }
  }
  return "";
}

std::string TicketOutcome::ReadBack(const Selection& asked) const {
  for (const Selection& kept : m_applied) {
    // Matched by full name, namespace included, so a selection should have been through
    // AsTheDriverReads if its prefixes may mean something else in the result. The first applied
    // selection of that name is the one shown.
    if (kept.name == asked.name) return ToolTexts::Text(ToolText::ReadsBackAs, {ShownValue(kept.value)});
  }
  return "";
}
