// VX-Comp's editor layout.
#pragma once

#include "Sources/GUI/EditorLayout.h"

extern const CEditorLayout COMP_LAYOUT;
