// The port "ocelctl printer add" puts a printer on, from the --port and --address the person
// gives. The texts are checked before anything is made, so a mistyped name does not silently become
// a new port (a text that fits no other kind would otherwise become a TCP/IP port of that "host").
#pragma once

#include <optional>
#include <string>

class PortChoice {
 public:
  enum class Kind { Local, File, Usb, Tcp, Wsd };

  // nullopt with the problem when the port text names no port, or an address is given for a port
  // that takes none (only WSD and TCP/IP ports have one; a WSD port needs it). Existing ports are
  // looked up in the spooler of the current system root.
  static std::optional<PortChoice> From(const std::optional<std::string>& port,
                                        const std::optional<std::string>& address, std::string& problem);

  // A host name, an IPv4 address or an IPv6 address.
  static bool IsNetworkAddress(const std::string& text);

  Kind PortKind() const { return m_kind; }
  // The text for PrinterSetup::EnsurePort: an existing port's own name, or what makes the port.
  const std::string& PortText() const { return m_portText; }
  // The device address of a WSD port; empty for other kinds.
  const std::string& WsdAddress() const { return m_wsdAddress; }

 private:
  PortChoice(Kind kind, std::string portText) : m_kind(kind), m_portText(std::move(portText)) {}

  Kind m_kind;
  std::string m_portText;
  std::string m_wsdAddress;
};
