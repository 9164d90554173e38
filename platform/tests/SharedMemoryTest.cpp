/*
 * Exercises named shared memory and the named mutex between real processes, including processes
 * that are killed while they use them. Child processes report each stage with a single letter, and
 * the parent waits for that letter before it kills, writes or unlocks, which fixes the order of
 * steps across processes. The rule checked throughout is that a name lives exactly as long as it
 * has live users: the last one to close removes it, and a killed user does not count. Names carry
 * the test's process id, and NameExists looks at the system directly, not through the classes
 * under test.
 */
#include "platform/ipc/SharedMemory.h"

#include "platform/ipc/IpcName.h"
#include "platform/ipc/NamedMutex.h"
#include "tests/support/ChildProcess.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using platform::ipc::NamedMutex;
using platform::ipc::PosixName;
using platform::ipc::SharedMemory;
using testsupport::ChildProcess;

// The process id keeps test runs at the same time apart. The parent makes the name and the
// children use it from there, since a call in a child would put the child's own id in it.
std::string TestName(const char* object)
{
    return PosixName("ipctest-" + std::to_string(getpid()), object);
}

bool NameExists(const std::string& name)
{
    // Opened without O_CREAT, so that asking about a name does not bring it into being.
    const int fd = shm_open(name.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// Letters, digits and dots stay; other characters shown here become an underscore and their code
// in two hex digits, so a space gives _20 and a backslash _5C. The underscore itself must be
// escaped too: otherwise "a/b" and "a_2Fb" would both end as "/ns.a_2Fb" and two objects would
// share one name.
TEST(IpcName, MapsWindowsNamesToDistinctSafePosixNames)
{
    struct Case {
        const char* windowsName;
        const char* posixName;
    };
    const Case cases[] = {
        { "QstBufMemory V2.60", "/ns.QstBufMemory_20V2.60" },
        { "QstBufMutex V2.60", "/ns.QstBufMutex_20V2.60" },
        { "a/b", "/ns.a_2Fb" },
        { "a_2Fb", "/ns.a_5F2Fb" }, // an escape-like name stays distinct from the escaped one
        { "..\\x", "/ns..._5Cx" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowsName);
        EXPECT_EQ(PosixName("ns", c.windowsName), c.posixName);
    }
    // The variable is given in a map, so the real environment of the test process plays no part.
    EXPECT_EQ(platform::ipc::Namespace(
                  platform::Environment(std::map<std::string, std::string> { { "PLATFORM_IPC_NAMESPACE", "run7" } })),
        "run7");
}

TEST(SharedMemory, TheFirstUserFillsAndTheLastUserRemoves)
{
    // Follows one block from its creator, through a second user, to the last close. The fill
    // function must run for the creator alone, or a later user would wipe what the others have
    // written.
    const std::string name = TestName("block");
    int fills = 0;
    const auto fill = [&fills](std::uint8_t* data, std::size_t size) {
        ++fills;
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<std::uint8_t>(i);
    };
    SharedMemory first;
    ASSERT_EQ(first.Open(name, 100, true, fill), SharedMemory::Result::Created);
    {
        SharedMemory second;
        ASSERT_EQ(second.Open(name, 5000, true, fill), SharedMemory::Result::Attached);
        EXPECT_EQ(second.Size(), 100u); // the creator's size
        // Written by the first user's fill, so the second sees the same memory and not a fresh
        // block.
        EXPECT_EQ(second.Data()[42], 42);
        second.Data()[0] = 0xAA;
        EXPECT_EQ(first.Data()[0], 0xAA);
    }
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(NameExists(name)); // two users in one process are told apart
    first.Close();
    EXPECT_FALSE(NameExists(name));

    SharedMemory missing;
    // Create is false here: with no block to attach to, the open fails and must not leave an empty
    // object under the name.
    EXPECT_EQ(missing.Open(name, 100, false, fill), SharedMemory::Result::Failed);
    EXPECT_FALSE(NameExists(name));
}

// Blocks under the name that nobody uses any more: left by users that were killed (one while
// filling it, with the object's guard held) or by hand. An attaching opener removes them and
// fails; a creating one removes them and makes a new block, which it fills from zeroes.
TEST(SharedMemory, ABlockWithoutUsersIsRemovedAndMadeAnew)
{
    // Leaves a block behind by killing the process that made it. With whileFilling the child stops
    // inside the fill function, so its Open never returns; otherwise it stops with the block open.
    // In both cases pause() keeps it there until the kill, so no destructor gets to remove the
    // name.
    const auto killedUser = [](const std::string& name, bool whileFilling) {
        ChildProcess child([&](ChildProcess& self) {
            const auto fill = [&](std::uint8_t* data, std::size_t size) {
                std::memset(data, 0x5A, size);
                if (whileFilling) {
                    self.Tell('f');
                    pause();
                }
            };
            SharedMemory block;
            if (block.Open(name, 100, true, fill) != SharedMemory::Result::Created)
                return 10;
            self.Tell('c');
            pause();
            return 0;
        });
        // Waits for the child's letter; zero means none came. Killing earlier could hit the child
        // before the block exists.
        EXPECT_NE(child.Heard(), 0);
        child.Kill();
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> leave;
    };
    const Case cases[] = {
        { "its only user was killed", [&](const std::string& name) { killedUser(name, false); } },
        { "its creator was killed while filling it", [&](const std::string& name) { killedUser(name, true); } },
        { "it was made by hand",
            [](const std::string& name) {
                // O_EXCL makes this fail if the name is still taken from an earlier round. Closing
                // the descriptor does not remove the object, which stays until it is unlinked.
                const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
                ASSERT_GE(fd, 0);
                const std::string junk(100, 'Z');
                EXPECT_EQ(write(fd, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
                close(fd);
            } },
    };
    for (const Case& c : cases) {
        // The leftover is made anew for each of the two, because the attaching open removes it.
        for (const bool create : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (create ? ", creating" : ", attaching"));
            const std::string name = TestName("leftover");
            c.leave(name);
            ASSERT_TRUE(NameExists(name));
            SharedMemory next;
            int fills = 0;
            const auto fill = [&fills](std::uint8_t* data, std::size_t) {
                ++fills;
                data[0] = 7;
            };
            const SharedMemory::Result result = next.Open(name, 200, create, fill);
            if (!create) {
                EXPECT_EQ(result, SharedMemory::Result::Failed);
                EXPECT_FALSE(NameExists(name));
                continue;
            }
            ASSERT_EQ(result, SharedMemory::Result::Created);
            EXPECT_EQ(fills, 1);
            // The leftovers were made with 100 bytes, so a size of 200 shows that the old block
            // was not reused.
            EXPECT_EQ(next.Size(), 200u);
            EXPECT_EQ(next.Data()[0], 7);
            // This fill sets byte 0 only. Old contents would show here as 0x5A or 'Z', so zero
            // proves that the memory is new.
            EXPECT_EQ(next.Data()[1], 0);
            SharedMemory another;
            // The new block counts its creator as a live user, so it is joined and not taken for
            // another leftover.
            EXPECT_EQ(another.Open(name, 200, true, fill), SharedMemory::Result::Attached);
            another.Close();
            next.Close();
            EXPECT_FALSE(NameExists(name));
        }
    }
}

// Three processes share one block; killing one of them leaves the block to the other two, who
// keep sharing it and can still be joined; the last one to close removes it.
TEST(SharedMemory, LiveUsersKeepSharingWhenAnotherIsKilled)
{
    const std::string name = TestName("shared");
    ChildProcess creator([&](ChildProcess& self) {
        SharedMemory block;
        if (block.Open(name, 64, true, [](std::uint8_t* data, std::size_t) { data[0] = 1; })
            != SharedMemory::Result::Created)
            return 10;
        self.Tell('c');
        // The creator holds the block open and reads it only after 'g', when both other processes
        // have written. Its exit code tells the parent which step failed.
        if (self.Hear() != 'g')
            return 11;
        return block.Data()[1] == 2 && block.Data()[2] == 3 ? 0 : 12; // written by the others
    });
    ASSERT_EQ(creator.Heard(), 'c');
    SharedMemory mine;
    // No fill function is needed by a user that expects to attach.
    ASSERT_EQ(mine.Open(name, 64, true, nullptr), SharedMemory::Result::Attached);
    EXPECT_EQ(mine.Data()[0], 1);
    {
        ChildProcess victim([&](ChildProcess& self) {
            SharedMemory block;
            if (block.Open(name, 64, true, nullptr) != SharedMemory::Result::Attached)
                return 10;
            block.Data()[2] = 3;
            self.Tell('a');
            pause();
            return 0;
        });
        ASSERT_EQ(victim.Heard(), 'a');
        // The victim dies with the block open and never closes it; its write to byte 2 must
        // survive.
        victim.Kill();
    }
    EXPECT_EQ(mine.Data()[2], 3);
    mine.Data()[1] = 2;
    {
        // Joins after the kill and leaves at the end of the scope, which must not take the block
        // from the two still using it.
        SharedMemory late;
        ASSERT_EQ(late.Open(name, 64, true, nullptr), SharedMemory::Result::Attached);
        EXPECT_EQ(late.Data()[0], 1);
    }
    ASSERT_TRUE(creator.Send('g'));
    EXPECT_EQ(creator.Wait(), 0);
    // The creator has gone, but the parent still uses the block: the name belongs to the last
    // user, not to its maker.
    EXPECT_TRUE(NameExists(name));
    mine.Close();
    EXPECT_FALSE(NameExists(name));
}

TEST(NamedMutex, TellsWhetherItExistedAndExcludesOtherProcesses)
{
    const std::string name = TestName("mutex");
    // Starts as true so that the false expected below can only come from Create.
    bool existed = true;
    NamedMutex owner;
    ASSERT_TRUE(owner.Create(name, true, existed));
    EXPECT_FALSE(existed);

    ChildProcess child([&](ChildProcess& self) {
        NamedMutex other;
        bool otherExisted = false;
        // Asking for ownership has an effect only on a new mutex. This one exists, so the child
        // does not own it and has to lock it.
        if (!other.Create(name, true, otherExisted) || !otherExisted)
            return 10;
        other.Lock(); // waits until the parent lets go
        if (!self.Tell('L'))
            return 11;
        other.Unlock();
        return 0;
    });
    ASSERT_TRUE(child.Started());
    // Zero means that no letter came. Silence alone could also mean a slow child, so the 'L' after
    // the unlock completes the proof.
    EXPECT_EQ(child.HeardWithin(200), 0); // not while the parent holds the mutex
    owner.Unlock();
    EXPECT_EQ(child.Heard(), 'L');
    EXPECT_EQ(child.Wait(), 0);
    owner.Close();
    EXPECT_FALSE(NameExists(name));
}

// A process is killed holding the mutex. With another user still attached, the next Lock takes
// the mutex over; with nobody left, the next Create makes a new one, free or owned as asked.
TEST(NamedMutex, AKilledHolderDoesNotBlockTheNextUser)
{
    for (const bool othersStay : { true, false }) {
        SCOPED_TRACE(othersStay ? "another user stays" : "nobody else uses it");
        const std::string name = TestName("robust");
        bool existed = false;
        NamedMutex staying;
        if (othersStay) {
            // Created without ownership; if the parent owned it, the holder below would wait in
            // Lock and never report.
            ASSERT_TRUE(staying.Create(name, false, existed));
        }
        {
            ChildProcess holder([&](ChildProcess& self) {
                NamedMutex mutex;
                bool holderExisted = false;
                if (!mutex.Create(name, true, holderExisted))
                    return 10;
                // A new mutex is already owned through Create, an existing one must be locked.
                // Either way the child holds it when it sends 'h'.
                if (holderExisted)
                    mutex.Lock();
                self.Tell('h');
                pause();
                return 0;
            });
            ASSERT_EQ(holder.Heard(), 'h');
            holder.Kill();
        }
        NamedMutex next;
        ASSERT_TRUE(next.Create(name, true, existed));
        // Only a live user keeps the mutex in existence; the killed holder alone does not.
        EXPECT_EQ(existed, othersStay);
        if (existed)
            next.Lock(); // takes over the killed holder's lock; a new mutex is owned already
        next.Unlock();
        if (othersStay) {
            // The takeover must leave a mutex that works normally for the user who was there
            // before the kill.
            staying.Lock();
            staying.Unlock();
        }
        // In the second round this object was never created, and it is closed all the same.
        staying.Close();
        next.Close();
        EXPECT_FALSE(NameExists(name));
    }
}

} // namespace
