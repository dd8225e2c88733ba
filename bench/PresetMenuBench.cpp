// The preset browser rebuilding its menu, as every action and every step does: a rescan of the
// preset folder on disk and the whole menu made again, over 2000 presets in 50 folders.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/os/SupportFolder.h"
#include "PlexSDK/BaseControls.h"
#include "PlexSDK/utilities/AdvancedPresetMenu.h"

namespace {

constexpr int FOLDERS = 50;
constexpr int PRESETS_PER_FOLDER = 40;

// A support root holding the preset tree, removed with the object.
class CPresetTree
{
public:
    CPresetTree()
    {
        char pattern[] = "/tmp/vxpresetbench.XXXXXX";
        if (!mkdtemp(pattern))
            return;
        root = pattern;
        const std::string presets = root + "/Tesselforge/VX-Comp/Plug-In Presets";
        for (int f = 0; f < FOLDERS; ++f)
        {
            const std::string folder = presets + "/Folder " + std::to_string(f);
            std::filesystem::create_directories(folder);
            for (int p = 0; p < PRESETS_PER_FOLDER; ++p)
                if (FILE* file = std::fopen((folder + "/Preset " + std::to_string(p) + ".preset").c_str(), "wb"))
                    std::fclose(file);
        }
        current = presets + "/Folder 25/Preset 20.preset";
        previous = os::SetSupportFolderRoot(root);
    }
    ~CPresetTree()
    {
        if (root.empty())
            return;
        os::SetSupportFolderRoot(previous);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string root, previous, current;
};

void BM_PresetMenuRebuild(benchmark::State& state)
{
    CPresetTree tree;
    if (tree.root.empty())
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto* browser = new CAdvancedPresetMenu(VSTGUI::CRect(0, 0, 160, 22), nullptr, "Tesselforge/VX-Comp/Plug-In Presets",
                                            "00-User Presets", ".preset");
    for (auto _ : state)
        browser->SetCurrentPresetPath(tree.current.c_str());
    state.counters["entries"] = static_cast<double>(browser->GetMenuButton()->getNbEntries());
    browser->forget();
}
BENCHMARK(BM_PresetMenuRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

