/*
 * Names a port kind for the log from a table in enum order, shifted by one because the first kind
 * is -1: port_tcp (6) reads entry 7.
 */
#include "common/ports/PortType.h"

LPCWSTR PortTypeToString(INT portType) {
  static constexpr LPCWSTR kNames[] = {u"port_invalid", u"port_none",    u"port_lpt", u"port_serial", u"port_usbprint",
                                       u"port_usbstor", u"port_wsd",     u"port_tcp", u"port_lpr",    u"port_file",
                                       u"port_remote",  u"port_virtual", u"port_eps", u"port_other"};
  if (portType < port_invalid || portType > port_other) return u"port_<unknown>";
  return kNames[portType - port_invalid];
}
