// SPDX-License-Identifier: GPL-3.0-or-later
// The values a checked settings text holds, read by the same INI reader that reads the file,
// without that reader ever opening the file itself: for a store that must not touch its file
// (opened read-only, or one whose writes are blocked).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

/// Every key of `text` with its value in the store's text form (see TextFromStored). `text`
/// should have passed CheckSettingsText, so that the reader takes it as it is written. The
/// text is read from a private temporary copy; nullopt with `error` set (the system's reason)
/// when no such copy could be made.
std::optional<QHash<QString, QString>> ValuesOfCheckedText(const QByteArray& text,
                                                           QString* error = nullptr);
