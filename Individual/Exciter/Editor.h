// VX-Exciter's editor: the product editor on the exciter module; the display needs the effect's
// Power and either In/Out switch, and its goniometer shows the module's two rings.
#pragma once

#include "Sources/GUI/ProductEditor.h"

namespace Exciter {

class CEditor : public CProductEditor
{
public:
    explicit CEditor(CBaseEffect* effect);
protected:
    void UpdateGoniometer(CGoniometerView* view) override;
};

CBaseEditor* CreateEditor(CBaseEffect* effect);

}  // namespace Exciter
