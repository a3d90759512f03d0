// SPDX-License-Identifier: GPL-3.0-or-later
// Finding out why a file could not be written when the writer only says that it could not.
#pragma once

#include <QString>

/// The system's reason ("No space left on device", "Permission denied", "File too large")
/// why `file` cannot be written now, found by writing a scratch file as large as `file` (at
/// least 64 KiB) in its folder and removing it again; the file itself is not touched. When
/// the scratch file goes through, the failure has passed: "the reason is not known".
QString WriteFailureReason(const QString& file);
