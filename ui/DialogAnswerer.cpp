/*
 * Keeps the single installed answerer pointer; Install only replaces it and never owns or deletes
 * it.
 */
#include "ui/DialogAnswerer.h"

namespace ui {

namespace {
DialogAnswerer* installed = nullptr;
} // namespace

DialogAnswerer* DialogAnswerer::Current() { return installed; }

void DialogAnswerer::Install(DialogAnswerer* answerer) { installed = answerer; }

} // namespace ui
