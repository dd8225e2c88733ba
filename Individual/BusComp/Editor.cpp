#include "Editor.h"

#include "Layout.h"
#include "Sources/Processing/Modules.h"

namespace BusComp {

namespace {

const CProductEditorSetup SETUP = {
    &BUS_COMP_LAYOUT,
    MODULE_BUS_COMPRESSOR,
    0,         // effect Power
    {11, -1},  // the module's Power
    12,        // "Display Type"
    0.05f,     // the 151-frame strip spans 20 dB of gain reduction
    "https://www.tesselforge.example/vx-buscomp",
};

}  // namespace

CEditor::CEditor(CBaseEffect* effect) : CProductEditor(effect, SETUP) {}

CBaseEditor* CreateEditor(CBaseEffect* effect)
{
    return new CEditor(effect);
}

}  // namespace BusComp
