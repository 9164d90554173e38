#pragma once

#include <map>
#include <string>

namespace platform {

// The process environment as the program sees it. Tests build one from a map so that no test
// depends on the variables of the shell that runs it.
class Environment {
public:
    static Environment FromProcess();
    explicit Environment(std::map<std::string, std::string> values)
        : values_(std::move(values))
    {
    }

    // The value of a variable, or an empty text when it is not set.
    std::string Get(const std::string& name) const;
    void Set(const std::string& name, const std::string& value) { values_[name] = value; }

private:
    Environment() = default;
    std::map<std::string, std::string> values_;
    bool fromProcess_ = false;
};

} // namespace platform
