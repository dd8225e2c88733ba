// vsthost: runs one VST 2.4 effect bundle from the command line.
#include "AudioFiles.h"
#include "DemoSignal.h"
#include "EditorSession.h"
#include "Levels.h"
#include "VstHost.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Printed for --help by main. Exit status 2 comes from parse errors through Fail, and 1 from
// loading, files or the effect.
const char* const kUsage =
    "usage: vsthost BUNDLE [options]\n"
    "\n"
    "Loads BUNDLE (a folder X.bundle, or the .so itself) through TesselPluginMain, opens the\n"
    "effect, sets sample rate and block size, resumes it and optionally renders audio through it.\n"
    "\n"
    "options:\n"
    "  --rate HZ               sample rate (default 48000, or the rate of the --in file)\n"
    "  --block N               host block size in samples (default 512)\n"
    "  --info                  print names, ids, pins, canDo answers and every parameter\n"
    "  --set NAME=VALUE        set a parameter by name or by INDEX=VALUE; VALUE is the 0..1\n"
    "                          value the effect receives (repeatable, applied after resume)\n"
    "  --cc CC=VALUE@SAMPLE    send MIDI control change CC (0..127) with VALUE (0..127) on\n"
    "                          channel 1 at absolute sample position SAMPLE (repeatable)\n"
    "  --in FILE.wav           render this file (mono is duplicated to both channels)\n"
    "  --demo SECONDS          render a built-in drum, bass and pad signal instead\n"
    "  --out FILE.wav          write the rendered output (stereo, 32-bit float)\n"
    "  --load-chunk FILE       send this project chunk to the effect before any --set\n"
    "  --save-chunk FILE       write the effect's project chunk after rendering\n"
    "  --help                  show this text\n"
    "\n"
    "After rendering, one line gives the RMS and peak levels (dBFS) of input and output and their change.\n"
    "Exit status: 0 on success, 1 when the effect or a file fails, 2 for a bad command line.\n";

// Each string is sent to the effect with effCanDo under --info, and the raw answer is printed
// beside it.
const char* const kCanDoStrings[] = {
    "sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstEvents", "receiveVstMidiEvent",
    "receiveVstTimeInfo", "offline", "plugAsChannelInsert", "plugAsSend", "mixDryWet", "noRealTime",
    "multipass", "metapass", "1in1out", "1in2out", "2in1out", "2in2out", "2in4out", "4in2out", "4in4out",
    "4in8out", "8in4out", "8in8out", "midiProgramNames", "conformsToWindowRules", "bypass"};

// Chunks are a few kilobytes; this only guards against reading some unrelated huge file.
constexpr long long kMaxChunkBytes = 64ll * 1024 * 1024;

// key is either all digits, taken as a parameter index, or a parameter name. ApplySettings
// resolves it only after the effect is loaded.
struct CParameterSetting
{
    std::string key;
    float value = 0;
};

// rateGiven separates an explicit --rate from the default, so main can adopt an input file's rate
// otherwise. demoSeconds 0 means no demo was requested.
struct COptions
{
    std::string bundle;
    float rate = 48000;
    bool rateGiven = false;
    int block = 512;
    bool info = false;
    std::vector<CParameterSetting> settings;
    std::vector<CScheduledEvent> events;
    std::string input;
    float demoSeconds = 0;
    std::string output;
    std::string loadChunk;
    std::string saveChunk;
    bool editor = false;
    std::string editorPng;
};

enum EParse
{
    kParseRun,
    kParseHelp,
    kParseError,
};

// The whole text must parse as a finite number inside [low, high]. "1e3" passes as 1000, while
// "0.5x", "nan" and "inf" fail.
bool ParseDouble(const std::string& text, double low, double high, double& out)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != 0 || !std::isfinite(v) || v < low || v > high)
        return false;
    out = v;
    return true;
}

// Base 10. strtoll lets a leading sign and whitespace through, but any trailing character or an
// out-of-range value (errno ERANGE) fails.
bool ParseInteger(const std::string& text, long long low, long long high, long long& out)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high)
        return false;
    out = v;
    return true;
}

// Only plain digits count as an index. "-1" or "3a" are looked up as parameter names instead.
bool IsIndex(const std::string& key)
{
    return !key.empty() && key.find_first_not_of("0123456789") == std::string::npos;
}

