// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a finished file in one piece: every file the programs write goes through here, so a
// full disk or a vanished folder never leaves half a file or damages the one that was there.
#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <optional>

#include "export/file_failure.h"

/// Replaces the file at path with bytes. They are written beside it into a new file, unnamed
/// while it is written where the file system allows it (else under a temporary name), renamed
/// over it only when every byte was taken and flushed, so on any failure, or a kill on the way,
/// the earlier file (if any) is left as it was and nothing new remains. The file is a new one
/// then: hard links to the earlier one keep the earlier bytes; it takes the earlier one's
/// permissions; a link is written through and stays a link; a file the user may not write is
/// refused. Whatever is at path and is not a regular file or a folder (a device, a pipe, a
/// socket) is written straight into instead, wherever it lies. Every name takes this one way,
/// UTF-8 or not (native_name.h). Returns nullopt on success, otherwise a CannotWrite failure
/// with the system's error number.
std::optional<FileFailure> ReplaceFile(const QString& path, QByteArrayView bytes);

/// The same, with the failure in English: "Cannot save "PATH": REASON" with the system's reason
/// ("No space left on device", "Permission denied", ...); the empty text on success.
QString WriteFileAtomically(const QString& path, QByteArrayView bytes);

/// Writes every byte to a device that is already open (standard output), going on after short
/// writes. Returns the empty text on success, otherwise "Cannot write NAME: REASON".
QString WriteAllTo(QIODevice& device, QByteArrayView bytes, const QString& name);
