#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace karven {

// A link of the about window as the desktop may open it: only a web address (http or https with a host);
// anything else, a program's path among them, gives nullopt and the Turkish message in *error.
std::optional<QUrl> aboutLink(const QString& stored, QString* error = nullptr);

} // namespace karven