// Returns the code so callers can write return Fail(...). Only code 2, a command-line error, adds
// the --help hint.
int Fail(int code, const std::string& message)
{
    std::fprintf(stderr, "vsthost: %s\n", message.c_str());
    if (code == 2)
        std::fprintf(stderr, "try 'vsthost --help'\n");
    return code;
}

// Example: "7=100@48000" gives controller 7, value 100 at sample 48000 on wire channel 0. The '@'
// must follow the first '=', and deltaFrames stays 0 until RenderStereo sets it per block.
bool ParseControlChange(const std::string& text, CScheduledEvent& out)
{
    const size_t equals = text.find('=');
    const size_t at = text.find('@');
    if (equals == std::string::npos || at == std::string::npos || at < equals)
        return false;
    long long controller = 0, value = 0, position = 0;
    if (!ParseInteger(text.substr(0, equals), 0, 127, controller) ||
        !ParseInteger(text.substr(equals + 1, at - equals - 1), 0, 127, value) ||
        !ParseInteger(text.substr(at + 1), 0, (1ll << 40), position))
        return false;
    out.position = position;
    out.event = CVstHost::MakeControlChange(0, static_cast<int>(controller), static_cast<int>(value), 0);
    return true;
}

EParse ParseArguments(int argc, char** argv, COptions& options, std::string& error)
{
    // Options may come in any order. A repeated single-value option keeps its last value, while
    // --set and --cc accumulate.
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h")
            return kParseHelp;
        if (arg == "--info")
        {
            options.info = true;
            continue;
        }
        if (arg == "--editor")
        {
            options.editor = true;
            continue;
        }
        // Any argument not starting with "--" is taken as the bundle, including single-dash words
        // other than -h, such as "-v".
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0)
        {
            if (!options.bundle.empty())
            {
                error = "more than one bundle given: " + arg;
                return kParseError;
            }
            options.bundle = arg;
            continue;
        }
        // Every option in this list consumes the next argument as its value, even if that argument
        // itself starts with "--".
        static const char* const kValueOptions[] = {"--rate", "--block", "--set",  "--cc",        "--in",
                                                    "--demo", "--out",   "--load-chunk", "--save-chunk",
                                                    "--editor-png"};
        bool known = false;
        for (const char* option : kValueOptions)
            known |= arg == option;
        if (!known)
        {
            error = "unknown option " + arg;
            return kParseError;
        }
        if (i + 1 >= argc)
        {
            error = "missing value after " + arg;
            return kParseError;
        }
        const std::string value = argv[++i];
        double number = 0;
        long long integer = 0;
        if (arg == "--rate")
        {
            if (!ParseDouble(value, 1000.0, 1536000.0, number))
            {
                error = "--rate wants a sample rate in Hz from 1000 to 1536000, not '" + value + "'";
                return kParseError;
            }
            options.rate = static_cast<float>(number);
            options.rateGiven = true;
        }
        else if (arg == "--block")
        {
            if (!ParseInteger(value, 1, 1 << 20, integer))
            {
                error = "--block wants a block size from 1 to 1048576, not '" + value + "'";
                return kParseError;
            }
            options.block = static_cast<int>(integer);
        }
        else if (arg == "--set")
        {
            // rfind splits at the last '=', so "a=b=0.5" sets the parameter named "a=b" to 0.5. An
            // '=' at position 0 means an empty key and is rejected.
            const size_t equals = value.rfind('=');
            CParameterSetting setting;
            if (equals == std::string::npos || equals == 0 ||
                !ParseDouble(value.substr(equals + 1), 0.0, 1.0, number))
            {
                error = "--set wants NAME=VALUE or INDEX=VALUE with VALUE from 0 to 1, not '" + value + "'";
                return kParseError;
            }
            setting.key = value.substr(0, equals);
            setting.value = static_cast<float>(number);
            options.settings.push_back(setting);
        }
        else if (arg == "--cc")
        {
            CScheduledEvent event;
            if (!ParseControlChange(value, event))
            {
                error = "--cc wants CONTROLLER=VALUE@SAMPLE (0..127, 0..127, sample >= 0), not '" + value + "'";
                return kParseError;
            }
            options.events.push_back(event);
        }
        else if (arg == "--in")
            options.input = value;
        else if (arg == "--demo")
        {
            if (!ParseDouble(value, 0.001, 3600.0, number))
            {
                error = "--demo wants a length in seconds from 0.001 to 3600, not '" + value + "'";
                return kParseError;
            }
            options.demoSeconds = static_cast<float>(number);
        }
        else if (arg == "--out")
            options.output = value;
        else if (arg == "--load-chunk")
            options.loadChunk = value;
        else if (arg == "--editor-png")
            options.editorPng = value;
        else
            options.saveChunk = value;
    }
    // The combinations are checked only after all arguments are read, and only the first rule that
    // fails is reported.
    if (options.bundle.empty())
        error = "no bundle given";
    else if (!options.input.empty() && options.demoSeconds > 0)
        error = "--in and --demo exclude each other";
    else if (!options.output.empty() && options.input.empty() && options.demoSeconds <= 0)
        error = "--out needs --in or --demo";
    else if (!options.events.empty() && options.input.empty() && options.demoSeconds <= 0)
        error = "--cc needs --in or --demo";
    else if (options.editor && !options.editorPng.empty())
        error = "--editor and --editor-png exclude each other";
    else if ((options.editor || !options.editorPng.empty()) && (!options.output.empty() || !options.events.empty()))
        error = "--out and --cc render offline; the editor plays in real time";
    return error.empty() ? kParseRun : kParseError;
}

