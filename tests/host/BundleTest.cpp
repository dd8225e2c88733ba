// Loading real bundles, in process and through the command-line host.
#include "tests/support/HostedBundle.h"
#include "tools/vsthost/DemoSignal.h"
#include "tools/vsthost/VstHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Resolved once and shared by the in-process load and by every command-line case below.
const std::string kCompBundle = BundlePath("VX-Comp");

TEST(BundleLoader, FindsTheBinaryInsideABundleFolder)
{
    // Each case pairs a path with the binary expected: a path ending in .bundle, with or without a
    // trailing slash, gets Contents/x86_64-linux/<stem>.so appended, a path already naming a .so
    // comes back unchanged, and an empty stem still gets the same layout.
    const struct
    {
        const char* path;
        const char* binary;
    } cases[] = {{"/a/VX-Gate.bundle", "/a/VX-Gate.bundle/Contents/x86_64-linux/VX-Gate.so"},
                 {"/a/VX-Gate.bundle/", "/a/VX-Gate.bundle/Contents/x86_64-linux/VX-Gate.so"},
                 {"X.bundle", "X.bundle/Contents/x86_64-linux/X.so"},
                 {"/a/VX-Gate.so", "/a/VX-Gate.so"},
                 {"/a/.bundle", "/a/.bundle/Contents/x86_64-linux/.so"}};
    for (const auto& c : cases)
        EXPECT_EQ(os::BundleBinaryPath(c.path), c.binary) << c.path;

    os::CBundle bundle;
    std::string error;
    // The error must name the resolved .so path, not only the folder, and a bundle that failed to
    // load yields no symbol.
    EXPECT_FALSE(bundle.Load("/nonexistent/VX-Nothing.bundle", &error));
    EXPECT_NE(error.find("/nonexistent/VX-Nothing.bundle/Contents/x86_64-linux/VX-Nothing.so"), std::string::npos)
        << error;
    EXPECT_EQ(bundle.Symbol("TesselPluginMain"), nullptr);
}

TEST(RealBundle, CompressorLoadsAndRenders)
{
    CVstHost host;
    std::string error;
    ASSERT_TRUE(host.Load(kCompBundle, &error)) << error;
    EXPECT_EQ(host.Effect()->uniqueID, VstFourCC('V', 'X', 'C', 'P'));
    EXPECT_EQ(host.EffectName(), "VX-Comp");
    EXPECT_EQ(host.NumParameters(), 16);
    EXPECT_EQ(host.Effect()->user, nullptr);

    // Starting the effect is expected to make it ask for MIDI exactly once.
    StartEffect(host, 48000, 512);
    EXPECT_EQ(host.CountCalls(audioMasterWantMidi), 1u);

    std::vector<float> inL, inR, outL, outR;
    // A quarter second at 48 kHz, rendered in 512-sample blocks with no events.
    GenerateDemoSignal(48000, 0.25f, inL, inR);
    ASSERT_TRUE(host.RenderStereo(inL, inR, outL, outR, 512, {}));
    // Summed in double over both channels; any finite non-zero output makes it positive, so this
    // fails only on NaN, infinity or total silence.
    double energy = 0;
    for (size_t i = 0; i < outL.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(outL[i]) && std::isfinite(outR[i])) << i;
        energy += double(outL[i]) * outL[i] + double(outR[i]) * outR[i];
    }
    EXPECT_GT(energy, 0.0);
    host.Suspend();
    host.Close();
    EXPECT_EQ(host.Effect(), nullptr);
}

TEST(RealBundle, CommandLineHost)
{
    const struct
    {
        std::vector<std::string> args;
        int status;
        const char* expected;
    } cases[] = {
        {{kCompBundle, "--info"}, 0, "VX-Comp"},
        {{kCompBundle, "--demo", "0.1", "--set", "0=0.5"}, 0, "channels 1-2: in RMS"},
        {{"--help"}, 0, "usage: vsthost BUNDLE"},
        {{kCompBundle, "--bogus"}, 2, "unknown option --bogus"},
        {{kCompBundle, "--set", "0=1.5"}, 2, "--set"},
        {{kCompBundle, "--info", "--set", "NoSuchParameter=0.5"}, 1, "NoSuchParameter"},
        {{"/nonexistent/VX-Nothing.bundle"}, 1, "cannot load"},
    };
    // Each case runs the tool as its own process: status 0 on success, 2 for an unknown option or
    // a --set value outside 0..1, 1 for an unknown parameter name or a bundle that cannot load;
    // expected need only appear somewhere in the output.
    for (const auto& c : cases)
    {
        const CVsthostRun run = RunVsthost(c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}

}  // namespace
