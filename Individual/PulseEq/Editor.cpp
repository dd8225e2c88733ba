#include "Editor.h"

#include "Layout.h"
#include "Sources/Processing/Modules.h"

namespace PulseEq {

namespace {

const CProductEditorSetup SETUP = {
    &PULSE_EQ_LAYOUT,
    MODULE_PULSE_EQ,
    0,         // effect Power
    {14, -1},  // the module's Power
    15,        // "Display Type"
    0.f,       // no VU
    "https://www.tesselforge.example/vx-pulseeq",
};

}  // namespace

CEditor::CEditor(CBaseEffect* effect) : CProductEditor(effect, SETUP) {}

CBaseEditor* CreateEditor(CBaseEffect* effect)
{
    return new CEditor(effect);
}

}  // namespace PulseEq
