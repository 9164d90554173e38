#pragma once

#include "puzzle/game/GameDialogs.h"

#include <string>
#include <vector>

namespace puzzle {

// Dialogs without a window: the name prompt answers a preset name, the high-score table and the
// messages are remembered (and messages also go to an optional sink, such as standard error).
class ScriptedDialogs final : public GameDialogs {
public:
    explicit ScriptedDialogs(std::string name = {}, void (*messageSink)(const std::string&) = nullptr)
        : name_(std::move(name))
        , messageSink_(messageSink)
    {
    }

    std::string AskHighScoreName() override
    {
        ++namePrompts_;
        return name_;
    }
    void ShowHighScores(const HighScoreTable& table) override { shownTables_.push_back(table.Entries()); }
    void ShowMessage(const std::string& text) override
    {
        messages_.push_back(text);
        if (messageSink_)
            messageSink_(text);
    }

    void SetName(std::string name) { name_ = std::move(name); }
    int NamePrompts() const { return namePrompts_; }
    const std::vector<std::vector<HighScoreEntry>>& ShownTables() const { return shownTables_; }
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::string name_;
    void (*messageSink_)(const std::string&);
    int namePrompts_ = 0;
    std::vector<std::vector<HighScoreEntry>> shownTables_;
    std::vector<std::string> messages_;
};

} // namespace puzzle