bool ReadChunkFile(const std::string& path, std::vector<uint8_t>& data, std::string& error)
{
    // Opening at the end makes tellg report the file size; seekg(0) rewinds before the read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
    {
        error = "cannot read chunk file " + path;
        return false;
    }
    const long long size = static_cast<long long>(file.tellg());
    // tellg gives -1 when the position cannot be read, which is also rejected here.
    if (size < 0 || size > kMaxChunkBytes)
    {
        error = "chunk file " + path + " is not a chunk (unreadable or larger than 64 MiB)";
        return false;
    }
    data.resize(static_cast<size_t>(size));
    file.seekg(0);
    // An empty file yields an empty chunk without a read, and SetChunk then passes a null pointer
    // with size 0.
    if (size > 0 && !file.read(reinterpret_cast<char*>(data.data()), size))
    {
        error = "cannot read chunk file " + path;
        return false;
    }
    return true;
}

bool WriteChunkFile(const std::string& path, const std::vector<uint8_t>& data, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The stream is checked again after writing, so one check covers both a failed open and a
    // failed write.
    if (file)
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!file)
    {
        error = "cannot write chunk file " + path;
        return false;
    }
    return true;
}

// Shows the id most significant byte first, with unprintable bytes as '?'. For example 0x41424301
// prints "ABC?".
std::string FourCharacters(VstInt32 id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = static_cast<char>((static_cast<uint32_t>(id) >> shift) & 0xFF);
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text;
}

// Names are joined by single spaces in table order. Bits not in the table are not named, but the
// caller also prints the raw hex.
std::string EffectFlagNames(VstInt32 flags)
{
    static const struct
    {
        VstInt32 flag;
        const char* name;
    } kNames[] = {{effFlagsHasEditor, "HasEditor"},           {effFlagsCanReplacing, "CanReplacing"},
                  {effFlagsProgramChunks, "ProgramChunks"},   {effFlagsIsSynth, "IsSynth"},
                  {effFlagsNoSoundInStop, "NoSoundInStop"},   {effFlagsCanDoubleReplacing, "CanDoubleReplacing"}};
    std::string text;
    for (const auto& entry : kNames)
        if (flags & entry.flag)
            text += std::string(text.empty() ? "" : " ") + entry.name;
    return text;
}

std::string PinFlagNames(VstInt32 flags)
{
    std::string text;
    if (flags & kVstPinIsActive)
        text += "IsActive";
    if (flags & kVstPinIsStereo)
        text += std::string(text.empty() ? "" : " ") + "IsStereo";
    if (flags & kVstPinUseSpeaker)
        text += std::string(text.empty() ? "" : " ") + "UseSpeaker";
    return text;
}

