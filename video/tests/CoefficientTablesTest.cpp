/*
 * Checks the tables that turn a coefficient's level into 16 scaled basis values, and the sharing
 * of one read-only copy between users. The fixture tests cover basis values, level values, the
 * blocks premultiplied for small levels and the ScalePair arithmetic that must agree with them.
 * The sharing tests attach under namespaces of their own, so they can observe when the named block
 * is created, joined and removed. Reference, a privately computed copy, shows whether the tables a
 * user got are complete.
 */
#include "video/decoder/CoefficientTables.h"

#include "platform/ipc/IpcName.h"
#include "platform/ipc/SharedMemory.h"
#include "video/tests/TestIpcNamespace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::TestIpcNamespace;
using video::CoefficientTables;
using Source = video::CoefficientTables::Source;

// Attaches before each test and detaches after it, so pointers into the tables are to be used
// within the test body.
class CoefficientTablesTest : public ::testing::Test {
protected:
    void SetUp() override { tables.Attach(TestIpcNamespace()); }
    void TearDown() override { tables.Detach(); }

    // The 16 values of pair (v, u) in the premultiplied layout of (scale, level).
    const std::int16_t* Premultiplied(bool intra, int scale, int level, int v, int u) const
    {
        // The blocks of a scale start at level -4: level -1 is block 3 and level 4 is block 8. A
        // level outside -4 to 4 would index past this scale's blocks.
        const std::int16_t* block = intra ? tables.IntraPremultiplied(scale) : tables.NonIntraPremultiplied(scale);
        return block + (level + 4) * CoefficientTables::kLevelBlock + CoefficientTables::PairOffset(v, u);
    }

    CoefficientTables tables;
};

TEST_F(CoefficientTablesTest, DcBasisIsFlat)
{
    // The constant term is 1/8 at each position, and 65,536 / 8 = 8,192.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(tables.Basis()[i], 8192) << i;
    // (v, u) = (0, 1): 0.5 / sqrt(8) x cos(pi / 16) x 65,536 at column 0, truncated.
    EXPECT_EQ(tables.Basis()[CoefficientTables::PairOffset(0, 1)], 11362);
    // Odd horizontal frequency: sub-table at value 256; (1, 1) at 768.
    EXPECT_EQ(CoefficientTables::PairOffset(0, 1), 256u);
    EXPECT_EQ(CoefficientTables::PairOffset(1, 1), 768u);
    // The parities of v and u choose the sub-table, their halves the place in it: (2, 6) is
    // even/even, row 1, column 3, so 7 x 16 = 112.
    EXPECT_EQ(CoefficientTables::PairOffset(2, 6), 0u + (1 * 4 + 3) * 16);
}

