/*
 * Builds the exciter's editor with the two In/Out switches where the compressors and the gate pass
 * the module's Power, and feeds its goniometer from the module's two rings.
 */
#include "Editor.h"

#include "Layout.h"
#include "Parameters.h"
#include "Sources/GUI/View/GoniometerView.h"
#include "Sources/Processing/Modules.h"
#include "Sources/Processing/RackExciter.h"

namespace Exciter {

namespace {

const CProductEditorSetup SETUP = {
    &EXCITER_LAYOUT,
    MODULE_EXCITER,
    kPower,
    {kStereoWidthInOut, kExciterInOut},
    kDisplayType,
    0.f,       // no VU
    "https://www.tesselforge.example/vx-exciter",
};

}  // namespace

CEditor::CEditor(CBaseEffect* effect) : CProductEditor(effect, SETUP) {}

void CEditor::UpdateGoniometer(CGoniometerView* view)
{
    // dynamic_cast yields null when the module is any other type or there is none, and the view is
    // then not updated.
    if (const auto* exciter = dynamic_cast<const CRackExciter*>(GetModule()))
        view->Update(exciter->GetLeftRing(), exciter->GetRightRing());
}

CBaseEditor* CreateEditor(CBaseEffect* effect)
{
    return new CEditor(effect);
}

}  // namespace Exciter
