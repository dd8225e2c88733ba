// The two chunk forms, byte by byte, for every product: id, version, path, MIDI map, values and
// raw parameter blocks, all little-endian.
#include <gtest/gtest.h>

#include "Individual/Comp/Parameters.h"
#include "StateSupport.h"

using namespace state_test;

namespace {

// Distinct, exactly representable values, none of them a default.
float TestValue(int index)
{
    // Steps of 1.5 from −3.25 are all multiples of 0.25 (index 3 gives 1.25, for example), so each
    // value survives a float round trip exactly.
    return -3.25f + 1.5f * float(index);
}

TEST(ChunkFormat, BothFormsAreLaidOutByteByByteForEveryProduct)
{
    CScopedSupportRoot root;
    CTempFolder folder;
    // Each case supplies the product, name, parameter count, id bytes and the expected size of
    // both forms.
    for (const CProductCase& c : ProductCases())
    {
        SCOPED_TRACE(c.name);
        CScopedTestProduct product(c.product);
        CPlugin effect(nullptr);
        ASSERT_EQ(effect.GetNumParameters(), c.n);
        for (int i = 0; i < c.n; ++i)
            effect.SetParameterUnscaled(i, TestValue(i));
        // Binds controller 7 to the last parameter, so the map has one known entry.
        effect.ActivateMidiLearn(c.n - 1, true);
        effect.OnMidiCC(7, 0.5f);
        const std::string path = folder.Path() + "/" + c.name + ".preset";
        effect.SavePreset(path.c_str());  // makes the path current

        // false builds the project form and true the preset form.
        const Bytes project = ChunkOf(effect, false);
        const Bytes preset = ChunkOf(effect, true);
        ASSERT_EQ(project.size(), c.projectSize);
        ASSERT_EQ(preset.size(), c.presetSize);

        for (const Bytes* chunk : {&project, &preset})
        {
            // The id's first character is the most significant byte, so it comes last.
            EXPECT_EQ(std::string(chunk->begin(), chunk->begin() + 4), c.idInFile);
            EXPECT_EQ(Bytes(chunk->begin() + 4, chunk->begin() + 8), (Bytes{0xFC, 0x03, 0, 0}));  // 1020
        }
        // The path is zero-terminated and zero-padded to 2048 bytes.
        Bytes field(2048, 0);
        // Only the path bytes are copied; the rest stay zero and form the terminator and the
        // padding.
        std::copy(path.begin(), path.end(), field.begin());
        EXPECT_EQ(Bytes(project.begin() + PATH_AT, project.begin() + PATH_AT + 2048), field);
        EXPECT_EQ(Bytes(preset.begin() + PATH_AT, preset.begin() + PATH_AT + 2048), field);

        // Every controller other than 7 must read −1 in the project form.
        for (int cc = 0; cc < 128; ++cc)
            EXPECT_EQ(Int32At(project, MAP_AT + 4 * cc), cc == 7 ? c.n - 1 : -1) << cc;
        for (int i = 0; i < c.n; ++i)
        {
            EXPECT_EQ(FloatAt(project, PROJECT_VALUES_AT + 4 * i), TestValue(i)) << i;
            EXPECT_EQ(FloatAt(preset, PRESET_VALUES_AT + 4 * i), TestValue(i)) << i;
        }
    }
}

TEST(ChunkFormat, AFloatIsWrittenLeastSignificantByteFirst)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductComp);
    CPlugin effect(nullptr);
    // Comp::kInput is read back at offset 8 from PROJECT_VALUES_AT, which is the third four-byte
    // value.
    effect.SetParameterUnscaled(Comp::kInput, -2.5f);  // 0xC0200000
    const Bytes chunk = ChunkOf(effect, false);
    EXPECT_EQ(Bytes(chunk.begin() + PROJECT_VALUES_AT + 8, chunk.begin() + PROJECT_VALUES_AT + 12),
              (Bytes{0x00, 0x00, 0x20, 0xC0}));
}

TEST(ChunkFormat, RawBlocksFollowTheValuesAsMarkerIdSizeAndData)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductComp);
    CPlugin effect(nullptr);
    effect.AddRawParameterBlock(7, 3);
    effect.AddRawParameterBlock(9, 0);
    effect.AddRawParameterBlock(7, 2);  // a second block with the same id is never addressed
    const uint8_t abc[] = {'a', 'b', 'c'};
    effect.SetRawParameterBlock(7, abc);
    effect.SetRawParameterBlock(9, abc);  // no data to write into

    const Bytes project = ChunkOf(effect, false);
    const Bytes preset = ChunkOf(effect, true);
    // Each block adds a 12-byte header of marker, id and size, plus its data: 12 + 3 = 15, 12 + 0
    // = 12 and 12 + 2 = 14.
    ASSERT_EQ(project.size(), 2632u + 15 + 12 + 14);
    ASSERT_EQ(preset.size(), 2120u + 15 + 12 + 14);
    const Bytes tail = {1, 0, 0, 0, 7, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c',
                        1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0,
                        1, 0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 0, 0};
    // Blocks follow in the order they were added, the same in both forms, and the second block
    // with id 7 keeps its two zero bytes.
    EXPECT_EQ(Bytes(project.end() - long(tail.size()), project.end()), tail);
    EXPECT_EQ(Bytes(preset.end() - long(tail.size()), preset.end()), tail);

    EXPECT_EQ(std::memcmp(effect.GetRawParameterBlock(7), "abc", 3), 0);
    // A block of size 0 and an unknown id both give nullptr.
    EXPECT_EQ(effect.GetRawParameterBlock(9), nullptr);
    EXPECT_EQ(effect.GetRawParameterBlock(42), nullptr);
    // Resetting zeroes the block's data and keeps its size.
    effect.ResetRawParameterBlock(7);
    EXPECT_EQ(Bytes((uint8_t*)effect.GetRawParameterBlock(7), (uint8_t*)effect.GetRawParameterBlock(7) + 3),
              Bytes(3, 0));
}

}  // namespace
