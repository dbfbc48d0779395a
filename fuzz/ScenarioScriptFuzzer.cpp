// Feeds arbitrary text to the scenario script parser and each argument to the {car:N}
// substitution. A script may be refused line by line (ScriptLine::error) and a substitution
// may stop the run (ScenarioAbort); nothing else may go wrong.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/scenario/ScenarioAbort.h"
#include "app/scenario/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ScenarioScript script = ScenarioScript::FromText(text);
    const auto carName = [](int index) -> std::optional<std::string> {
        if (index < 0 || index >= 40)
            return std::nullopt;
        return "Car " + std::to_string(index);
    };
    for (const ScriptLine& line : script.lines()) {
        for (const std::string& word : line.words) {
            try {
                (void)ScenarioScript::SubstituteCars(word, carName);
            } catch (const ScenarioAbort&) {
            }
        }
    }
    return 0;
}
