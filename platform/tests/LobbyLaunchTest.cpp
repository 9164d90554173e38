/*
 * Feeds launch texts to the lobby parser and reader and checks the connection they fill.
 * ParseLobbyLaunch takes lines made of a word and its value; ReadLobbyLaunch gets such a text from
 * the file whose path an environment variable holds. Results tell three outcomes apart: kOk,
 * kNotLobbied when the variable is not set, and kInvalidParams when a launch is named but cannot
 * be used.
 */
#include "platform/net/LobbyLaunch.h"

#include "platform/Environment.h"
#include "tests/support/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

namespace net = platform::net;

TEST(LobbyLaunch, ReadsAHostAndAJoinerWithTheirDefaults)
{
    net::LobbyConnection host;
    // A value runs to the end of its line, so "Friday Cup" keeps its inner space.
    ASSERT_EQ(net::ParseLobbyLaunch("# the host\nsession host\nname Friday Cup\nplayer Alexandra\n"
                                    "port 27400\nplayers 4\n",
                  host),
        net::kOk);
    EXPECT_EQ(host.flags, net::kLobbyCreateSession);
    EXPECT_EQ(host.session.name, "Friday Cup");
    EXPECT_EQ(host.session.maxPlayers, 4u);
    EXPECT_EQ(host.playerName, "Alexandra");
    EXPECT_EQ(host.address.host, "");
    EXPECT_EQ(host.address.port, 27400);
    EXPECT_EQ(host.address.provider, net::ServiceProvider::TcpIp);

    net::LobbyConnection joiner;
    // Covers looser input: blanks around a line, CRLF endings, a comment after a value and a last
    // line with no newline. None of these may end up in a value.
    ASSERT_EQ(net::ParseLobbyLaunch(
                  "  session join  \r\nname Friday Cup # its name\r\nplayer Bo\r\naddress 127.0.0.1", joiner),
        net::kOk);
    EXPECT_EQ(joiner.flags, net::kLobbyJoinSession);
    EXPECT_EQ(joiner.session.name, "Friday Cup");
    EXPECT_EQ(joiner.session.maxPlayers, 0u);
    EXPECT_EQ(joiner.playerName, "Bo");
    EXPECT_EQ(joiner.address.host, "127.0.0.1");
    // Port 0 is what a launch without a port line gives; a written "port 0" is refused in the next
    // test.
    EXPECT_EQ(joiner.address.port, 0);
}

TEST(LobbyLaunch, RefusesWhatIsNoLaunchAndKeepsWhatItHad)
{
    const char* const cases[] = {
        "", // nothing at all
        "name Cup\nplayer Bo\n", // neither host nor join
        "session host\nplayer Bo\n", // no session name
        "session join\nname Cup\n", // no player
        "session create\nname Cup\nplayer Bo\n", "session host\nname Cup\nplayer Bo\nport 0\n",
        "session host\nname Cup\nplayer Bo\nport 65536\n", "session host\nname Cup\nplayer Bo\nport 27316x\n",
        "session host\nname Cup\nplayer Bo\nplayers 9\n", "session host\nname Cup\nplayer Bo\nplayers -1\n",
        "session host\nname Cup\nplayer Bo\ncolour red\n", // an unknown word
        "session host\nname\nplayer Bo\n", // a word without its value
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        net::LobbyConnection connection;
        // A marker set beforehand shows that a refused text leaves the caller's connection as it
        // was, even when its player line was valid.
        connection.playerName = "kept";
        EXPECT_EQ(net::ParseLobbyLaunch(text, connection), net::kInvalidParams);
        EXPECT_EQ(connection.playerName, "kept");
    }
}

TEST(LobbyLaunch, CutsNamesToWhatTheSessionKeeps)
{
    // Names over the limit are shortened, not refused, so the parse still returns kOk.
    const std::string longName(net::kMaxSessionName + 40, 'S');
    const std::string longPlayer(net::kMaxPlayerName + 40, 'P');
    net::LobbyConnection connection;
    ASSERT_EQ(net::ParseLobbyLaunch("session join\nname " + longName + "\nplayer " + longPlayer + "\n", connection),
        net::kOk);
    EXPECT_EQ(connection.session.name, longName.substr(0, net::kMaxSessionName));
    EXPECT_EQ(connection.playerName, longPlayer.substr(0, net::kMaxPlayerName));
}

TEST(LobbyLaunch, ComesFromTheFileTheVariableNames)
{
    testsupport::TempFolder folder;
    const std::string path = (folder.Path() / "launch.txt").string();
    net::LobbyConnection connection;
    EXPECT_EQ(net::ReadLobbyLaunch(platform::Environment(std::map<std::string, std::string> {}), connection),
        net::kNotLobbied);
    const platform::Environment env({ { net::kLobbyLaunchVariable, path } });
    EXPECT_EQ(net::ReadLobbyLaunch(env, connection), net::kInvalidParams) << "no file yet";
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next read.
        std::ofstream(path) << "session host\nname Cup\nplayer Alexandra\n";
    }
    ASSERT_EQ(net::ReadLobbyLaunch(env, connection), net::kOk);
    EXPECT_EQ(connection.playerName, "Alexandra");
    {
        std::ofstream(path) << std::string(net::kMaxLobbyLaunchBytes + 1, '#');
    }
    EXPECT_EQ(net::ReadLobbyLaunch(env, connection), net::kInvalidParams) << "too large to be a launch";
}

} // namespace
