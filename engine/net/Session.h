#pragma once

#include "engine/core/Device.h"
#include "engine/net/DirectPlay.h"

namespace engine {

// The network session: its name is the object's name. Enumerates sessions into
// FoundSessionTable, joins one of them or hosts a new one. One global instance, TheSession.
class Session : public Device {
public:
    static constexpr ClassId kClassId = 0x2601;
    static constexpr std::uint32_t kDefaultMaxPlayers = 2;

    bool IsKindOf(std::uint32_t id) const override;
    ClassId GetClassId() const override;
    // The session keeps nothing in files and stays out of the engine's lists.
    void ParseText(File& file) override;
    void Load(BinaryFile& file) override;
    void Save(BinaryFile& file) override;
    void Activate() override;
    void Deactivate() override;
    void Restart() override;
    void Suspend() override;
    void ReleaseData() override;
    void RestoreData() override;
    void Update() override;

    // Empties the table and asks for sessions without waiting; the answers come in through
    // EnumSessionsCallback during this and later calls.
    NetResult EnumSessions();
    // The same for providers that show dialogs of their own; true when the enumeration ran.
    bool EnumSessionsInteractive();
    // Keeps each reported session while the table has room; false (stop) at the time-out.
    bool EnumSessionsCallback(const platform::net::SessionDesc* desc, std::uint32_t& timeout, std::uint32_t flags);
    // Joins the session of that table entry; false for an index outside the table (which stays as
    // it is) or when the join fails.
    bool Join(std::uint32_t index);
    void SetSessionName(const char* name);
    // Hosts a session named after SessionNameBuffer (cut to the object name's 31 characters).
    NetResult Host();
    NetResult Create();
    // Forbids or allows further joins; 0 without a service.
    NetResult SetJoinEnabled(bool allow);
    // Destroys this machine's player and closes the session; the service stays.
    void Leave();

    std::uint32_t GetMaxPlayers() const { return maxPlayers_; }
    void SetMaxPlayers(std::uint32_t maxPlayers) { maxPlayers_ = maxPlayers; }

private:
    std::uint32_t maxPlayers_ = kDefaultMaxPlayers;
};

extern Session TheSession;

} // namespace engine
