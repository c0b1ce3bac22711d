#pragma once
// Screens that the main window opens by class name. Each subsystem library has one function
// that registers its screens (RegisterMetersScreens, ...); start-up calls each of them, so
// every screen the program has is listed in main.cpp.

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <stdexcept>

class QWidget;

using ScreenFactory = std::function<QWidget*(QWidget* parent)>;

class ScreenNotRegistered : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void RegisterScreenClass(const QString& className, ScreenFactory factory);
bool IsScreenRegistered(const QString& className);
QStringList RegisteredScreenClasses();
// Creates one instance; raises ScreenNotRegistered for an unknown name.
QWidget* CreateScreen(const QString& className, QWidget* parent);

// Registers `Class` under its own name.
template <typename Class>
void RegisterScreen(const char* className)
{
    RegisterScreenClass(QString::fromLatin1(className), [](QWidget* parent) -> QWidget* { return new Class(parent); });
}

// Keeps the registry as it is and puts it back when the scope ends (tests that register
// stand-ins).
class ScopedScreenRegistry {
public:
    ScopedScreenRegistry();
    ~ScopedScreenRegistry();
    ScopedScreenRegistry(const ScopedScreenRegistry&) = delete;
    ScopedScreenRegistry& operator=(const ScopedScreenRegistry&) = delete;

private:
    QList<QPair<QString, ScreenFactory>> m_saved;
};
