#include "Editor.h"

#include "Layout.h"
#include "Parameters.h"
#include "Sources/Processing/Modules.h"

namespace Gate {

namespace {

const CProductEditorSetup SETUP = {
    &GATE_LAYOUT,
    MODULE_GATE,
    kPower,
    {kModulePower, -1},
    kDisplayType,
    0.025f,    // the 151-frame strip spans 40 dB of gain change
    "https://www.tesselforge.example/vx-gate",
};

}  // namespace

CEditor::CEditor(CBaseEffect* effect) : CProductEditor(effect, SETUP) {}

CBaseEditor* CreateEditor(CBaseEffect* effect)
{
    return new CEditor(effect);
}

}  // namespace Gate
