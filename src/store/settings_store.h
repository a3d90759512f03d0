// SPDX-License-Identifier: GPL-3.0-or-later
// The persistent per-user key-value store of typed values: an INI file under the XDG config
// folder on Linux (organisation and application "Sylvanor"), the user-defaults domain on macOS.
// Obtain one afresh for each batch of reads or writes; hold no reference in between.
#pragma once

#include <QHash>
#include <QSettings>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "store/settings_file_guard.h"
#include "store/write_failure.h"

struct ReadOnlySettings;

class SettingsStore {
public:
    /// The user's store, or the file set with UseFile. Opening checks the file strictly once
    /// per run: one that the INI reader would misread is copied beside itself and replaced by
    /// what still reads cleanly before anything may write to it (see fileTrouble).
    SettingsStore();
    SettingsStore(SettingsStore&&) noexcept;
    SettingsStore& operator=(SettingsStore&&) noexcept;
    ~SettingsStore();

    /// Points every store obtained afterwards at `path` (an INI file); an empty path returns to
    /// the user's own store. For tests and for sylvanor-render --settings.
    static void UseFile(const QString& path);

    /// The file that a store obtained now would open: the one set with UseFile, or else the
    /// user's own.
    static QString FileInUse();

    /// Typed reads. A missing key, or a value of another kind, reads as the zero value of the
    /// kind asked for; nothing throws.
    int32_t integerForKey(const QString& key) const;  ///< the low 32 bits of the stored integer
    float floatForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    std::optional<QString> stringForKey(const QString& key) const;  ///< nullopt: no text

    /// Typed writes, replacing any earlier value. Every value is kept as plain text (integers in
    /// decimal, floats in their shortest exact form, booleans as true/false) so the file stays
    /// readable and a float written reads back as the same float.
    void setInteger(int64_t value, const QString& key);
    void setFloat(float value, const QString& key);
    void setBool(bool value, const QString& key);
    void setObject(const QString& text, const QString& key);
    void removeObjectForKey(const QString& key);
    /// Writes what this store changed to the file, merged key by key into what the file holds
    /// by then, so a change another window or process made meanwhile to another key stays. The
    /// file is replaced all at once: a failure leaves it as it was (see writeFailure).
    void synchronize();

    /// Why the last synchronize could not write the file (the system's error number, or a file
    /// in the way of its folder); nullopt when it was written or had nothing to write.
    const std::optional<WriteFailure>& writeFailure() const { return failure; }

    /// The file behind the store.
    QString fileName() const { return file; }

    /// What was found wrong with the file when a store was first opened on it in this run, and
    /// what was done to keep it (a copy beside it, or no writes at all); nullopt for a sound or
    /// missing file. While writes are blocked, writes are kept in memory for the rest of the run
    /// only, so what this run saved still reads back, and the file is left as it is.
    const std::optional<SettingsFileTrouble>& fileTrouble() const { return trouble; }

    /// QSettings' own status after the last operation, for callers that want to look.
    QSettings::Status status() const;

private:
    friend ReadOnlySettings OpenSettingsReadOnly(const QString& path, bool missingIsEmpty);

    /// The values of a store whose file is not to be touched, by key.
    using Memory = QHash<QString, QString>;
    explicit SettingsStore(const QString& path, std::shared_ptr<Memory> values);

    QVariant stored(const QString& key) const;
    void store(const QString& key, const QVariant& value);

    QString file;
    std::unique_ptr<QSettings> settings;  ///< null while the values live in memory
    std::shared_ptr<Memory> memory;       ///< the values when the file is not to be touched
    std::optional<SettingsFileTrouble> trouble;
    std::optional<WriteFailure> failure;
};

/// A settings file opened for reading only, as the command-line renderer needs it.
struct ReadOnlySettings {
    std::optional<SettingsStore> store;  ///< the settings; nullopt when the file was refused
    /// Why the file was refused, in English, naming it: "settings file "x.conf": line 3: a
    /// quotation mark is not closed".
    QString error;
};

/// Opens the settings file `path` for reading only. Nothing is ever written to it or beside
/// it: no copy of a damaged file, no rewrite, no lock file; writes to the store stay in it.
/// A file that is not a settings file of this program (one that fails the strict check, binary
/// data, anything larger than a settings file can be) is refused with an error naming the
/// file and what is wrong, and so is a missing file unless `missingIsEmpty`, which reads it
/// as a store without keys. A file too large is refused by its size without being read.
ReadOnlySettings OpenSettingsReadOnly(const QString& path, bool missingIsEmpty = false);
