/*
 * Loads an effect from a bundle and keeps both. The entry point is looked up under two names and
 * called with the host callback; each failure along the way shows the load alert and returns null.
 * A loaded effect is told the wrapper format and a stereo arrangement before it is returned.
 * Unload closes the effect, then releases and deletes the bundle.
 */
#include "ExternalPlugin.h"

#include <cstdio>
#include <cstring>

#include "Platform/os/BundleLoader.h"
#include "PlexSDK/utilities/AlertDialog.h"

namespace {

constexpr VstInt32 FORMAT_REQUEST = VstFourCC('W', 'r', 'p', 'V');
constexpr VstIntPtr FORMAT_AAX = 61;
constexpr size_t ALERT_TEXT_SIZE = 256;

// An exception from the entry point becomes a null effect, which Load treats as a failed load.
AEffect* CallEntry(VstPluginMainProc entry, audioMasterCallback hostCallback)
{
    try
    {
        return entry(hostCallback);
    }
    catch (...)
    {
        return nullptr;
    }
}

// snprintf cuts the message at 255 characters; returning null lets callers return this directly.
AEffect* ShowLoadError(const char* path)
{
    char text[ALERT_TEXT_SIZE];
    std::snprintf(text, sizeof(text),
                  "The Plug-In [%s] can not be loaded. Please check the Plug-In installed correctly and try to "
                  "load it again",
                  path ? path : "");
    AlertDialog("Plugin load error", text, false);
    return nullptr;
}

}  // namespace

CExternalPlugin::~CExternalPlugin()
{
    Unload();
}

AEffect* CExternalPlugin::Load(audioMasterCallback hostCallback, const char* path)
{
    // Whatever an earlier Load holds goes first.
    Unload();
    if (!path || !*path)
        return ShowLoadError(path);

    bundle = new os::CBundle;
    VstPluginMainProc entry = nullptr;
    if (bundle->Load(path))
    {
        entry = reinterpret_cast<VstPluginMainProc>(bundle->Symbol("main_macho"));
        if (!entry)
            entry = reinterpret_cast<VstPluginMainProc>(bundle->Symbol("TesselPluginMain"));
    }
    if (!entry)
    {
        // No effect came from this code, so it may go.
        delete bundle;
        bundle = nullptr;
        return ShowLoadError(path);
    }

    effect = CallEntry(entry, hostCallback);
    if (!effect)
    {
        // effect is null here, so this only releases and deletes the bundle.
        Unload();
        return ShowLoadError(path);
    }

    effect->dispatcher(effect, effVendorSpecific, FORMAT_REQUEST, FORMAT_AAX, nullptr, 0);
    VstSpeakerArrangement input, output;
    std::memset(&input, 0, sizeof(input));
    std::memset(&output, 0, sizeof(output));
    input.type = output.type = kSpeakerArrStereo;
    input.numChannels = output.numChannels = 2;
    effect->dispatcher(effect, effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output, 0);
    return effect;
}

void CExternalPlugin::Unload()
{
    if (effect)
    {
        try
        {
            // Guarded so that an exception from the effect cannot leave Unload, which the
            // destructor calls.
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0);
        }
        catch (...)
        {
        }
    }
    effect = nullptr;
    if (bundle)
        bundle->Release();
    delete bundle;
    bundle = nullptr;
}
