#pragma once

#include <string>

namespace ui {
class WindowImplBase;
}

// The skin's caption buttons "minbtn", "maxbtn" and "restorebtn" act on their
// window as the system menu would. Answers whether `name` was one of them.
bool HandleCaptionButton(ui::WindowImplBase& window, const std::string& name);
