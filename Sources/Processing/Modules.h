#pragma once

class CBaseEffect;
class CProcessingModule;

// The real module of a module id, for the product that runs it; a placeholder for any id whose
// module this code base does not build as a rack module.
CProcessingModule* CreateModule(int moduleId, CBaseEffect* owner);
