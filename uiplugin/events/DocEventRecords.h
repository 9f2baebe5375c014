// The layouts of the platform's document-event records that the plug-in reads: the device context
// being created, and the list of events a driver asks to be called for.
#pragma once

#include <windows.h>
#include <wingdi.h>
#include <winddiui.h>

#include <cstddef>

static_assert(sizeof(DOCEVENT_CREATEDCPRE) == 32);
static_assert(offsetof(DOCEVENT_CREATEDCPRE, pdm) == 16);
static_assert(offsetof(DOCEVENT_FILTER, aDocEventCall) == 16);
