#pragma once

#include "engine/ui/kaMenu.h"
#include "platform/net/NetTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class ListBox;
class kaMessageDialog;
} // namespace engine

namespace frontend {

// The first step of multiplayer play: the kinds of connection the game knows, and "Gamepads" (a
// local game for several gamepads on this machine) when two or more are attached. TCP/IP is the
// connection that works here, listed a second time as its simulator; IPX, modem and serial are
// listed too, and choosing one shows that the connection could not be established, as the
// transport answers that it cannot be used.
// A connection that works leads to name entry, Gamepads to the maze options, Back to the main menu.
class NetConnectionMenu : public engine::kaMenu {
public:
    // The game's application id: only sessions made under it are found.
    static constexpr platform::net::Guid kApplicationGuid
        = { 0x41, 0x52, 0x92, 0x33, 0xF8, 0x05, 0xD0, 0x11, 0x80, 0x63, 0x00, 0xA0, 0xC9, 0x0A, 0xE8, 0x91 };
    // The game kind of a network game over TCP/IP.
    static constexpr std::uint32_t kTcpIpKind = 0x20;
    static constexpr std::size_t kMaxConnections = 20;
    static constexpr std::uint32_t kMaxLocalPlayers = 8;
    static constexpr const char* kGamepadsName = "Gamepads";
    static constexpr const char* kMessageTitle = "Network Message";

    // One entry of the list: a transport provider, or none for Gamepads.
    struct Connection {
        std::optional<platform::net::ServiceProvider> provider;
        std::string name;
    };
    enum class Step { Enumerate, Initialise, Release };

    NetConnectionMenu();
    ~NetConnectionMenu() override;

    void Activate() override;
    void Deactivate() override;
    void Update() override;

    // Enumerate lists the known connections; Initialise creates the session service on the
    // connection of that entry (a failure is shown, and the step answers false); Release drops it.
    bool ConnectionStep(Step step, std::size_t index);

    std::size_t ConnectionCount() const { return count_; }
    const Connection& ConnectionAt(std::size_t i) const { return connections_[i]; }
    engine::kaMessageDialog* MessageBox() const { return message_.get(); }

    // The message that a failed connection of that game kind shows.
    static const char* FailureText(std::uint32_t gameKind);

private:
    void AddConnection(std::optional<platform::net::ServiceProvider> provider, const char* name);
    void Choose(std::size_t index);

    engine::Button* go_ = nullptr;
    engine::Button* back_ = nullptr;
    engine::ListBox* list_ = nullptr;
    std::unique_ptr<engine::kaMessageDialog> message_;
    std::array<Connection, kMaxConnections> connections_ {};
    std::size_t count_ = 0;
    bool doorSoundPlayed_ = false;
};

} // namespace frontend
