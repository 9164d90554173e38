#pragma once

#include <string_view>

namespace engine {

class Command;
class File;
class Script;

// Builds the command that a keyword of a script's text names; the new command reads the rest of
// its own text. The script is the one whose text is read, or null for a case of a Select, where
// commands that open or close blocks or stand apart as abort conditions have no place.
class ScriptTextFactory {
public:
    virtual ~ScriptTextFactory() = default;
    // Null for a keyword that names no command here.
    virtual Command* Create(std::string_view keyword, File& file, Script* script) = 0;
};

// The factory that script texts are read with. Without one a script's text holds no commands;
// the engine sets its keyword factory at start-up.
extern ScriptTextFactory* TextCommandFactory;

// The engine's command keywords (the grammar is in data/README.md):
//   IF expression {        ELSE {  (or ELSE IF ...)      ENDIF       EMPTY
//   SET expression         ABORTIF expression            SELECT expression { case commands }
//   MESSAGE number target second value1 value2 [value3]  (or ... value1 text)
//   SHOWTEXT font x y frames "text"                      SHOWTEXT font x y frames variable
class KeywordCommandFactory : public ScriptTextFactory {
public:
    static constexpr const char* kWords[]
        = { "IF", "ELSE", "ENDIF", "EMPTY", "SET", "ABORTIF", "SELECT", "MESSAGE", "SHOWTEXT", nullptr };

    Command* Create(std::string_view keyword, File& file, Script* script) override;

    static KeywordCommandFactory& Instance();
};

// The command of a keyword through TextCommandFactory. When there is none (no factory, or a
// keyword it does not build) the rest of the line is dropped and a syntax error is reported.
Command* ReadTextCommand(std::string_view keyword, File& file, Script* script);

} // namespace engine
