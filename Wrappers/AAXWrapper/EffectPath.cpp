// The effect bundle of this build: VX_AAX_EFFECT_BUNDLE is relative to the support root, or an
// absolute path (test builds).
#include "ExternalPlugin.h"

#include "Platform/os/SupportFolder.h"

std::string EffectBundlePath()
{
    const std::string bundle = VX_AAX_EFFECT_BUNDLE;
    return bundle.front() == '/' ? bundle : os::SupportFolderRoot() + "/" + bundle;
}
