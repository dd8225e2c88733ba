// VX-PulseEq's editor layout.
#pragma once

#include "Sources/GUI/EditorLayout.h"

extern const CEditorLayout PULSE_EQ_LAYOUT;
