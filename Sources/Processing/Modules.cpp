/*
 * Builds the rack module for a module id as a new object bound to the given owner; any id without
 * a case here, 3 and 6 among them, gets a placeholder module.
 */
#include "Modules.h"

#include "RackBusCompressor.h"
#include "RackCompressor.h"
#include "RackExciter.h"
#include "RackGate.h"
#include "RackPulseEq.h"

CProcessingModule* CreateModule(int moduleId, CBaseEffect* owner)
{
    switch (moduleId)
    {
    case MODULE_GATE:
        return new CRackGate(owner);
    case MODULE_COMPRESSOR:
        return new CRackCompressor(owner);
    case MODULE_EXCITER:
        return new CRackExciter(owner);
    case MODULE_PULSE_EQ:
        return new CRackPulseEq(owner);
    case MODULE_BUS_COMPRESSOR:
        return new CRackBusCompressor(owner);
    default:
        return new CPlaceholderModule(owner);
    }
}
