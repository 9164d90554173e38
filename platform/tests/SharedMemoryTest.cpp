#include "platform/ipc/SharedMemory.h"

#include "platform/ipc/IpcName.h"
#include "platform/ipc/NamedMutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platform::ipc::NamedMutex;
using platform::ipc::PosixName;
using platform::ipc::SharedMemory;

std::string TestName(const char* object)
{
    return PosixName("ipctest-" + std::to_string(getpid()), object);
}

bool NameExists(const std::string& name)
{
    const int fd = shm_open(name.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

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
    EXPECT_EQ(platform::ipc::Namespace(
                  platform::Environment(std::map<std::string, std::string> { { "PLATFORM_IPC_NAMESPACE", "run7" } })),
        "run7");
}

TEST(SharedMemory, TheFirstUserFillsAndTheLastUserRemoves)
{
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
        EXPECT_EQ(second.Data()[42], 42);
        second.Data()[0] = 0xAA;
        EXPECT_EQ(first.Data()[0], 0xAA);
        EXPECT_EQ(first.Users(), 2u);
    }
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(first.Users(), 1u);
    EXPECT_TRUE(NameExists(name));
    first.Close();
    EXPECT_FALSE(NameExists(name));

    SharedMemory missing;
    EXPECT_EQ(missing.Open(name, 100, false, fill), SharedMemory::Result::Failed);
}

// Objects under the name that never became usable: one of another, smaller layout and one whose
// creator died before filling it, both last changed a minute ago. A creating opener replaces
// them; an attaching one fails. A fresh unusable object (a creator about to fill it) is kept.
TEST(SharedMemory, AStaleObjectUnderTheNameIsReplacedByACreator)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (const std::size_t staleSize : { std::size_t { 104 }, page + 100 }) {
        SCOPED_TRACE(staleSize);
        const std::string name = TestName("stale");
        const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(staleSize)), 0);
        // Dated ahead, so that the retries of a slow run cannot age it past the limit.
        const auto setChangeTime = [fd](time_t when) {
            const timespec times[2] = { { when, 0 }, { when, 0 } };
            return futimens(fd, times);
        };
        ASSERT_EQ(setChangeTime(time(nullptr) + 3600), 0);
        SharedMemory tooEarly;
        EXPECT_EQ(tooEarly.Open(name, 100, true, nullptr), SharedMemory::Result::Failed);
        ASSERT_EQ(setChangeTime(time(nullptr) - 60), 0);

        SharedMemory attacher;
        EXPECT_EQ(attacher.Open(name, 100, false, nullptr), SharedMemory::Result::Failed);
        SharedMemory creator;
        ASSERT_EQ(creator.Open(name, 100, true, [](std::uint8_t* data, std::size_t) { data[0] = 7; }),
            SharedMemory::Result::Created);
        EXPECT_EQ(creator.Data()[0], 7);
        SharedMemory second;
        EXPECT_EQ(second.Open(name, 100, true, nullptr), SharedMemory::Result::Attached);
        close(fd);
    }
}

TEST(NamedMutex, TellsWhetherItExistedAndExcludesOtherProcesses)
{
    const std::string name = TestName("mutex");
    bool existed = true;
    NamedMutex owner;
    ASSERT_TRUE(owner.Create(name, true, existed));
    EXPECT_FALSE(existed);

    int toParent[2];
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto run = [&]() -> int {
            NamedMutex other;
            bool otherExisted = false;
            if (!other.Create(name, true, otherExisted) || !otherExisted)
                return 10;
            other.Lock(); // waits until the parent lets go
            const char mark = 'L';
            if (write(toParent[1], &mark, 1) != 1)
                return 11;
            other.Unlock();
            return 0;
        };
        _exit(run());
    }
    // The child cannot have taken the mutex while the parent holds it.
    pollfd ready { toParent[0], POLLIN, 0 };
    EXPECT_EQ(poll(&ready, 1, 200), 0);
    owner.Unlock();
    char mark = 0;
    ASSERT_EQ(read(toParent[0], &mark, 1), 1);
    EXPECT_EQ(mark, 'L');
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(toParent[0]);
    close(toParent[1]);
}

TEST(NamedMutex, ADeadHolderDoesNotBlockTheNextUser)
{
    const std::string name = TestName("robust");
    bool existed = false;
    NamedMutex mutex;
    ASSERT_TRUE(mutex.Create(name, false, existed));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NamedMutex other;
        bool otherExisted = false;
        if (other.Create(name, false, otherExisted))
            other.Lock();
        _exit(0); // dies holding the mutex
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    mutex.Lock();
    mutex.Unlock();
    mutex.Close();
    // The dead holder never closed, so its use is still counted: remove the name by hand.
    EXPECT_TRUE(NameExists(name));
    shm_unlink(name.c_str());
}

} // namespace
