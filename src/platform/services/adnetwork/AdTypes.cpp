/*
 * Turns a revenue precision into its name and back. The parser compares its input with the names
 * the first function returns, so the spellings are kept in one place.
 */
#include "platform/services/adnetwork/AdTypes.h"

namespace eng::adnet {

const char* PrecisionName(PrecisionType precision) {
    switch (precision) {
        case PrecisionType::Estimated:
            return "Estimated";
        case PrecisionType::PublisherProvided:
            return "PublisherProvided";
        case PrecisionType::Precise:
            return "Precise";
        case PrecisionType::Unknown:
            break;
    }
    // A value outside the enumerators ends up here too, so the result is never null.
    return "Unknown";
}

std::optional<PrecisionType> ParsePrecision(const std::string& name) {
    for (PrecisionType p : {PrecisionType::Unknown, PrecisionType::Estimated,
                            PrecisionType::PublisherProvided, PrecisionType::Precise}) {
        if (name == PrecisionName(p))
            return p;
    }
    return std::nullopt;
}

}  // namespace eng::adnet
