#include "untDashboardReport.h"

#include "ScreenRegistry.h"

TfrmDashboardReport::TfrmDashboardReport(QWidget* parent) : QWidget(parent)
{
}