TEST_F(CoefficientTablesTest, IntraValuesAreMadeEven)
{
    struct Case {
        int doubledWeight, level, expected;
    };
    // The product is divided by 16 toward zero before it is made even: 38 x 5 = 190 gives 11, then
    // 10. The last case, 5,146 x -255 / 16 = -82,014, shows that results can exceed 16 bits.
    const Case cases[] = {
        { 2 * 1 * 19, 5, 10 }, // 11 is odd: one step toward zero
        { 2 * 1 * 19, -5, -10 },
        { 2 * 1 * 8, 1, 0 }, // 1 becomes 0
        { 2 * 1 * 8, 2, 2 },
        { 2 * 3 * 16, 7, 42 }, // even values stay
        { 2 * 31 * 83, -255, -82'014 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.doubledWeight << " x " << c.level);
        EXPECT_EQ(CoefficientTables::IntraLevelValue(c.doubledWeight, c.level), c.expected);
    }
}

TEST_F(CoefficientTablesTest, PremultipliedEdgeValues)
{
    // The doubled DC weight at scale 1 is 16, so level 1 gives 1, which is made 0, and level 2
    // gives 2: 8,192 x 2 / 1,024 = 16.
    const std::int16_t* dcLevel1 = Premultiplied(true, 1, 1, 0, 0);
    const std::int16_t* dcLevel2 = Premultiplied(true, 1, 2, 0, 0);
    // Non-intra values are 2 x scale x level: 2 x 3 x -1 = -6, and 8,192 x -6 / 1,024 = -48.
    const std::int16_t* nonIntra = Premultiplied(false, 3, -1, 0, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(dcLevel1[i], 0);
        EXPECT_EQ(dcLevel2[i], 16);
        EXPECT_EQ(nonIntra[i], -48);
        EXPECT_EQ(Premultiplied(true, 17, 0, 3, 5)[i], 0);
    }
    // Level n is stored at index n + 256, so index 0 is level -256: 62 x -256 = -15,872.
    EXPECT_EQ(tables.NonIntraLevels(31)[0], -15'872);
    EXPECT_EQ(tables.NonIntraLevels(1)[255 + 256], 510);
    EXPECT_EQ(tables.IntraRow(2)[63], 2 * 2 * 83);
}

// Levels up to 4 come from the table, larger ones are multiplied out: both follow one formula.
TEST_F(CoefficientTablesTest, TableAgreesWithMultiplyingPath)
{
    for (int scale = 1; scale <= 31; ++scale) {
        for (int raster = 0; raster < 64; ++raster) {
            const int v = raster / 8, u = raster % 8;
            const std::int16_t* basis = tables.Basis() + CoefficientTables::PairOffset(v, u);
            // Both ends of the premultiplied range, plus an odd level.
            for (const int level : { -4, -3, 4 }) {
                std::int16_t intra[16], nonIntra[16];
                CoefficientTables::ScalePair(
                    basis, CoefficientTables::IntraLevelValue(tables.IntraRow(scale)[raster], level), intra);
                CoefficientTables::ScalePair(basis, tables.NonIntraLevels(scale)[level + 256], nonIntra);
                for (int i = 0; i < 16; ++i) {
                    ASSERT_EQ(Premultiplied(true, scale, level, v, u)[i], intra[i]) << scale << " " << raster;
                    ASSERT_EQ(Premultiplied(false, scale, level, v, u)[i], nonIntra[i]) << scale << " " << raster;
                }
            }
        }
    }
}

// Every basis value times any value a block can give, divided by 1,024 truncated toward zero and
// kept to 16 bits (wrapping): values past 16 bits take another path than those within.
TEST_F(CoefficientTablesTest, ScalingIsTheTruncatedQuotientKeptToSixteenBits)
{
    // The list surrounds the 1,024 divisor and the 16-bit limits, where truncation and the choice
    // of path matter; the loop below adds a coarse sweep.
    std::vector<int> values = { 0, 1, -1, 3, -3, 1'023, -1'025, 32'767, -32'768, 32'768, -32'769, 82'088, -82'088 };
    for (int value = -70'000; value <= 70'000; value += 997)
        values.push_back(value);
    for (const int value : values) {
        for (std::size_t pair = 0; pair < 1'024; pair += 16) {
            const std::int16_t* basis = tables.Basis() + pair;
            std::int16_t out[16];
            CoefficientTables::ScalePair(basis, value, out);
            // Division rounds toward zero where a shift would round down: 11,362 x -1 / 1,024 is
            // -11, not -12. An oversized quotient keeps its low 16 bits: 8,192 x 82,088 / 1,024 =
            // 656,704 becomes 1,344.
            for (int i = 0; i < 16; ++i)
                ASSERT_EQ(out[i], static_cast<std::int16_t>(basis[i] * value / 1'024)) << value << " " << pair + i;
        }
    }
}

// The tables a fresh private computation gives, to compare shared copies with.
const std::vector<std::int16_t>& Reference()
{
    // Computed on first use and then kept, so later comparisons in the process don't repeat the
    // work.
    static const std::vector<std::int16_t> reference = [] {
        std::vector<std::int16_t> table(CoefficientTables::kBytes / 2);
        CoefficientTables::Fill(table);
        return table;
    }();
    return reference;
}

bool SameAsReference(const CoefficientTables& tables)
{
    // The basis lies at the start of the table block, so this compares all the tables, not just
    // the basis.
    return std::equal(Reference().begin(), Reference().end(), tables.Basis());
}

std::string MappingName(const std::string& ipcNamespace)
{
    return platform::ipc::PosixName(ipcNamespace, CoefficientTables::kMappingName);
}

bool NameExists(const std::string& name)
{
    // Opens without the create flag, so that asking for the name doesn't bring it into being.
    platform::ipc::SharedMemory probe;
    return probe.Open(name, 0, false, nullptr) != platform::ipc::SharedMemory::Result::Failed;
}

TEST(CoefficientTablesSharing, FirstCreatesLaterShareLastRemoves)
{
    const std::string ns = TestIpcNamespace("-share");
    CoefficientTables first;
    ASSERT_EQ(first.Attach(ns), Source::Created);
    EXPECT_TRUE(SameAsReference(first));
    {
        CoefficientTables second;
        std::thread other([&] { second.Attach(ns); });
        // Joining first makes the other thread's attach complete before its result is read here.
        other.join();
        EXPECT_EQ(second.GetSource(), Source::Shared);
        EXPECT_TRUE(SameAsReference(second));
    }
    // The second user has gone, but the first still holds the tables, so the name must remain.
    EXPECT_TRUE(NameExists(MappingName(ns)));
    first.Detach();
    EXPECT_FALSE(first.Attached());
    EXPECT_FALSE(NameExists(MappingName(ns)));
    // Nobody holds the tables any more: the next user builds them again.
    EXPECT_EQ(first.Attach(ns), Source::Created);
    first.Detach();
}

// No user can change the tables: writing through the creator's view or another's faults.
TEST(CoefficientTablesSharingDeathTest, SharedViewsAreReadOnly)
{
    const std::string ns = TestIpcNamespace("-readonly");
    CoefficientTables first, second;
    ASSERT_EQ(first.Attach(ns), Source::Created);
    ASSERT_EQ(second.Attach(ns), Source::Shared);
    for (const CoefficientTables* tables : { &first, &second }) {
        // The const_cast gets past the compiler, leaving the page protection to stop the write.
        // Each write runs in a death-test child process, so the test itself survives the fault.
        auto* entries = const_cast<std::int16_t*>(tables->NonIntraLevels(31));
        EXPECT_DEATH(entries[511] = 0, "");
    }
}

// A block of another size under the tables' name is never read as tables.
TEST(CoefficientTablesSharing, ABlockOfTheWrongSizeIsRefused)
{
    const std::string ns = TestIpcNamespace("-size");
    // One block is too small, the other two bytes too large: the size must match exactly, not
    // merely suffice.
    for (const std::size_t size : { std::size_t { 64 }, CoefficientTables::kBytes + 2 }) {
        SCOPED_TRACE(size);
        platform::ipc::SharedMemory foreign;
        const auto fill = [](std::uint8_t* data, std::size_t bytes) { std::fill(data, data + bytes, 0x5A); };
        ASSERT_EQ(foreign.Open(MappingName(ns), size, true, fill), platform::ipc::SharedMemory::Result::Created);
        CoefficientTables tables;
        EXPECT_EQ(tables.Attach(ns), Source::Private);
        EXPECT_TRUE(SameAsReference(tables));
        // The foreign block's last byte must survive: falling back to private tables may not write
        // into it.
        EXPECT_EQ(foreign.Data()[size - 1], 0x5A);
        tables.Detach();
    }
}

// Two processes attach at the same moment: exactly one fills the tables, and the copy the other
// gets is complete.
TEST(CoefficientTablesSharing, TwoProcessesShareOneCopy)
{
    // Chosen before the fork, so both processes attach under the same name.
    const std::string ns = TestIpcNamespace("-procs");
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CoefficientTables tables;
        const char source = static_cast<char>(tables.Attach(ns));
        const char complete = SameAsReference(tables) ? 1 : 0;
        const char report[2] = { source, complete };
        char go = 0;
        // Holds the tables until the parent has attached too.
        const bool ok = write(toParent[1], report, 2) == 2 && read(toChild[0], &go, 1) == 1;
        tables.Detach();
        // _exit leaves the child without running the test program's exit handlers or flushing
        // output buffers copied from the parent.
        _exit(ok ? 0 : 1);
    }
    CoefficientTables tables;
    const Source mine = tables.Attach(ns);
    EXPECT_TRUE(SameAsReference(tables));
    char report[2] = {};
    // Blocks until the child has attached. The child then waits for the go byte, so both hold the
    // tables at once; otherwise one could detach before the other attached, and both would report
    // Created.
    ASSERT_EQ(read(toParent[0], report, 2), 2);
    const char go = 'g';
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    int status = 0;
    // Once the child has ended, the parent is the last user, so the name must exist until its own
    // Detach.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const auto theirs = static_cast<Source>(report[0]);
    EXPECT_EQ(report[1], 1);
    EXPECT_TRUE(
        (mine == Source::Created && theirs == Source::Shared) || (mine == Source::Shared && theirs == Source::Created))
        << static_cast<int>(mine) << " " << static_cast<int>(theirs);
    EXPECT_TRUE(NameExists(MappingName(ns)));
    tables.Detach();
    EXPECT_FALSE(NameExists(MappingName(ns)));
    for (const int fd : { toParent[0], toParent[1], toChild[0], toChild[1] })
        close(fd);
}

} // namespace
