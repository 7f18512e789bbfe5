#pragma once

#include <windows.h>

#include <uxtheme.h>

#include "platform/base/handle.h"

// The parts of the visual style that the controls draw; none while no style is in use.
using Theme = base::Unique<HTHEME, CloseThemeData>;
