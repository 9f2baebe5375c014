#include "uiplugin/printschema/CZoruPTPCAccess.h"

CZoruPTPCAccess::CZoruPTPCAccess() = default;

CZoruPTPCAccess::~CZoruPTPCAccess() = default;
