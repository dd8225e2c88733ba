#include "Editor.h"

#include "Layout.h"
#include "Parameters.h"
#include "Sources/Processing/Modules.h"

namespace BusComp {

namespace {

const CProductEditorSetup SETUP = {
    &BUS_COMP_LAYOUT,
    MODULE_BUS_COMPRESSOR,
    kPower,
    {kModulePower, -1},
    kDisplayType,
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
