#pragma once

#include "common/base/Base.h"
