// viewshot: renders one analysis view headless to PNG, fed by a product running a test signal.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ViewScene.h"

namespace
{

const char* const USAGE =
    "usage: viewshot --product NAME --view VIEW --out FILE.png [options]\n"
    "\n"
    "Builds the product's effect in this process, runs a test signal through it in 16-sample\n"
    "sub-blocks, refreshes the view as the product editor's idle handler does, and writes the\n"
    "view as its editor draws it.\n"
    "\n"
    "  --product NAME       VX-Comp, VX-Gate, VX-PulseEq, VX-BusComp or VX-Exciter\n"
    "  --view VIEW          dynamics, eq, spectrum, bands or goniometer (as the product places them)\n"
    "  --out FILE.png       the picture to write\n"
    "  --set NAME=VALUE     a parameter by name, VALUE in its own unit (dB, ms, Hz, 0/1 for\n"
    "                       switches); repeatable; \"Display Type\" is set to the view\n"
    "  --signal SIGNAL      demo (drums, bass and pad; default), noise, or sine:HZ\n"
    "  --seconds S          length of the signal (default 2)\n"
    "  --rate HZ            sample rate (default 48000)\n"
    "  --size WxH           the view's size in pixels (default 133x67, the products' display)\n"
    "  --scale N            write each pixel as an N x N square (default 1)\n"
    "  --help               show this text\n"
    "\n"
    "Exit status: 0 on success, 1 when the picture cannot be written, 2 for a bad command line.\n";

// Succeeds only if text is a whole number within [low, high]: an empty string fails because end
// stays at text, "12abc" fails on the trailing text, and "5" passes for 1..16.
bool ParseNumber(const char* text, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && !*end && value >= low && value <= high;
}

int BadCommandLine(const std::string& message)
{
    std::fprintf(stderr, "viewshot: %s\n%s", message.c_str(), USAGE);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    CSceneSettings settings;
    std::string out;
    int scale = 1;
    bool haveProduct = false, haveView = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        // Handled before the value check, so "--help" alone works; it prints to stdout and exits 0
        // wherever it appears as an option.
        if (option == "--help")
        {
            std::fputs(USAGE, stdout);
            return 0;
        }
        // Every other option takes exactly one value, so an option given last is an error.
        if (i + 1 >= argc)
            return BadCommandLine(option + " wants a value");
        // The value is consumed even when it looks like an option, so "--out --help" writes to a
        // file named "--help".
        const char* value = argv[++i];
        double number = 0;
        if (option == "--product")
        {
            if (!ParseProduct(value, settings.product))
                return BadCommandLine(std::string("unknown product '") + value + "'");
            haveProduct = true;
        }
        else if (option == "--view")
        {
            if (!ParseViewKind(value, settings.view))
                return BadCommandLine(std::string("unknown view '") + value + "'");
            haveView = true;
        }
        else if (option == "--out")
            out = value;
        else if (option == "--set")
        {
            // Splits at the last '=', so a name that contains '=' keeps everything before the
            // final one: "A=B=3" gives name "A=B" and value 3.
            const char* equals = std::strrchr(value, '=');
            // An '=' at the start means an empty name and is refused; values must lie within ±1e6.
            if (!equals || equals == value || !ParseNumber(equals + 1, -1e6, 1e6, number))
                return BadCommandLine(std::string("--set wants NAME=VALUE, not '") + value + "'");
            settings.parameters.emplace_back(std::string(value, equals), static_cast<float>(number));
        }
        else if (option == "--signal")
            settings.signal = value;
        else if (option == "--seconds")
        {
            if (!ParseNumber(value, 0.01, 600, number))
                return BadCommandLine("--seconds wants 0.01 to 600");
            settings.seconds = static_cast<float>(number);
        }
        else if (option == "--rate")
        {
            // Limits are inclusive: 44100 and 96000 pass, 32000 fails.
            if (!ParseNumber(value, 40000, 384000, number))
                return BadCommandLine("--rate wants 40000 to 384000 (the products process from 40 kHz)");
            settings.sampleRate = static_cast<float>(number);
        }
        else if (option == "--size")
        {
            int w = 0, h = 0;
            char tail = 0;
            // The extra %c catches trailing text: "133x67" converts two fields, while "133x67px"
            // converts three and is refused. The size limits are checked later, in Build.
            if (std::sscanf(value, "%dx%d%c", &w, &h, &tail) != 2)
                return BadCommandLine("--size wants WxH, for example 133x67");
            settings.width = w;
            settings.height = h;
        }
        else if (option == "--scale")
        {
            if (!ParseNumber(value, 1, 16, number))
                return BadCommandLine("--scale wants 1 to 16");
            // The value is truncated, so 2.5 becomes 2.
            scale = static_cast<int>(number);
        }
        else
            return BadCommandLine("unknown option " + option);
    }
    // Required options are checked only after the whole command line has been parsed, so an
    // unknown option is reported first.
    if (!haveProduct || !haveView || out.empty())
        return BadCommandLine("--product, --view and --out are required");

    CViewScene scene;
    std::string error;
    // Run is reached only if Build succeeded, and error holds the message of whichever one failed.
    if (!scene.Build(settings, &error) || !scene.Run(&error))
    {
        // Every failure here comes from the command line: a view the product does not place, a
        // parameter it does not have, an unknown signal.
        std::fprintf(stderr, "viewshot: %s\n", error.c_str());
        // Exit 2 because these failures come from the command line.
        return 2;
    }
    // Run only updated the view's data; Draw paints it into the back buffer that WritePng reads.
    scene.Draw();
    if (!scene.WritePng(out, scale))
    {
        std::fprintf(stderr, "viewshot: cannot write %s\n", out.c_str());
        // Exit 1 is reserved for failing to write the picture.
        return 1;
    }
    return 0;
}
