#include "Editor.h"

#include "Layout.h"
#include "Parameters.h"
#include "Sources/Processing/Modules.h"

namespace Comp {

namespace {

const CProductEditorSetup SETUP = {
    &COMP_LAYOUT,
    MODULE_COMPRESSOR,
    kPower,
    {kModulePower, -1},
    kDisplayType,
    0.05f,     // the 151-frame strip spans 20 dB of gain reduction
    "https://www.tesselforge.example/vx-comp",
};

}  // namespace

CEditor::CEditor(CBaseEffect* effect) : CProductEditor(effect, SETUP) {}

CBaseEditor* CreateEditor(CBaseEffect* effect)
{
    return new CEditor(effect);
}

}  // namespace Comp
