// VX-Gate's editor layout.
#pragma once

#include "Sources/GUI/EditorLayout.h"

extern const CEditorLayout GATE_LAYOUT;
