// Chunks: 'elck' with every AAX parameter, and "Plugin Chunk" with the effect's own state,
// copied only within the host's record.
#include <cstring>

#include "AaxTestSupport.h"

namespace aaxtest {
namespace {

constexpr AAX_CTypeID ELCK = AAX_FourCC('e', 'l', 'c', 'k');
constexpr AAX_CTypeID FAKE_ID = AAX_FourCC('F', 'a', 'K', 'e');
constexpr AAX_CTypeID ALL = AAX_FourCC('A', 'l', 'l', ' ');

using Chunks = CFakeTest;

TEST_F(Chunks, ElckRoundTrip)
{
    Register();
    auto instance = NewInstance();
    instance->Set("ctl1", 0.75);
    instance->Set("MasterBypassID", 1);
    aaxhost::CChunk saved;
    ASSERT_EQ(instance->GetChunk(ELCK, saved), AAX_SUCCESS);
    EXPECT_EQ(saved.header.fSize, (int32_t)saved.data.size());

    instance->Set("ctl1", 0.125);
    instance->Set("MasterBypassID", 0);
    board->Clear();
    ASSERT_EQ(instance->SetChunk(ELCK, saved), AAX_SUCCESS);
    EXPECT_EQ(instance->Value("ctl1"), 0.75);
    EXPECT_EQ(instance->Value("MasterBypassID"), 1.0);
    EXPECT_EQ(instance->Value("ctl0"), (double)0.1f);
    // Every effect parameter was set from the chunk; the bypass is not an effect parameter.
    EXPECT_EQ(board->Sets().size(), 4u);
    EXPECT_EQ(board->Sets()[1].value, 0.75f);

    // A damaged 'elck' changes only what it holds whole.
    aaxhost::CChunk cut = saved;
    cut.data.resize(cut.data.size() / 2);
    cut.header.fSize = (int32_t)cut.data.size();
    instance->Set("ctl3", 0.5);
    EXPECT_EQ(instance->SetChunk(ELCK, cut), AAX_SUCCESS);
    EXPECT_EQ(instance->Value("ctl3"), 0.5);
}

TEST_F(Chunks, PluginChunk)
{
    Register();
    auto instance = NewInstance();
    AAX_IEffectParameters* model = instance->Parameters();
    int32_t count = 0;
    EXPECT_EQ(model->GetNumberOfChunks(&count), AAX_SUCCESS);
    EXPECT_EQ(count, 2);
    AAX_CTypeID id = 1;
    EXPECT_EQ(model->GetChunkIDFromIndex(0, &id), AAX_SUCCESS);
    EXPECT_EQ(id, ELCK);
    EXPECT_EQ(model->GetChunkIDFromIndex(1, &id), AAX_SUCCESS);
    EXPECT_EQ(id, FAKE_ID);
    EXPECT_EQ(model->GetChunkIDFromIndex(2, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
    uint32_t size = 0;
    EXPECT_EQ(model->GetChunkSize(FAKE_ID, &size), AAX_SUCCESS);
    EXPECT_EQ(size, 10u);

    aaxhost::CChunk chunk;
    ASSERT_EQ(instance->GetChunk(FAKE_ID, chunk), AAX_SUCCESS);
    EXPECT_EQ(std::string(chunk.data.begin(), chunk.data.end()), "fake-state");
    EXPECT_EQ(chunk.header.fSize, 10);
    EXPECT_STREQ(reinterpret_cast<const char*>(chunk.header.fName), "Plugin Chunk");

    // Back to the effect under its own id, or under 'All ' with its product id.
    const struct
    {
        AAX_CTypeID id;
        AAX_CTypeID product;
    } toEffect[] = {{FAKE_ID, 0}, {ALL, FAKE_ID}};
    for (const auto& c : toEffect)
    {
        board->Clear();
        aaxhost::CChunk given = chunk;
        given.data = {'n', 'e', 'w'};
        given.header.fSize = 3;
        given.header.fProductID = c.product;
        EXPECT_EQ(instance->SetChunk(c.id, given), AAX_SUCCESS);
        const auto sets = board->CallsOf(effSetChunk);
        ASSERT_EQ(sets.size(), 1u);
        EXPECT_EQ(sets[0].index, 0);
        EXPECT_EQ(sets[0].value, 3);
        EXPECT_EQ(sets[0].bytes, (std::vector<char>{'n', 'e', 'w'}));
    }
    // Under its own id a chunk with no data is still the effect's, to judge for itself.
    board->Clear();
    EXPECT_EQ(instance->SetChunk(FAKE_ID, aaxhost::CChunk()), AAX_SUCCESS);
    const auto emptySets = board->CallsOf(effSetChunk);
    ASSERT_EQ(emptySets.size(), 1u);
    EXPECT_EQ(emptySets[0].value, 0);
    // 'All ' for another product, or with no data, is the base's (which knows no such chunk).
    board->Clear();
    aaxhost::CChunk other = chunk;
    other.header.fProductID = AAX_FourCC('V', 'X', 'C', 'P');
    EXPECT_EQ(instance->SetChunk(ALL, other), AAX_ERROR_INVALID_CHUNK_ID);
    aaxhost::CChunk empty;
    empty.header.fProductID = FAKE_ID;
    EXPECT_EQ(instance->SetChunk(ALL, empty), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_TRUE(board->CallsOf(effSetChunk).empty());
}

TEST_F(Chunks, EffectWithoutChunks)
{
    board->config.chunks = false;
    Register();
    auto instance = NewInstance();
    AAX_IEffectParameters* model = instance->Parameters();
    int32_t count = 0;
    model->GetNumberOfChunks(&count);
    EXPECT_EQ(count, 1);
    AAX_CTypeID id = 1;
    EXPECT_EQ(model->GetChunkIDFromIndex(2, &id), AAX_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(id, 0u);
    uint32_t size = 0;
    EXPECT_EQ(model->GetChunkSize(FAKE_ID, &size), AAX_ERROR_INVALID_CHUNK_ID);
    aaxhost::CChunk chunk;
    EXPECT_EQ(instance->GetChunk(FAKE_ID, chunk, 64), AAX_ERROR_INVALID_CHUNK_ID);
    chunk.data = {'x'};
    chunk.header.fSize = 1;
    EXPECT_EQ(instance->SetChunk(FAKE_ID, chunk), AAX_ERROR_INVALID_CHUNK_ID);
    EXPECT_TRUE(board->CallsOf(effGetChunk).empty());
}

// The host's record bounds every copy: the effect's chunk is written only when it fits, and a
// chunk with a negative size or a size beyond the record never reaches the effect.
TEST_F(Chunks, CopiesStayWithinTheRecord)
{
    board->config.chunk.assign(100, 'e');
    Register();
    auto instance = NewInstance();
    AAX_IEffectParameters* model = instance->Parameters();

    for (int32_t capacity : {0, 10, 99, 100})
    {
        SCOPED_TRACE(capacity);
        std::vector<char> memory(sizeof(AAX_SPlugInChunk) + (size_t)capacity + 16, '#');
        auto* record = new (memory.data()) AAX_SPlugInChunk;
        record->fCapacity = capacity;
        const AAX_Result result = model->GetChunk(FAKE_ID, record);
        if (capacity < 100)
        {
            EXPECT_EQ(result, AAX_ERROR_INVALID_CHUNK_SIZE);
            EXPECT_EQ(record->fSize, 0);
        }
        else
        {
            EXPECT_EQ(result, AAX_SUCCESS);
            EXPECT_EQ(record->fSize, 100);
        }
        for (size_t i = sizeof(AAX_SPlugInChunk) + (size_t)capacity; i < memory.size(); ++i)
            ASSERT_EQ(memory[i], '#') << "byte " << i - sizeof(AAX_SPlugInChunk) << " of the data";
    }

    board->Clear();
    EXPECT_EQ(model->SetChunk(FAKE_ID, nullptr), AAX_ERROR_NULL_OBJECT);
    for (int32_t size : {-1, -100, 5})
    {
        SCOPED_TRACE(size);
        std::vector<char> memory(sizeof(AAX_SPlugInChunk) + 4, 'd');
        auto* record = new (memory.data()) AAX_SPlugInChunk;
        record->fCapacity = 4;
        record->fSize = size;
        EXPECT_EQ(model->SetChunk(FAKE_ID, record), AAX_ERROR_INVALID_CHUNK_SIZE);
    }
    EXPECT_TRUE(board->CallsOf(effSetChunk).empty());
}

}  // namespace
}  // namespace aaxtest