void PrintPins(CVstHost& host, bool input, int count)
{
    for (int i = 0; i < count; ++i)
    {
        VstPinProperties pin{};
        const VstIntPtr answer = host.PinProperties(input, i, &pin);
        // Both labels are force-terminated because the effect may fill the whole array.
        pin.label[sizeof(pin.label) - 1] = 0;
        pin.shortLabel[sizeof(pin.shortLabel) - 1] = 0;
        // A zero answer means the effect gave no properties for this pin, so its zeroed fields are
        // not printed.
        if (answer == 0)
            std::printf("%s %d: (no properties)\n", input ? "input " : "output", i);
        else
            std::printf("%s %d: \"%s\" flags 0x%x (%s)\n", input ? "input " : "output", i, pin.label,
                        static_cast<unsigned>(pin.flags), PinFlagNames(pin.flags).c_str());
    }
}

// Dereferences Effect() without a check. It is only reached through RunEffect after Load has
// succeeded.
void PrintInfo(CVstHost& host)
{
    const AEffect* effect = host.Effect();
    std::printf("effect name:    %s\n", host.EffectName().c_str());
    std::printf("vendor:         %s\n", host.VendorString().c_str());
    std::printf("product:        %s\n", host.ProductString().c_str());
    std::printf("vendor version: %ld\n", static_cast<long>(host.Dispatch(effGetVendorVersion)));
    std::printf("unique id:      %s (0x%08x)\n", FourCharacters(effect->uniqueID).c_str(),
                static_cast<unsigned>(effect->uniqueID));
    std::printf("parameters: %d  inputs: %d  outputs: %d\n", effect->numParams, effect->numInputs,
                effect->numOutputs);
    std::printf("flags:          0x%08x (%s)\n", static_cast<unsigned>(effect->flags),
                EffectFlagNames(effect->flags).c_str());
    PrintPins(host, true, effect->numInputs);
    PrintPins(host, false, effect->numOutputs);
    std::printf("canDo:\n");
    for (const char* text : kCanDoStrings)
        std::printf("  %-22s %ld\n", text, static_cast<long>(host.CanDo(text)));
    std::printf("parameters:\n");
    for (int i = 0; i < host.NumParameters(); ++i)
    {
        const std::string label = host.ParameterLabel(i);
        // Each parameter is shown with its name, the effect's display text, its unit label if any,
        // and the raw 0..1 value.
        std::printf("  %2d  %-24s %s%s%s  (%.6f)\n", i, host.ParameterName(i).c_str(),
                    host.ParameterDisplay(i).c_str(), label.empty() ? "" : " ", label.c_str(),
                    static_cast<double>(host.GetParameter(i)));
    }
}

bool ApplySettings(CVstHost& host, const std::vector<CParameterSetting>& settings, std::string& error)
{
    for (const CParameterSetting& setting : settings)
    {
        int index = -1;
        if (IsIndex(setting.key))
        {
            long long parsed = -1;
            // The range is 0..NumParameters()-1. With no parameters the upper bound is -1, so
            // every index fails, and so does an index too large for long long.
            if (ParseInteger(setting.key, 0, host.NumParameters() - 1, parsed))
                index = static_cast<int>(parsed);
        }
        else
            index = host.FindParameter(setting.key);
        if (index < 0)
        {
            error = "the effect has no parameter '" + setting.key + "'";
            return false;
        }
        // Settings are applied in command-line order, so a later --set of the same parameter wins.
        host.SetParameter(index, setting.value);
    }
    return true;
}

