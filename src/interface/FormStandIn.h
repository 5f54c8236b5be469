#pragma once
// The windows' common base under the name the in-game panel still uses.

#include "src/interface/MenuWindow.h"

using CFormStandIn = CMenuWindow;
