// A resource-only module: its string table is compiled in from TicketStrings.rsc.
