/*
 * Builds a status screen that talks to a ScriptedHttpServer, with the clock fixed at 1402/05/17
 * 10:42:07. SetUp creates the data module Dm, points it at the server, installs the clock, then
 * builds and shows a TfrmContorStatus with its timer stopped. PeriodRowsJson, ReportRowObject and
 * JsonText build reply bodies in the server's field names. scriptRefresh queues the four replies
 * of one refresh, refreshSerial starts that refresh for a serial, and the finders look widgets up
 * by object name. TearDown destroys the screen, clears the seams and restores the default server
 * address.
 */
#pragma once
// A status screen against the scripted server on a fixed calendar day, with helpers that script
// one refresh (latest report, then the daily, weekly and monthly lists) and read the screen as a
// person would.

#include "DateProc.h"
#include "untDm.h"
#include "untContorStatus.h"
#include "untDeviceSelected.h"
#include "QtPrinters.h"
#include "ScriptedHttpServer.h"
#include "UiTestSupport.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// One consumption period as the server sends it.
struct PeriodRow {
    const char* from;
    const char* to;
    int min;
    int max;
    // When a test leaves it out, count is sent as a DataReceiveCount of 1.
    int count = 1;
};

// Builds one compact JSON array with an object per row, keyed as the server names the fields.
inline QByteArray PeriodRowsJson(std::initializer_list<PeriodRow> rows)
{
    QJsonArray array;
    for (const PeriodRow& r : rows)
        array.append(QJsonObject{{"FromShamsiDate", r.from}, {"ToShamsiDate", r.to}, {"MinWentVolume", r.min},
                                 {"MaxWentVolume", r.max}, {"DataReceiveCount", r.count}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// A latest-report row; `went` tells the rows of one reply apart.
inline QJsonObject ReportRowObject(int went, const char* errorCode = "0003", const char* volts = "3.5",
                                   const char* valve = "5501")
{
    // Every field other than the four parameters is fixed. Error code, voltage and valve are sent
    // as strings and went as a number, so a reply differs only where a test chose to vary it.
    return QJsonObject{{"WentVolume", went},          {"ReturnVolume", 4},
                       {"DailyFlowMax", "1.25"},      {"WorkHours", 812},
                       {"FluidTemperature", "18.5"},  {"BatteryVoltage", volts},
                       {"SolenoidValveStatus", valve}, {"ErrorCode", errorCode},
                       {"SNR", 9},                    {"RSSI", -71},
                       {"ReceveShamsiDate", "1402/05/17"}, {"ReceveTime", "10:40:00"}};
}

inline QByteArray JsonText(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

class StatusScreenTest : public ::testing::Test {
protected:
    // The same solar date is fed to the clock in SetUp and appears as ReceveShamsiDate in
    // ReportRowObject.
    static constexpr const char* kToday = "1402/05/17";
    static constexpr const char* kSerial = "123456789012345";

    void SetUp() override
    {
        // Dm must exist before it is configured and before the screen is built.
        CreateDm();
        Dm->setBaseAddress(m_server.baseUrl());
        Dm->setTimeoutMs(10000);
        int y = 1402, m = 5, d = 17;
        // SolarToGregorian rewrites y, m and d in place, so the QDate on the next line receives
        // Gregorian values.
        DateProc::SolarToGregorian(y, m, d);
        DateProc::ClockSeam().install(DateProc::FixedClock(QDateTime(QDate(y, m, d), QTime(10, 42, 7))));
        screen = std::make_unique<TfrmContorStatus>();
        timer()->stop();   // each test drives the refresh itself unless it tests the timer
        screen->show();
    }

    void TearDown() override
    {
        screen.reset();
        // SetUp installs no meter picker, but a test may, so it is cleared here.
        MeterPickerSeam().install({});
        DateProc::ClockSeam().install({});
        // Puts Dm back on ServerBaseAddress after the scripted server's address was used.
        Dm->setBaseAddress(ServerBaseAddress);
    }

    // Scripts one whole refresh; an empty text stands for a failed call.
    void scriptRefresh(const QByteArray& report, const QByteArray& daily = "[]", const QByteArray& weekly = "[]",
                       const QByteArray& monthly = "[]")
    {
        // Four replies are queued in a fixed order: report, daily, weekly, monthly. An empty text
        // becomes a status "0" envelope with the message "no" and an empty list, and any other
        // text a status "1" envelope carrying it.
        for (const QByteArray& data : {report, daily, weekly, monthly}) {
            if (data.isEmpty())
                m_server.enqueueEnvelope("0", QStringLiteral("no"), "[]");
            else
                m_server.enqueueEnvelope("1", QString(), data);
        }
    }

    void refreshSerial(const QString& serial = QString::fromLatin1(kSerial))
    {
        // The radio button is clicked only when it is not already checked.
        if (!radio("rbSerial")->isChecked())
            radio("rbSerial")->click();
        edit("edtSerial")->setText(serial);
        // The refresh handler is called directly rather than through the button.
        screen->btnRefreshClick();
    }

    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const RecordedRequest& r : m_server.requests())
            paths << QString::fromLatin1(r.path);
        return paths;
    }

    QLineEdit* edit(const char* name) const { return find<QLineEdit>(name); }
    QLabel* label(const char* name) const { return find<QLabel>(name); }
    QRadioButton* radio(const char* name) const { return find<QRadioButton>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QTimer* timer() const { return find<QTimer>("tmr"); }

    template <class W>
    W* find(const char* name) const
    {
        W* w = screen->findChild<W*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return from the function and need
        // a void one. A missing widget is reported and null is returned.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Declared before screen, so the server is destroyed after the screen.
    ScriptedHttpServer m_server;
    std::unique_ptr<TfrmContorStatus> screen;
};
