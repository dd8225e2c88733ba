// Draws every bitmap the six product editors load and each product's background.
//   artgen ART_FOLDER                      writes ART_FOLDER/shared/ and ART_FOLDER/<Product>/
//   artgen --preview ART_FOLDER OUT [POS]  composes each product's panel into OUT/<Product>.png
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Bitmaps.h"
#include "Individual/BusComp/Layout.h"
#include "Individual/Comp/Layout.h"
#include "Individual/Exciter/Layout.h"
#include "Individual/Gate/Layout.h"
#include "Individual/PreAmp/Layout.h"
#include "Individual/PulseEq/Layout.h"
#include "Panel.h"
#include "Preview.h"

// Fontconfig keeps a few start-up allocations reachable only from its mapped cache files, which
// LeakSanitizer cannot see into (sanitizer builds run this program too).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

const CEditorLayout* const kLayouts[] = {&COMP_LAYOUT,     &GATE_LAYOUT,    &PULSE_EQ_LAYOUT,
                                         &BUS_COMP_LAYOUT, &EXCITER_LAYOUT, &PREAMP_LAYOUT};

bool MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

int Usage()
{
    std::fprintf(stderr, "usage: artgen ART_FOLDER | artgen --preview ART_FOLDER OUT_FOLDER [POSITION]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--preview") == 0)
    {
        const double position = argc >= 5 ? std::atof(argv[4]) : 0.0;
        if (!MakeFolder(argv[3]))
            return 1;
        for (const CEditorLayout* layout : kLayouts)
            if (!artgen::WritePreview(*layout, argv[2], std::string(argv[3]) + "/" + layout->product + ".png",
                                      position))
            {
                std::fprintf(stderr, "artgen: cannot compose %s\n", layout->product);
                return 1;
            }
        return 0;
    }
    if (argc != 2)
        return Usage();
    const std::string root = argv[1];
    if (!MakeFolder(root) || !MakeFolder(root + "/shared") || !artgen::WriteBitmaps(root + "/shared"))
    {
        std::fprintf(stderr, "artgen: cannot write the bitmaps into %s/shared\n", root.c_str());
        return 1;
    }
    for (const CEditorLayout* layout : kLayouts)
    {
        const std::string folder = root + "/" + layout->product;
        if (!MakeFolder(folder) || !artgen::WriteBackground(*layout, folder + "/" + EDITOR_BACKGROUND))
        {
            std::fprintf(stderr, "artgen: cannot write %s\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
