/*
 * Runs nm on a library through a shell pipe and turns its symbol table into a sorted list of short
 * variable names. The output is split into rows and fields, and a row is kept when it is an object
 * in a writable section and in the asked namespace. SourceName then shortens the demangled symbol.
 */
#include "engine/testing/StaticVariables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace engine::test {
namespace {

std::string Run(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return {};
    }
    std::string output;
    std::array<char, 4096> block {};
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), pipe.get()))
        output.append(block.data(), got);
    return output;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void EraseAll(std::string& text, const std::string& part)
{
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// "engine::(anonymous namespace)::Fill(engine::Target const&, int)::table[abi:cxx11]" becomes
// "Fill()::table".
std::string SourceName(std::string symbol, const std::string& ns)
{
    EraseAll(symbol, "[abi:cxx11]");
    // This goes before the parentheses are folded, as "(anonymous namespace)" would otherwise turn
    // into "()".
    EraseAll(symbol, "(anonymous namespace)::");
    std::string name;
    int depth = 0;
    for (const char c : symbol) {
        // The outermost parenthesis writes "()" and nested ones merely raise the depth: "Fill(int
        // (*)(int))::table" gives "Fill()::table".
        if (c == '(' && depth++ == 0)
            name += "()";
        else if (c == ')')
            --depth;
        else if (depth == 0)
            name += c;
    }
    // Skips the namespace and its "::", whose presence the caller has checked: with "engine",
    // "engine::TheScene" loses 8 characters.
    return name.substr(ns.size() + 2);
}

// A writable data section: not code, not read-only data, and not the data that is written only
// while the program is loaded (relocations of constants).
bool Writable(const std::string& section)
{
    const bool data = section.starts_with(".data") || section.starts_with(".bss") || section.starts_with(".tdata")
        || section.starts_with(".tbss");
    return data && !section.starts_with(".data.rel.ro");
}

} // namespace

std::vector<std::string> StaticVariables(const std::string& library, const std::string& ns)
{
    // One symbol a line: name|value|class|type|size|line|section.
    std::istringstream lines(Run("nm --demangle --defined-only --format=sysv '" + library + "' 2>/dev/null"));
    std::vector<std::string> names;
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, '|');)
            fields.push_back(Trimmed(field));
        // The count is tested first, so that fields 3 and 6 exist when they are read.
        if (fields.size() < 7 || fields[3] != "OBJECT" || !Writable(fields[6]) || !fields[0].starts_with(ns + "::"))
            continue;
        names.push_back(SourceName(fields[0], ns));
    }
    std::ranges::sort(names);
    // unique drops equal neighbours only, hence the sort; two overloads with a static "table" both
    // become "Fill()::table".
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool IsRegistrationFlag(const std::string& name)
{
    return name.starts_with('k') && name.ends_with("Registered") && name.find(':') == std::string::npos;
}

} // namespace engine::test
