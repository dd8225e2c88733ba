// The loader: opens the effect bundle at the build's fixed path, creates one effect instance,
// tells it that it runs under AAX and in stereo, and closes it again.
#pragma once

#include <string>

#include "Platform/vst2/AEffect.h"

namespace os {
class CBundle;
}

// The effect bundle this build wraps (one per build).
std::string EffectBundlePath();

class CExternalPlugin
{
public:
    CExternalPlugin() = default;
    virtual ~CExternalPlugin();
    CExternalPlugin(const CExternalPlugin&) = delete;
    CExternalPlugin& operator=(const CExternalPlugin&) = delete;

    // The new effect instance, or null after the load alert. Unloads what was held first.
    AEffect* Load(audioMasterCallback hostCallback, const char* path);
    // Closes the effect instance, if any; the bundle's code stays loaded.
    void Unload();

    AEffect* GetEffect() const { return effect; }

private:
    os::CBundle* bundle = nullptr;
    AEffect* effect = nullptr;
};
