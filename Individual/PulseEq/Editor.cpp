/*
 * Builds the pulse EQ's editor as the shared product editor driven by one constant setup: the
 * pulse EQ layout and module, the power, module-power and display-type parameters, and a zero VU
 * setting.
 */
#include "Editor.h"

#include "Layout.h"
#include "Parameters.h"
#include "Sources/Processing/Modules.h"

namespace PulseEq {

namespace {

const CProductEditorSetup SETUP = {
    &PULSE_EQ_LAYOUT,
    MODULE_PULSE_EQ,
    kPower,
    {kModulePower, -1},
    kDisplayType,
    0.f,       // no VU
    "https://www.tesselforge.example/vx-pulseeq",
};

}  // namespace

CEditor::CEditor(CBaseEffect* effect) : CProductEditor(effect, SETUP) {}

// Returns a new editor on the heap for the given effect.
CBaseEditor* CreateEditor(CBaseEffect* effect)
{
    return new CEditor(effect);
}

}  // namespace PulseEq
