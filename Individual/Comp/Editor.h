// VX-Comp's editor: the product editor on the compressor module.
#pragma once

#include "Sources/GUI/ProductEditor.h"

namespace Comp {

class CEditor : public CProductEditor
{
public:
    explicit CEditor(CBaseEffect* effect);
};

CBaseEditor* CreateEditor(CBaseEffect* effect);

}  // namespace Comp