// Runs with the effect resumed; the caller suspends and closes it.
int RunEffect(CVstHost& host, const COptions& options, const std::vector<float>& inL,
              const std::vector<float>& inR, bool render)
{
    std::string error;
    // The chunk goes in before any --set, so explicit settings override values the chunk restored.
    // SetChunk's answer is not checked.
    if (!options.loadChunk.empty())
    {
        std::vector<uint8_t> chunk;
        if (!ReadChunkFile(options.loadChunk, chunk, error))
            return Fail(1, error);
        host.SetChunk(chunk);
    }
    if (!ApplySettings(host, options.settings, error))
        return Fail(1, error);
    // Printed after the chunk and settings, so the parameter listing shows their effect.
    if (options.info)
        PrintInfo(host);

    if (options.editor || !options.editorPng.empty())
    {
        CEditorSessionOptions session;
        session.pngPath = options.editorPng;
        session.blockSize = options.block;
        // For an editor run without --demo, the length comes from the signal main prepared. For
        // example, 96000 samples at 48000 Hz give 2 seconds.
        session.seconds = options.demoSeconds > 0 ? options.demoSeconds
                                                  : static_cast<double>(inL.size()) / options.rate;
        if (!RunEditorSession(host, inL, inR, session, error))
            return Fail(1, error);
    }
    else if (render)
    {
        // Only a warning: RenderStereo drops such events itself, and this tells the user which
        // ones.
        for (const CScheduledEvent& event : options.events)
            if (event.position >= static_cast<int64_t>(inL.size()))
                std::fprintf(stderr, "vsthost: control change at sample %lld lies past the end; not sent\n",
                             static_cast<long long>(event.position));
        std::vector<float> outL, outR;
        // The block size is at least 1 from parsing and both channels come from one source, so a
        // missing processReplacing is what remains to fail here.
        if (!host.RenderStereo(inL, inR, outL, outR, options.block, options.events))
            return Fail(1, "the effect cannot process audio (no processReplacing)");
        // Both channels are measured together. Silent input gives minus infinity, which makes the
        // printed change infinite or undefined.
        const double inRms = RmsDbfs(inL, inR), inPeak = PeakDbfs(inL, inR);
        const double outRms = RmsDbfs(outL, outR), outPeak = PeakDbfs(outL, outR);
        std::printf("channels 1-2: in RMS %.2f dBFS peak %.2f dBFS, out RMS %.2f dBFS peak %.2f dBFS "
                    "(change: RMS %+.2f dB, peak %+.2f dB)\n",
                    inRms, inPeak, outRms, outPeak, outRms - inRms, outPeak - inPeak);
        // The WAV header takes an integer rate, so 44100.4 Hz is written as 44100.
        const int rate = static_cast<int>(std::lround(options.rate));
        if (!options.output.empty() && !WriteStereoWav(options.output, outL, outR, rate, &error))
            return Fail(1, error);
    }

    // Saved after rendering, so the chunk reflects the loaded chunk, the settings and any control
    // changes the effect received.
    if (!options.saveChunk.empty())
    {
        std::vector<uint8_t> chunk;
        if (host.GetChunk(chunk) <= 0)
            return Fail(1, "the effect gave no chunk");
        if (!WriteChunkFile(options.saveChunk, chunk, error))
            return Fail(1, error);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    COptions options;
    std::string error;
    switch (ParseArguments(argc, argv, options, error))
    {
    case kParseHelp:
        std::fputs(kUsage, stdout);
        return 0;
    case kParseError:
        return Fail(2, error);
    case kParseRun:
        break;
    }

    std::vector<float> inL, inR;
    // render is true only with real input, a file or a demo. The editor's fallback signal below
    // does not turn on the offline render.
    const bool render = !options.input.empty() || options.demoSeconds > 0;
    if (!options.input.empty())
    {
        int fileRate = 0;
        if (!ReadStereoFile(options.input, inL, inR, fileRate, &error))
            return Fail(1, error);
        // Without --rate the file's rate is adopted. With --rate, a mismatch is only warned about
        // and the samples are used as they are.
        if (!options.rateGiven)
            options.rate = static_cast<float>(fileRate);
        else if (std::lround(options.rate) != fileRate)
            std::fprintf(stderr, "vsthost: %s is at %d Hz; running at %g Hz without resampling\n",
                         options.input.c_str(), fileRate, static_cast<double>(options.rate));
    }
    else if (options.demoSeconds > 0)
        GenerateDemoSignal(options.rate, options.demoSeconds, inL, inR);
    else if (options.editor || !options.editorPng.empty())
        GenerateDemoSignal(options.rate, options.editor ? 8.f : 2.f, inL, inR);

    CVstHost host;
    if (!host.Load(options.bundle, &error))
        return Fail(1, error);
    // Open, rate, block size, then resume: RunEffect expects a resumed effect, and the rate and
    // block size are set while it is still suspended.
    host.Open();
    host.SetSampleRate(options.rate);
    host.SetBlockSize(options.block);
    host.Resume();
    const int status = RunEffect(host, options, inL, inR, render);
    // Suspend and Close run whatever RunEffect returned, so the effect is always shut down before
    // exit.
    host.Suspend();
    host.Close();
    return status;
}
