/*
 * Keeps one process-wide table from class name to factory. Registering a name again replaces its
 * factory, and each created screen is named after its class. The scoped guard copies the whole
 * table, and its destructor restores that copy.
 */
#include "ScreenRegistry.h"

#include <QHash>
#include <QWidget>

namespace {
QHash<QString, ScreenFactory>& registry()
{
    // A function-local static, built on first use, so the table exists before the first
    // registration whatever the start-up order.
    static QHash<QString, ScreenFactory> factories;
    return factories;
}
}  // namespace

void RegisterScreenClass(const QString& className, ScreenFactory factory)
{
    registry().insert(className, std::move(factory));
}

bool IsScreenRegistered(const QString& className)
{
    return registry().contains(className);
}

QStringList RegisteredScreenClasses()
{
    QStringList names = registry().keys();
    // Sorted, since QHash keys come in no fixed order.
    names.sort();
    return names;
}

QWidget* CreateScreen(const QString& className, QWidget* parent)
{
    const auto it = registry().constFind(className);
    if (it == registry().constEnd())
        throw ScreenNotRegistered("screen class not registered: " + className.toStdString());
    QWidget* screen = (*it)(parent);
    screen->setObjectName(className);
    return screen;
}

ScopedScreenRegistry::ScopedScreenRegistry()
{
    for (auto it = registry().constBegin(); it != registry().constEnd(); ++it)
        m_saved.append({it.key(), it.value()});
}

ScopedScreenRegistry::~ScopedScreenRegistry()
{
    // Cleared first, so screens registered inside the scope do not survive it.
    registry().clear();
    for (const auto& entry : m_saved)
        registry().insert(entry.first, entry.second);
}
