#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {

class Image;
class Label;
template <class T>
class TypeBuilder;

// The progress of a loading panel over a wait of known length: from the moment the panel is
// shown, its bar fills and its label counts up ("Loading the town... 40 %") over `seconds`
// of game time, so the player sees the wait move until the next scene comes.
class LoadingProgress : public Component {
public:
    Ref<Image> bar;
    Ref<Label> label;
    std::string text;
    double seconds = 7.0;

    void OnEnable() override;
    void Update() override;
    // 0 when shown, 1 once the wait is over.
    float Fraction() const;

    static void Reflect(TypeBuilder<LoadingProgress>& t);

private:
    void Show();

    double shownAt_ = 0.0;
};

}  // namespace eng
