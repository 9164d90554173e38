/*
 * Finds, joins, hosts and leaves network sessions through the functions and shared globals of
 * DirectPlay.h. EnumSessions fills FoundSessionTable by way of a callback, and Join then picks an
 * entry from it by index. For hosting, SetSessionName stores the name that Host gives to the
 * object and Create passes on.
 */
#include "engine/net/Session.h"

#include "engine/core/GlobalState.h"
#include "engine/net/Connection.h"

namespace engine {

namespace net = platform::net;

Session TheSession;

namespace {
[[maybe_unused]] const bool kSessionRegistered = globals::RegisterObject("TheSession", TheSession);
} // namespace

bool Session::IsKindOf(std::uint32_t id) const
{
    return static_cast<ClassId>(id) == kClassId || Device::IsKindOf(id);
}

ClassId Session::GetClassId() const
{
    return kClassId;
}

void Session::ParseText(File&) { }
void Session::Load(BinaryFile&) { }
void Session::Save(BinaryFile&) { }
void Session::Activate() { }
void Session::Deactivate() { }
void Session::Restart() { }
void Session::Suspend() { }
void Session::ReleaseData() { }
void Session::RestoreData() { }
void Session::Update() { }

NetResult Session::EnumSessions()
{
    FoundSessionTable.count = 0;
    // The enumeration is asynchronous and the lambda holds this, so the session object must
    // outlive it; the global TheSession does.
    return EnumerateDirectPlaySessions(
        0,
        [this](const net::SessionDesc* desc, std::uint32_t& timeout, std::uint32_t flags) {
            return EnumSessionsCallback(desc, timeout, flags);
        },
        net::kEnumAsync);
}

bool Session::EnumSessionsInteractive()
{
    // The one provider here shows no dialogs of its own, so nothing has to be made visible first.
    return EnumSessions() == net::kOk;
}

bool Session::EnumSessionsCallback(const net::SessionDesc* desc, std::uint32_t&, std::uint32_t flags)
{
    if ((flags & net::kEnumTimedOut) || !desc)
        return false;
    // A seventh session is not stored, yet the answer is still true, so the enumeration goes on
    // until its time-out.
    if (FoundSessionTable.count < FoundSessions::kCapacity) {
        FoundSession& entry = FoundSessionTable.entries[FoundSessionTable.count++];
        entry.instance = desc->instance;
        entry.name = desc->name.substr(0, net::kMaxSessionName);
    }
    HostPlayerId = net::kServerPlayerId;
    return true;
}

bool Session::Join(std::uint32_t index)
{
    // An index past the sessions found would join whatever an older enumeration left there.
    if (index >= FoundSessionTable.count)
        return false;
    HostingFlag = 0;
    // Only the count shrinks: joining index 2 of 5 leaves entries 0 and 1 counted, and the chosen
    // entry stays in the array for the call below.
    FoundSessionTable.count = index;
    return JoinDirectPlaySession(&FoundSessionTable.entries[index].instance) == net::kOk;
}

void Session::SetSessionName(const char* name)
{
    SessionNameBuffer = std::string(name ? name : "").substr(0, net::kMaxSessionName);
}

NetResult Session::Host()
{
    HostingFlag = 1;
    // Must come before Create, which takes the session's name from the object and not from
    // SessionNameBuffer.
    SetName(SessionNameBuffer.c_str());
    return Create();
}

NetResult Session::Create()
{
    return HostDirectPlaySession(std::string(GetName()), maxPlayers_);
}

NetResult Session::SetJoinEnabled(bool allow)
{
    if (!DirectPlayInterface)
        return net::kOk;
    // The whole description is written back below, so the current one is fetched first and only
    // its join flag changes.
    const NetResult result = GetDirectPlaySessionDesc();
    if (result != net::kOk)
        return result;
    if (allow)
        SessionDescBuffer.flags &= ~net::kSessionJoinDisabled;
    else
        SessionDescBuffer.flags |= net::kSessionJoinDisabled;
    return DirectPlayInterface->SetSessionDesc(SessionDescBuffer);
}

void Session::Leave()
{
    if (!DirectPlayInterface)
        return;
    // The connection is shut down while the session is still open.
    TheConnection.Deactivate();
    CloseDirectPlaySession();
}

} // namespace engine
