/*
 * Keeps commands by name and judges a split script line against the parameter texts of its
 * command. The allowed argument counts are derived from those texts, so the usage shown in a
 * message and the count enforced by Check cannot drift apart.
 */
#include "app/scenario/ScenarioCommandTable.h"

size_t ScenarioCommandTable::Command::MinArgs() const {
    size_t n = 0;
    // Counting stops at the first bracketed name, so required parameters must come before optional
    // ones: {"A", "[B]"} gives 1.
    for (const std::string& p : params) {
        if (!p.empty() && p.front() == '[')
            break;
        ++n;
    }
    return n;
}

size_t ScenarioCommandTable::Command::MaxArgs() const {
    const bool open = !params.empty() && params.back().size() >= 4 &&
                      params.back().compare(params.back().size() - 4, 4, "...]") == 0;
    return open ? SIZE_MAX : params.size();
}

std::string ScenarioCommandTable::Command::Usage() const {
    std::string usage = name;
    for (const std::string& p : params)
        usage += " " + p;
    return usage;
}

void ScenarioCommandTable::Add(std::string name, std::vector<std::string> params, Handler run) {
    // The name is copied here because the next line moves it into the map key.
    Command command{name, std::move(params), std::move(run)};
    commands_[std::move(name)] = std::move(command);
}

const ScenarioCommandTable::Command* ScenarioCommandTable::Find(const std::string& name) const {
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

std::string ScenarioCommandTable::Check(const Args& words) const {
    if (words.empty())
        return "no command";
    const Command* command = Find(words.front());
    if (!command)
        return "unknown command \"" + words.front() + "\"";
    // The first word is the command itself and does not count as an argument.
    const size_t given = words.size() - 1;
    if (given < command->MinArgs() || given > command->MaxArgs()) {
        return "wrong arguments: " + std::to_string(given) + " given, usage: " + command->Usage();
    }
    return "";
}
