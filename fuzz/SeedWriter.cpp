// Writes the seed corpus of the fuzz targets from real state: for every product its project
// chunk and preset file, as made and with settings, with and without raw blocks, and its MIDI
// map file. usage: vxfuzzseeds FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"

namespace {

bool Write(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // True only if every byte was written and the close succeeded.
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

bool WriteChunks(CVstWrapper& wrapper, const std::string& folder, const std::string& name)
{
    CBaseEffect* effect = wrapper.GetBaseEffect();
    bool ok = true;
    // The project form (false) goes to host_chunk and the preset form to preset_file, under the
    // same name.
    for (bool isPreset : {false, true})
    {
        void* data = nullptr;
        int size = 0;
        effect->GetChunk(&data, &size, isPreset);
        const char* target = isPreset ? "preset_file" : "host_chunk";
        // Write comes before && ok, so the second form is still written after the first one fails.
        ok = Write(folder + "/" + target + "/" + name, data, size_t(size)) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: vxfuzzseeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::error_code error;
    for (const char* target : {"host_chunk", "preset_file", "midi_map_file"})
        std::filesystem::create_directories(folder + "/" + target, error);

    bool ok = true;
    for (int p = 0; p < kNumProducts; ++p)
    {
        SelectProduct(EProduct(p));
        const std::string name = CurrentProduct().name;
        std::unique_ptr<CVstWrapper> plain = MakeEffect(false);
        ok = WriteChunks(*plain, folder, name + "-default") && ok;

        std::unique_ptr<CVstWrapper> set = MakeEffect(true);
        CBaseEffect* effect = set->GetBaseEffect();
        const int n = effect->GetNumParameters();
        // Parameter i gets (i + 1) / (n + 2). With n = 10 that is 1/12 up to 10/12, all distinct
        // and strictly between 0 and 1.
        for (int i = 0; i < n; ++i)
            set->setParameter(i, float(i + 1) / float(n + 2));
        // Turns learn on for the last parameter, then sends controller 7, so the state written
        // next carries that change.
        effect->ActivateMidiLearn(n - 1, true);
        effect->OnMidiCC(7, 0.25f);
        const unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        // Ids 1 and 7 were registered with sizes 8 and 5 by MakeEffect(true). The same eight bytes
        // are passed to both.
        effect->SetRawParameterBlock(1, block);
        effect->SetRawParameterBlock(7, block);
        ok = WriteChunks(*set, folder, name + "-set") && ok;

        const std::string map = folder + "/midi_map_file/" + name;
        effect->SaveMidiMap(map.c_str());
        // The save is judged only by whether the file now exists.
        ok = std::filesystem::exists(map) && ok;
    }
    // Exit code 1 if any seed failed, 2 for wrong usage.
    return ok ? 0 : 1;
}
