// VX-PreAmp's editor layout.
#pragma once

#include "Sources/GUI/EditorLayout.h"

extern const CEditorLayout PREAMP_LAYOUT;
