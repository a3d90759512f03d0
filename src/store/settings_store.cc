// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "store/checked_text_values.h"
#include "store/stored_value.h"
#include "store/write_failure.h"

namespace {

QString& FileSetForUse() {
    static QString path;
    return path;
}

// The values of each file whose writes are blocked, shared by every store on it in this run,
// so what the run saved still reads back.
QHash<QString, std::shared_ptr<QHash<QString, QString>>>& BlockedFiles() {
    static QHash<QString, std::shared_ptr<QHash<QString, QString>>> files;
    return files;
}

// On Linux and the other XDG systems the native format is the INI file; elsewhere it is the
// platform's own store, which is not text.
bool NativeFormatIsIni() {
#if defined(Q_OS_DARWIN) || defined(Q_OS_WIN)
    return false;
#else
    return true;
#endif
}

std::unique_ptr<QSettings> UserSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Sylvanor"), QStringLiteral("Sylvanor"));
}

// Where the user's store lives, found without opening it: QSettings reads a file as soon as
// it is made, and the file must be checked before anything reads it.
QString UserFileName() {
    if (!NativeFormatIsIni()) return UserSettings()->fileName();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/Sylvanor/Sylvanor.conf");
}

}  // namespace

SettingsStore::SettingsStore() {
    const QString& path = FileSetForUse();
    // The INI reader must not see the file before it has been checked.
    const bool iniText = !path.isEmpty() || NativeFormatIsIni();
    file = path.isEmpty() ? UserFileName() : path;
    if (iniText) trouble = GuardSettingsFile(file);
    if (trouble && trouble->writesBlocked) {
        std::shared_ptr<Memory>& values = BlockedFiles()[trouble->file];
        if (!values) values = std::make_shared<Memory>(trouble->cleanValues);
        memory = values;
        return;
    }
    settings =
        path.isEmpty() ? UserSettings() : std::make_unique<QSettings>(path, QSettings::IniFormat);
}

SettingsStore::SettingsStore(const QString& path, std::shared_ptr<Memory> values)
    : file(path), memory(std::move(values)) {}

SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;
SettingsStore::~SettingsStore() = default;

void SettingsStore::UseFile(const QString& path) { FileSetForUse() = path; }

QString SettingsStore::FileInUse() {
    return FileSetForUse().isEmpty() ? UserFileName() : FileSetForUse();
}

QVariant SettingsStore::stored(const QString& key) const {
    if (memory) {
        const auto it = memory->constFind(key);
        return it != memory->constEnd() ? QVariant(*it) : QVariant();
    }
    return settings->value(key);
}

void SettingsStore::store(const QString& key, const QVariant& value) {
    if (memory) {
        if (value.isValid()) {
            memory->insert(key, value.toString());
        } else {
            memory->remove(key);
        }
        return;
    }
    if (value.isValid()) {
        settings->setValue(key, value);
    } else {
        settings->remove(key);
    }
}

int32_t SettingsStore::integerForKey(const QString& key) const {
    const int64_t value = IntegerFromStored(stored(key)).value_or(0);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

float SettingsStore::floatForKey(const QString& key) const {
    return FloatFromStored(stored(key)).value_or(0.0f);
}

bool SettingsStore::boolForKey(const QString& key) const {
    return BoolFromStored(stored(key)).value_or(false);
}

std::optional<QString> SettingsStore::stringForKey(const QString& key) const {
    return TextFromStored(stored(key));
}

void SettingsStore::setInteger(int64_t value, const QString& key) {
    store(key, IntegerText(value));
}

void SettingsStore::setFloat(float value, const QString& key) { store(key, FloatText(value)); }

void SettingsStore::setBool(bool value, const QString& key) { store(key, BoolText(value)); }

void SettingsStore::setObject(const QString& text, const QString& key) { store(key, text); }

void SettingsStore::removeObjectForKey(const QString& key) { store(key, QVariant()); }

void SettingsStore::synchronize() {
    failure.reset();
    if (!settings) return;
    settings->sync();
    // QSettings only says that it failed; the system's reason is asked of the folder.
    if (settings->status() == QSettings::AccessError) failure = WhyNotWritten(file);
}

QSettings::Status SettingsStore::status() const {
    return settings ? settings->status() : QSettings::NoError;
}

ReadOnlySettings OpenSettingsReadOnly(const QString& path, bool missingIsEmpty) {
    ReadOnlySettings result;
    auto refuse = [&](const QString& what) {
        result.error = QStringLiteral("settings file \"%1\": %2").arg(path, what);
        return std::move(result);
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        if (!missingIsEmpty) return refuse(QStringLiteral("no such file"));
        result.store.emplace(SettingsStore(path, std::make_shared<SettingsStore::Memory>()));
        return result;
    }
    const SettingsFileReading reading = ReadSettingsFileStrictly(path);
    if (reading.problemCount > 0) {
        return refuse(ProblemsInEnglish(reading.problems, reading.problemCount));
    }
    QString why;
    std::optional<QHash<QString, QString>> values = ValuesOfCheckedText(reading.text, &why);
    if (!values) return refuse(QStringLiteral("it could not be read (%1)").arg(why));
    result.store.emplace(
        SettingsStore(path, std::make_shared<SettingsStore::Memory>(std::move(*values))));
    return result;
}
