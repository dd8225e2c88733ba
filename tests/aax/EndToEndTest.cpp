// Real bundles through the wrapper: the same sound as through the command-line host's library,
// state that restores the same sound, and each binary keeping its own copy of the shared code.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "AaxTestSupport.h"
#include "Platform/os/BundleLoader.h"
#include "tests/support/ElfSymbols.h"
#include "tests/support/HostedBundle.h"
#include "tests/support/TempFolder.h"
#include "tools/vsthost/DemoSignal.h"
#include "tools/vsthost/VstHost.h"

namespace aaxtest {
namespace {

constexpr float RATE = 48000;
constexpr int BLOCK = 512;
constexpr AAX_CTypeID VXCP = AAX_FourCC('V', 'X', 'C', 'P');

using CSettings = std::vector<std::pair<int, float>>;

struct CStereo
{
    std::vector<float> left, right;
    bool operator==(const CStereo& other) const { return left == other.left && right == other.right; }
};

const CStereo& Demo()
{
    static const CStereo demo = [] {
        CStereo signal;
        GenerateDemoSignal(RATE, 0.25f, signal.left, signal.right);
        return signal;
    }();
    return demo;
}

CStereo RenderDirect(const char* product, const CSettings& settings)
{
    CVstHost host;
    CStereo out;
    EXPECT_TRUE(LoadAndStart(host, product, RATE, BLOCK));
    for (const auto& [index, value] : settings)
        host.SetParameter(index, value);
    EXPECT_TRUE(host.RenderStereo(Demo().left, Demo().right, out.left, out.right, BLOCK, {}));
    return out;
}

std::unique_ptr<aaxhost::CInstance> NewInstance(const aaxhost::CHost& host)
{
    auto instance = host.NewInstance();
    EXPECT_NE(instance, nullptr);
    if (!instance)
        return nullptr;
    instance->controller.sampleRate = RATE;
    EXPECT_TRUE(instance->Create());
    EXPECT_EQ(instance->Initialize(), AAX_SUCCESS);
    return instance;
}

void Apply(aaxhost::CInstance& instance, const CSettings& settings)
{
    for (const auto& [index, value] : settings)
        EXPECT_EQ(instance.Set("ctl" + std::to_string(index), value), AAX_SUCCESS);
}

CStereo Render(aaxhost::CInstance& instance)
{
    CStereo out;
    EXPECT_TRUE(instance.Render(Demo().left, Demo().right, out.left, out.right, BLOCK, RATE));
    return out;
}

struct CProductCase
{
    const char* product;
    const char* wrapper;
    CSettings settings;  // working settings: parameter index and 0..1 value
};

const CProductCase PRODUCTS[] = {
    {"VX-Comp", "AAX-Comp", {{4, 0.3f}, {5, 0.6f}, {2, 0.7f}}},
    {"VX-PreAmp", "AAX-PreAmp", {{1, 0.8f}, {3, 0.35f}}},
};

TEST(EndToEnd, RendersAsTheVstHostDoes)
{
    CNoDisplay noDisplay;
    for (const CProductCase& c : PRODUCTS)
    {
        SCOPED_TRACE(c.product);
        aaxhost::CHost host;
        std::string error;
        ASSERT_TRUE(host.Load(WrapperPath(c.wrapper), &error)) << error;
        ASSERT_EQ(host.Register(), AAX_SUCCESS);
        for (const CSettings& settings : {CSettings{}, c.settings})
        {
            auto instance = NewInstance(host);
            Apply(*instance, settings);
            const CStereo wrapped = Render(*instance);
            const CStereo direct = RenderDirect(c.product, settings);
            EXPECT_TRUE(wrapped == direct) << settings.size() << " settings";
            EXPECT_FALSE(wrapped.left == Demo().left);  // the effect did work on it
        }
    }
}

// "Plugin Chunk" saved through the wrapper gives a new instance the same sound as the settings
// it was saved from.
TEST(EndToEnd, ChunkRestoresTheSameSound)
{
    CNoDisplay noDisplay;
    aaxhost::CHost host;
    ASSERT_TRUE(host.Load(WrapperPath("AAX-Comp")));
    ASSERT_EQ(host.Register(), AAX_SUCCESS);
    const CSettings& settings = PRODUCTS[0].settings;

    aaxhost::CChunk saved;
    {
        auto source = NewInstance(host);
        Apply(*source, settings);
        ASSERT_EQ(source->GetChunk(VXCP, saved), AAX_SUCCESS);
        EXPECT_EQ(saved.data.size(), 2632u);
    }
    auto restored = NewInstance(host);
    ASSERT_EQ(restored->SetChunk(VXCP, saved), AAX_SUCCESS);
    // The effect reported every value to the host's automation, which set them back.
    for (const auto& [index, value] : settings)
        EXPECT_EQ(restored->Value("ctl" + std::to_string(index)), (double)value);
    auto reference = NewInstance(host);
    Apply(*reference, settings);
    const CStereo a = Render(*restored), b = Render(*reference);
    EXPECT_TRUE(a == b);
    auto plain = NewInstance(host);
    EXPECT_FALSE(Render(*plain) == b);
}

// The wrappers export the component-factory entries and nothing else, and with the wrapper and
// two different effects in one process none of them finds another's shared code by name; each
// renders as it does alone.
TEST(EndToEnd, EachBinaryKeepsItsOwnSharedCode)
{
    const std::set<std::string> entries = {"ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory",
                                           "ACFCanUnloadNow",   "ACFStartup",           "ACFShutdown",
                                           "ACFGetSDKVersion"};
    std::vector<std::string> wrappers = {std::string(VX_BUNDLE_DIR) + "/VX-Rack-AAX.aaxplugin",
                                         std::string(VX_BUNDLE_DIR) + "/VX-StateEq-AAX.aaxplugin"};
    for (const char* name : {"AAX-Fake", "AAX-NoEntry", "AAX-Missing", "AAX-Comp", "AAX-PreAmp"})
        wrappers.push_back(WrapperPath(name));
    for (const std::string& wrapper : wrappers)
        EXPECT_EQ(ExportedSymbols(os::BundleBinaryPath(wrapper, ".aaxplugin")), entries) << wrapper;

    CNoDisplay noDisplay;
    const CStereo preAmpAlone = RenderDirect("VX-PreAmp", {});
    const CStereo compAlone = RenderDirect("VX-Comp", PRODUCTS[0].settings);

    aaxhost::CHost host;
    ASSERT_TRUE(host.Load(WrapperPath("AAX-PreAmp")));
    ASSERT_EQ(host.Register(), AAX_SUCCESS);
    auto wrapped = NewInstance(host);
    CVstHost direct;
    ASSERT_TRUE(LoadAndStart(direct, "VX-Comp", RATE, BLOCK));
    for (const auto& [index, value] : PRODUCTS[0].settings)
        direct.SetParameter(index, value);

    // Both at once, block by block.
    CStereo a, b;
    a.left.resize(Demo().left.size());
    a.right.resize(a.left.size());
    b = a;
    std::vector<float> inL(BLOCK), inR(BLOCK), oL(BLOCK), oR(BLOCK);
    for (size_t start = 0; start < Demo().left.size(); start += BLOCK)
    {
        const size_t n = std::min((size_t)BLOCK, Demo().left.size() - start);
        std::copy_n(Demo().left.begin() + (long)start, n, inL.begin());
        std::copy_n(Demo().right.begin() + (long)start, n, inR.begin());
        wrapped->Process({inL.data(), inR.data()}, {oL.data(), oR.data()}, (int32_t)n, RATE);
        std::copy_n(oL.begin(), n, a.left.begin() + (long)start);
        std::copy_n(oR.begin(), n, a.right.begin() + (long)start);
        std::copy_n(Demo().left.begin() + (long)start, n, inL.begin());
        std::copy_n(Demo().right.begin() + (long)start, n, inR.begin());
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {oL.data(), oR.data()};
        direct.Process(ins, outs, (int)n);
        std::copy_n(oL.begin(), n, b.left.begin() + (long)start);
        std::copy_n(oR.begin(), n, b.right.begin() + (long)start);
    }
    EXPECT_TRUE(a == preAmpAlone);
    EXPECT_TRUE(b == compAlone);

    // Code that all three carry is found by name in none of them, nor in the process's scope.
    const std::vector<std::string> binaries = {os::BundleBinaryPath(WrapperPath("AAX-PreAmp"), ".aaxplugin"),
                                               os::BundleBinaryPath(BundlePath("VX-PreAmp")),
                                               os::BundleBinaryPath(BundlePath("VX-Comp"))};
    for (const char* shared : {"_Z11AlertDialogPKcS0_b", "_ZN2os7DialogsEv", "_ZN2os17SupportFolderRootB5cxx11Ev"})
    {
        for (const std::string& binary : binaries)
        {
            void* handle = dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
            ASSERT_NE(handle, nullptr) << binary << " is not loaded";
            EXPECT_EQ(dlsym(handle, shared), nullptr) << shared << " in " << binary;
            dlclose(handle);
        }
        EXPECT_EQ(dlsym(RTLD_DEFAULT, shared), nullptr) << shared;
    }
}

// The two deliverable builds load their product's bundle under the support root, which is the
// user's data folder: nothing there gives the load alert naming that path; any effect bundle of
// this system placed there is described.
TEST(Deliverables, LoadTheirBundleFromTheSupportRoot)
{
    CNoDisplay noDisplay;
    CTempFolder root;
    const char* previous = getenv("XDG_DATA_HOME");
    const std::string restore = previous ? previous : "";
    setenv("XDG_DATA_HOME", root.Path().c_str(), 1);
    for (const char* product : {"VX-Rack", "VX-StateEq"})
    {
        SCOPED_TRACE(product);
        const std::string wrapper = std::string(VX_BUNDLE_DIR) + "/" + product + "-AAX.aaxplugin";
        const std::string bundle = root.Path() + "/Tesselforge/" + product + "/Plug-In/" + product + ".bundle";
        {
            aaxhost::CHost host;
            ASSERT_TRUE(host.Load(wrapper));
            CCapturedStderr captured;
            EXPECT_EQ(host.Register(), AAX_ERROR_NULL_OBJECT);
            EXPECT_NE(captured.Text().find("[" + bundle + "]"), std::string::npos);
        }
        // VX-PreAmp's binary stands in for the product's.
        const std::string binary = os::BundleBinaryPath(bundle);
        std::filesystem::create_directories(std::filesystem::path(binary).parent_path());
        std::filesystem::create_symlink(os::BundleBinaryPath(BundlePath("VX-PreAmp")), binary);
        aaxhost::CHost host;
        ASSERT_TRUE(host.Load(wrapper));
        ASSERT_EQ(host.Register(), AAX_SUCCESS);
        ASSERT_EQ(host.collection.effects.size(), 1u);
        EXPECT_EQ(host.collection.effects[0].first, "com.Tesselforge.VX-PreAmp.rov2ovi");
        auto instance = NewInstance(host);
        EXPECT_EQ(instance->ParameterIDs().size(), 12u);
    }
    if (previous)
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace aaxtest
