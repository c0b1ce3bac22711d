/*
 * Shows the setting history of one meter as a read-only list inside a dialog with a single exit
 * button. The list window asks "get_device_setting_history" for the serial held in fSerialNumber.
 * Each column's display lambda turns the raw server value into its text through the Settings
 * helpers. The request body is built by a lambda that captures the dialog, so the caller sets
 * fSerialNumber after construction and before the timed first load runs.
 */
#include "untDeviceSettingHistory.h"

#include "DialogParts.h"
#include "ListWindow.h"
#include "NemoraStyle.h"
#include "SettingsLogic.h"
#include "SettingsTexts.h"
#include "untDm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = SettingHistoryText;

TfrmDeviceSettingHistory::TfrmDeviceSettingHistory(QWidget* parent) : QDialog(parent)
{
    SetUpDialog(this, QStringLiteral("TfrmDeviceSettingHistory"), T::Caption);

    ListScreenConfig config;
    config.mode = ListMode::TimerOnly;
    // Each field's column() gives its place on screen, which is not its order in this list: the
    // send interval is declared fifth but shows third, and the percentage is declared third but
    // shows fifth.
    config.fields = ListFields{{
        ListField::Text("CreateShamsiDate", 10).title(T::DateTitle).column(0).key("CreateShamsiDate"),
        ListField::Text("CreateTime", 10).title(T::TimeTitle).column(1).key("CreateTime"),
        ListField::SmallInt("OpennessPercent").title(T::PercentTitle).column(4).key("OpennessPercent", ReadAs::Integer),
        ListField::SmallInt("OpenPortTime").title(T::WaitTitle).column(5).key("OpenPortTime", ReadAs::Integer),
        ListField::Integer("SendDataTime").title(T::SendDataTimeTitle).column(2).key("SendDataTime").display([](const RowView& row) {
            return Settings::SendDataTimeText(row.integer(QStringLiteral("SendDataTime")));
        }),
        ListField::Text("SolenoidValve", 2).title(T::ValveTitle).column(3).key("SolenoidValve").display([](const RowView& row) {
            return Settings::ValveSettingText(row.text(QStringLiteral("SolenoidValve")));
        }),
        ListField::Boolean("Sended").title(T::SendedTitle).column(6).key("Sended").display([](const RowView& row) {
            return Settings::HistorySendText(row.boolean(QStringLiteral("Sended")));
        }),
    }};
    // The serial is read when the timer fires, after the caller has filled it in.
    config.request = {Method::get_device_setting_history, false,
                      [this] { return JsonBody().add("serial_number", fSerialNumber); }};
    // The first load waits 100 ms after the window starts it. That leaves time for the code that
    // built the dialog to fill in fSerialNumber before the body lambda reads it.
    config.firstLoadDelayMs = 100;
    config.showRowCount = false;

    ListWindowParts parts;
    parts.refreshButton = false;   // loaded once, by its timer
    m_window = new ListWindow(std::move(config), parts, this);
    QHeaderView* header = m_window->grd()->horizontalHeader();
    // Every column shares the width equally except column 4. That column is sized to its content,
    // so its title is never squeezed below its own length.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(4, QHeaderView::ResizeToContents);   // the longest title

    // Closing is what an operator expects of "خروج"; the dialog changes nothing.
    QPushButton* exit = NemoraStyle::Button(this, QStringLiteral("btnExit"), T::Exit, NemoraStyle::ButtonKind::Primary);
    exit->setMinimumWidth(110);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(exit);
    bottom->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(m_window, 1);
    layout->addLayout(bottom);
    resize(900, 460);

    // Exit only rejects, so exec() always returns the rejected result; nothing here ever accepts.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

ListScreen* TfrmDeviceSettingHistory::list() const
{
    // Gives callers the list screen inside the window, for example to reach its rows.
    return m_window->list();
}
