// VX-Gate's editor: the product editor on the gate module, its VU on the 40 dB strip.
#pragma once

#include "Sources/GUI/ProductEditor.h"

namespace Gate {

class CEditor : public CProductEditor
{
public:
    explicit CEditor(CBaseEffect* effect);
};

CBaseEditor* CreateEditor(CBaseEffect* effect);

}  // namespace Gate
