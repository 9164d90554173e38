/*
 * Replaces the network in tests with plain public fields. A test fills in results, sessions and
 * inbox messages beforehand, runs the code under test, and then reads the recorded calls and
 * counters. UseFakeNetService installs a factory for the service before it creates the session
 * object, and NetFixture does both on construction. No call waits or checks the order in which it
 * is made.
 */
#pragma once

#include "engine/net/DirectPlay.h"
#include "engine/testing/TestPlatform.h"
#include "platform/net/NetService.h"

#include <deque>
#include <vector>

namespace engine::test {

// A session service that records what it is asked and answers from what the test set up.
class FakeNetService final : public platform::net::NetService {
public:
    struct Opened {
        platform::net::SessionDesc desc;
        std::uint32_t mode = 0;
    };
    struct Sent {
        platform::net::PlayerId from = 0;
        platform::net::PlayerId to = 0;
        std::uint32_t flags = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct Message {
        platform::net::PlayerId from = 0;
        platform::net::PlayerId to = 0;
        std::vector<std::uint8_t> bytes;
        platform::net::Result result = platform::net::kOk; // answered instead of the message when set
    };

    platform::net::Result Initialize(const platform::net::ConnectionAddress& address) override
    {
        initialized = address;
        return initializeResult;
    }
    // Makes one pass without waiting: each prepared session goes to the callback, and a false
    // answer ends the search at once. Otherwise a last call with a null description and
    // kEnumTimedOut marks the end, and its answer is ignored. With two sessions and a callback
    // that always goes on, there are three calls.
    platform::net::Result EnumSessions(const platform::net::Guid&, std::uint32_t timeoutMs, std::uint32_t flags,
        const platform::net::EnumCallback& callback) override
    {
        enumFlags = flags;
        ++enumerations;
        for (const platform::net::SessionDesc& desc : sessions)
            if (!callback(&desc, timeoutMs, 0))
                return platform::net::kOk;
        callback(nullptr, timeoutMs, platform::net::kEnumTimedOut);
        return platform::net::kOk;
    }
    platform::net::Result Open(const platform::net::SessionDesc& desc, std::uint32_t mode) override
    {
        opened.push_back({ desc, mode });
        // Only a created session becomes the current description; with another mode GetSessionDesc
        // keeps answering what the test or SetSessionDesc stored. The call is recorded and the
        // description stored even when openResult is an error.
        if (mode == platform::net::kOpenCreate)
            session = desc;
        return openResult;
    }
    platform::net::Result Close() override
    {
        ++closed;
        return platform::net::kOk;
    }
    platform::net::Result GetSessionDesc(platform::net::SessionDesc& desc) override
    {
        desc = session;
        return platform::net::kOk;
    }
    platform::net::Result SetSessionDesc(const platform::net::SessionDesc& desc) override
    {
        session = desc;
        return platform::net::kOk;
    }
    platform::net::Result CreatePlayer(
        const std::string& name, std::uint32_t flags, platform::net::PlayerId& id) override
    {
        createdName = name;
        createdFlags = flags;
        // The id is handed out even when createResult is an error, and it does not advance, so a
        // test that needs different ids changes nextPlayerId between calls.
        id = nextPlayerId;
        return createResult;
    }
    platform::net::Result DestroyPlayer(platform::net::PlayerId id) override
    {
        destroyed.push_back(id);
        return destroyResult;
    }
    std::vector<platform::net::PlayerInfo> Players() override { return {}; }
    platform::net::Result Send(platform::net::PlayerId from, platform::net::PlayerId to, std::uint32_t flags,
        std::span<const std::uint8_t> data) override
    {
        // The bytes are copied, because the span belongs to the caller and may be gone when the
        // test looks. The message is recorded before its result is chosen, so failed sends show up
        // in the list too.
        sent.push_back({ from, to, flags, { data.begin(), data.end() } });
        if (sendResults.empty())
            return platform::net::kOk;
        // Results are used up in order, one a send: with an error and then kOk queued, the first
        // send fails, the second succeeds, and later ones find the queue empty and succeed.
        const platform::net::Result result = sendResults.front();
        sendResults.pop_front();
        return result;
    }
    platform::net::Result Receive(platform::net::PlayerId from, platform::net::PlayerId, std::uint32_t flags,
        std::span<std::uint8_t> area, platform::net::ReceivedMessage& received) override
    {
        ++receives;
        for (auto it = inbox.begin(); it != inbox.end(); ++it) {
            // Without kReceiveFromPlayer the oldest message is taken whoever sent it; with the
            // flag, messages from other players are skipped and stay in the inbox.
            if ((flags & platform::net::kReceiveFromPlayer) && it->from != from)
                continue;
            // A copy is needed, since erasing destroys the element and invalidates the iterator.
            const Message message = *it;
            inbox.erase(it);
            // A prepared error uses up its inbox entry and leaves the caller's data untouched.
            if (message.result != platform::net::kOk)
                return message.result;
            // Filled in before the size test, so the caller learns the needed size along with
            // kBufferTooSmall.
            received = { message.from, message.to, message.bytes.size() };
            if (message.bytes.size() > area.size())
                return platform::net::kBufferTooSmall;
            std::copy(message.bytes.begin(), message.bytes.end(), area.begin());
            return platform::net::kOk;
        }
        return platform::net::kNoMessages;
    }
    void KeepLinks() override { ++linksKept; }

    platform::net::Result initializeResult = platform::net::kOk;
    platform::net::Result openResult = platform::net::kOk;
    platform::net::Result createResult = platform::net::kOk;
    platform::net::Result destroyResult = platform::net::kOk;
    std::deque<platform::net::Result> sendResults;
    platform::net::ConnectionAddress initialized; // the address of the last Initialize
    std::vector<platform::net::SessionDesc> sessions; // what an enumeration reports
    platform::net::SessionDesc session;
    std::vector<Opened> opened;
    std::vector<Sent> sent;
    std::deque<Message> inbox;
    std::vector<platform::net::PlayerId> destroyed;
    std::string createdName;
    std::uint32_t createdFlags = 0;
    platform::net::PlayerId nextPlayerId = 0x20001;
    std::uint32_t enumFlags = 0;
    std::size_t enumerations = 0; // the searches made
    int closed = 0;
    int receives = 0;
    int linksKept = 0;
};

// Makes the test platform's session service a FakeNetService and creates the session object over
// it; `fake` points at the service from then on. Both must outlive the session object.
inline void UseFakeNetService(TestPlatform& test, FakeNetService*& fake)
{
    test.platform.createNetService = [&fake](const platform::Environment&, platform::Clock&) {
        auto service = std::make_unique<FakeNetService>();
        // The caller of the factory gets ownership; this pointer only observes, and is taken
        // before the return gives the service away.
        fake = service.get();
        return service;
    };
    CreateDirectPlay(nullptr);
}

// A test platform whose session service is a FakeNetService, created by CreateDirectPlay.
class NetFixture {
public:
    // The body runs after the members are initialised, so the null default of fake does not
    // overwrite the pointer set here.
    NetFixture() { UseFakeNetService(test, fake); }

    TestPlatform test;
    FakeNetService* fake = nullptr;
};

} // namespace engine::test
