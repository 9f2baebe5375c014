// The kinds of port a printer can be connected through.
#pragma once

#include <windows.h>

enum PortType : INT {
  port_invalid = -1,  // the port cannot be identified
  port_none = 0,      // no port name
  port_lpt = 1,
  port_serial = 2,
  port_usbprint = 3,
  port_usbstor = 4,  // a drive letter and a colon
  port_wsd = 5,
  port_tcp = 6,
  port_lpr = 7,
  port_file = 8,
  port_remote = 9,
  port_virtual = 10,  // network ("Ne01:") or terminal-services ("TS001") port
  port_eps = 11,      // a port of the maker's large-format port monitor
  port_other = 12
};
static_assert(sizeof(PortType) == 4);

// The kind's name for the log ("port_tcp"); "port_<unknown>" for any other value.
LPCWSTR PortTypeToString(INT portType);
