// SPDX-License-Identifier: GPL-3.0-or-later
// Finding out why a file could not be written when the writer only says that it could not.
#pragma once

#include <QString>

/// Why a file could not be written, as a kind and its details, for the window to word in its
/// own language; WriteFailureInEnglish is the English wording.
struct WriteFailure {
    enum Kind {
        SystemRefused,  ///< the system refused: systemError ("No space left on device")
        FolderIsFile,   ///< path: a file stands where a folder of the file's path should be
        FolderNotMade,  ///< path: the file's folder is missing and could not be made
        NotKnown,       ///< a write tried again went through: the failure has passed
    };
    Kind kind = NotKnown;
    QString path;
    int systemError = 0;
};

/// Why `file` cannot be written now, found by writing a scratch file as large as `file` (at
/// least 64 KiB) in its folder and removing it again; the file itself is not touched. When the
/// scratch file goes through, the failure has passed: NotKnown.
WriteFailure WhyNotWritten(const QString& file);

/// "No space left on device" (the system's words), ""/a" is a file, not a folder", "the folder
/// "/a/b" could not be made", "the reason is not known".
QString WriteFailureInEnglish(const WriteFailure& failure);

/// WriteFailureInEnglish(WhyNotWritten(file)).
QString WriteFailureReason(const QString& file);
