#pragma once

namespace eng {
class GameObject;
}

// Copies of small interface trees kept as templates in a scene (a dialog hidden on the
// controller's canvas): the objects with their names, places and shown flags, and their
// rectangles, panels, labels, images and buttons (with their callbacks). Other components
// are left out of the copy and logged.
namespace WidgetTreeCopy {

// A shown copy of `source` under `parent` (the source's parent when null), carrying the
// same name.
eng::GameObject* Copy(const eng::GameObject& source, eng::GameObject* parent = nullptr);

}  // namespace WidgetTreeCopy
