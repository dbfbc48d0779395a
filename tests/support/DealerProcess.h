#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// What a run of the game's executable printed and how it ended.
struct DealerOutcome {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs the executable with these arguments (and environment assignments before it).
inline DealerOutcome RunDealer(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " '" + DEALER_EXE + "' " + arguments + " 2>&1";
    DealerOutcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.output.append(buffer, n);
    const int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}
