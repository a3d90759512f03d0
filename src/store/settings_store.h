// The persistent per-user key-value store of typed values: an INI file under the XDG config
// folder on Linux (organisation and application "Sylvanor"), the user-defaults domain on macOS.
// Obtain one afresh for each batch of reads or writes; hold no reference in between.
#pragma once

#include <QSettings>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "store/settings_file_guard.h"

class SettingsStore {
public:
    /// The user's store, or the file set with UseFile. Opening checks the file once per run:
    /// one that cannot be parsed or opened is copied beside itself before anything may write to
    /// it (see fileTrouble), because the INI writer would rewrite it from the part it parsed.
    SettingsStore();
    ~SettingsStore();

    /// Points every store obtained afterwards at `path` (an INI file); an empty path returns to
    /// the user's own store. For tests and for sylvanor-render --settings.
    static void UseFile(const QString& path);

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
    void synchronize();

    /// The file behind the store.
    QString fileName() const;

    /// What was found wrong with the file when a store was first opened on it in this run, and
    /// what was done to keep it (a copy beside it, or no writes at all); nullopt for a sound or
    /// missing file. While writes are blocked, writes are kept in memory for the rest of the run
    /// only, so what this run saved still reads back, and the file is left as it is.
    const std::optional<SettingsFileTrouble>& fileTrouble() const { return trouble; }

    /// QSettings' own status after the last operation, for callers that want to look.
    QSettings::Status status() const;

private:
    QVariant stored(const QString& key) const;
    void store(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> settings;
    std::optional<SettingsFileTrouble> trouble;
};
