// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a finished file in one piece: every file the programs write goes through here, so a
// full disk or a vanished folder never leaves half a file or damages the one that was there.
#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <optional>

#include "export/file_failure.h"

/// Replaces the file at path with bytes. They are written beside it under a temporary name and
/// renamed over it only when every byte was taken and flushed, so on any failure the earlier
/// file (if any) is left as it was and no temporary file remains. The file is a new one then:
/// hard links to the earlier one keep the earlier bytes. A device or a pipe (anything there
/// that is not a regular file, and /dev/stdout, /dev/fd/N and their kin) is written straight
/// into instead. Returns nullopt on success,
/// otherwise a CannotWrite failure with the system's error number.
std::optional<FileFailure> ReplaceFile(const QString& path, QByteArrayView bytes);

/// The same, with the failure in English: "Cannot save "PATH": REASON" with the system's reason
/// ("No space left on device", "Permission denied", ...); the empty text on success.
QString WriteFileAtomically(const QString& path, QByteArrayView bytes);

/// Writes every byte to a device that is already open (standard output), going on after short
/// writes. Returns the empty text on success, otherwise "Cannot write NAME: REASON".
QString WriteAllTo(QIODevice& device, QByteArrayView bytes, const QString& name);
