// VX-PulseEq's editor: the product editor on the pulse EQ module, with no VU.
#pragma once

#include "Sources/GUI/ProductEditor.h"

namespace PulseEq {

class CEditor : public CProductEditor
{
public:
    explicit CEditor(CBaseEffect* effect);
};

CBaseEditor* CreateEditor(CBaseEffect* effect);

}  // namespace PulseEq
