#pragma once

#include <map>
#include <optional>
#include <string>

// Car names as the catalogue's templates give them, so scripts can name a car before the
// gameplay scene (and its live cars) exists. Car N is normally the template "Cars/Car 0K"
// (K = N + 1) whose Car component has carIndex N; other car templates are searched when
// that one does not say so.
class CarCatalogue {
public:
    std::optional<std::string> NameOf(int carIndex);

private:
    void ReadTemplate(const std::string& file);
    void ReadAllTemplates();

    std::map<int, std::string> names_;
    std::map<std::string, bool> read_;  // template files already read
    bool readAll_ = false;
};
