// VX-BusComp's editor layout.
#pragma once

#include "Sources/GUI/EditorLayout.h"

extern const CEditorLayout BUS_COMP_LAYOUT;
