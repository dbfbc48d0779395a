#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The commands a scenario script may use: name, parameters and what the command does.
// Adding a command is one Add call.
class ScenarioCommandTable {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<void(const Args&)>;

    struct Command {
        std::string name;
        // Shown in messages ("set-pref KEY TYPE VALUE"); a name in brackets is optional, and
        // a last one ending in "...]" takes any number of words.
        std::vector<std::string> params;
        Handler run;

        size_t MinArgs() const;
        size_t MaxArgs() const;
        std::string Usage() const;
    };

    void Add(std::string name, std::vector<std::string> params, Handler run);
    const Command* Find(const std::string& name) const;
    // Why `words` (command and arguments) cannot run, or empty when they can.
    std::string Check(const Args& words) const;

private:
    std::map<std::string, Command> commands_;
};
