// The VST 2.4 editor base of the GUI library, with the whole library.
#pragma once

#include "Platform/gui/editor/AEffGUIEditor.h"
#include "vstgui.h"
