#include "store/settings_store.h"

#include <QHash>

#include "store/stored_value.h"

namespace {

QString& FileInUse() {
    static QString path;
    return path;
}

// Writes to a file whose writes are blocked: by file, then by key; no value means removed.
using HeldWrites = QHash<QString, std::optional<QString>>;
QHash<QString, HeldWrites>& HeldWritesByFile() {
    static QHash<QString, HeldWrites> held;
    return held;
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

}  // namespace

SettingsStore::SettingsStore() {
    const QString& path = FileInUse();
    if (path.isEmpty()) {
        settings =
            std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                        QStringLiteral("Sylvanor"), QStringLiteral("Sylvanor"));
    } else {
        settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    const bool iniText = settings->format() == QSettings::IniFormat || NativeFormatIsIni();
    trouble = GuardSettingsFile(*settings, iniText);
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::UseFile(const QString& path) { FileInUse() = path; }

QVariant SettingsStore::stored(const QString& key) const {
    if (trouble && trouble->writesBlocked) {
        const HeldWrites& held = HeldWritesByFile()[trouble->file];
        if (const auto it = held.constFind(key); it != held.constEnd()) {
            return it->has_value() ? QVariant(**it) : QVariant();
        }
    }
    return settings->value(key);
}

void SettingsStore::store(const QString& key, const QVariant& value) {
    if (trouble && trouble->writesBlocked) {
        HeldWritesByFile()[trouble->file].insert(
            key, value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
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
    if (trouble && trouble->writesBlocked) return;
    settings->sync();
}

QString SettingsStore::fileName() const { return settings->fileName(); }

QSettings::Status SettingsStore::status() const { return settings->status(); }
