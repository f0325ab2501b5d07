#pragma once

#include "update/FileRevealer.h"

#include <QDBusConnection>

// Shows a file in the desktop's file manager through the session bus's
// org.freedesktop.FileManager1.ShowItems; when no file manager answers (or
// there is no session bus), the file's folder is opened by the desktop's
// handler for folders (xdg-open), started directly, never through a shell.
class DBusFileRevealer : public FileRevealer {
public:
    explicit DBusFileRevealer(QDBusConnection session) : session_(std::move(session)) {}
    void Reveal(const std::string& file) override;

private:
    QDBusConnection session_;
};
