/*
 * Shows Qt's open and save dialogs for the toolkit's file filters, or takes the answer from a
 * scripted answerer when one is current. Both pickers go through Run, which parents the dialog to
 * the owner's Qt widget, turns each filter into a Qt name filter with NameFilter, and returns the
 * empty result on cancel.
 */
#include "ui/qt/QtFileDialogs.h"

#include "ui/DialogAnswerer.h"
#include "ui/WindowImplBase.h"
#include "ui/WindowRegistry.h"
#include "ui/qt/QtWindowHost.h"
#include "ui/qt/QtWindowWidget.h"

#include <QFileDialog>
#include <QStringList>

namespace ui {

namespace {

QWidget* OwnerWidget(WindowHandle owner)
{
    WindowImplBase* window = WindowRegistry::Instance().Find(owner);
    auto* host = window ? dynamic_cast<QtWindowHost*>(window->GetHost()) : nullptr;
    // Null when the handle is not registered or its host is not a Qt one; the dialog then has no
    // parent.
    return host ? &host->Widget() : nullptr;
}

FileDialogResult Run(WindowHandle owner, const std::vector<FileFilter>& filters, bool save)
{
    // A scripted run answers for the user; the dialog never shows.
    if (DialogAnswerer* answerer = DialogAnswerer::Current())
        return answerer->AnswerFileDialog(save);
    QFileDialog dialog(OwnerWidget(owner));
    QStringList names;
    for (const FileFilter& filter : filters)
        names << QString::fromStdString(QtFileDialogs::NameFilter(filter));
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        // The first filter is the one shown at the start.
        dialog.selectNameFilter(names.front());
    }
    if (save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!filters.empty()) {
            // "*.json;" gives the suffix added to a typed name without one.
            QString first = QString::fromStdString(filters.front().patterns).section(';', 0, 0).trimmed();
            // Example: "*.json;*.bak" gives "*.json" and the suffix "json"; "*.*" has two stars
            // and sets no suffix.
            if (first.startsWith("*.") && first.count('*') == 1)
                dialog.setDefaultSuffix(first.mid(2));
        }
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // A cancel and an accept with no file both give the empty result.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {true, dialog.selectedFiles().front().toStdString()};
}

} // namespace

std::string QtFileDialogs::NameFilter(const FileFilter& filter)
{
    std::string description = filter.description;
    // The program's descriptions carry their pattern already: "Profile Files(*.json)".
    if (size_t open = description.rfind('('); open != std::string::npos && description.back() == ')')
        description = description.substr(0, open);
    while (!description.empty() && description.back() == ' ')
        description.pop_back();
    // Patterns are split on ';' and joined by spaces, with empty pieces dropped: "*.json;;*.png"
    // gives "*.json *.png".
    std::string patterns;
    size_t start = 0;
    while (start < filter.patterns.size()) {
        size_t end = filter.patterns.find(';', start);
        std::string pattern = filter.patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!pattern.empty())
            patterns += (patterns.empty() ? "" : " ") + pattern;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Built piece by piece: GCC 12 at -O2 sees a false overlap in "(" + ... + ")".
    std::string list("(");
    // No pattern at all gives "(*)", so the filter matches every file.
    list.append(patterns.empty() ? std::string_view("*") : std::string_view(patterns));
    list += ')';
    // "(*.png)" alone names its patterns only.
    if (description.empty())
        return list;
    // Example: description "Profile Files(*.json)" and patterns "*.json;*.png" become "Profile
    // Files (*.json *.png)".
    description += ' ';
    description += list;
    return description;
}

FileDialogResult QtFileDialogs::PickOpen(WindowHandle owner, const std::vector<FileFilter>& filters)
{
    return Run(owner, filters, false);
}

FileDialogResult QtFileDialogs::PickSave(WindowHandle owner, const std::vector<FileFilter>& filters)
{
    return Run(owner, filters, true);
}

} // namespace ui
