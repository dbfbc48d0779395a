#pragma once

#include <string>

// expect-flag: a field of the advertisement controller or of AdConstants, by its name, read
// as the script writes values: true/false, a number, a kind's name, or for the load queue
// `methodstobeloaded` its kinds joined by commas ("-" when empty). `instance` tells whether a
// controller is alive.
class AdFlags {
public:
    // Fails (exit 1) when the value differs or the controller it belongs to is not alive;
    // an unknown name cannot run (exit 2).
    static void Expect(const std::string& name, const std::string& value);
};
