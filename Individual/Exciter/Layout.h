// VX-Exciter's editor layout.
#pragma once

#include "Sources/GUI/EditorLayout.h"

extern const CEditorLayout EXCITER_LAYOUT;
