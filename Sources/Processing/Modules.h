#pragma once

class CBaseEffect;
class CProcessingModule;

// Module ids, the index of CPlugin::GetModule; 6 exists only in module preset tables.
enum EModuleId
{
    MODULE_GATE = 0,
    MODULE_COMPRESSOR = 1,
    MODULE_EXCITER = 2,
    MODULE_STATE_EQ = 3,
    MODULE_PULSE_EQ = 4,
    MODULE_BUS_COMPRESSOR = 5,
    MODULE_PREAMP = 6,
};

// The real module of a module id, for the product that runs it; a placeholder for any id whose
// module this code base does not build as a rack module.
CProcessingModule* CreateModule(int moduleId, CBaseEffect* owner);
