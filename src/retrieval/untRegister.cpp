/*
 * An empty widget: its constructor only hands the parent to QWidget.
 */
#include "untRegister.h"

#include "ScreenRegistry.h"

TfrmRegister::TfrmRegister(QWidget* parent) : QWidget(parent)
{
}

