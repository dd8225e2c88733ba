// VX-BusComp's editor: the product editor on the bus compressor module.
#pragma once

#include "Sources/GUI/ProductEditor.h"

namespace BusComp {

class CEditor : public CProductEditor
{
public:
    explicit CEditor(CBaseEffect* effect);
};

CBaseEditor* CreateEditor(CBaseEffect* effect);

}  // namespace BusComp
