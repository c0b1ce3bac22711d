/*
 * Test windows build a ListScreen on the fixture's own grid and count label, using a configuration
 * from testConfig whose conditions are read through a callback into m_conditions. load queues one
 * reply envelope on the scripted server and then presses refresh, so each refresh takes exactly
 * one queued reply. rowsJson turns TestRow values into the JSON array that this reply carries.
 * BoxRecorder and the clipboard writer replace the message presenter and the clipboard for the
 * life of the fixture. SetUp points Dm at the server before any screen exists, and TearDown puts
 * the previous clipboard writer back.
 */
#pragma once
// Shared helpers of the list engine tests: a small screen configuration, reply rows, the
// recorded message boxes and a reader of the entries of a written workbook.

#include "ListReply.h"
#include "MSGs.h"
#include "untDm.h"
#include "ListScreen.h"
#include "Seams.h"
#include "ScriptedHttpServer.h"

#include <QByteArray>
#include <QLabel>
#include <QString>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include "WorkbookReader.h"

// A row of the test screen's reply.
struct TestRow {
    QString serial;
    int volume = 0;
    QString code = QStringLiteral("01");
    bool open = true;
    double volts = 3.2;
    QString err = QStringLiteral("0");
};

inline QByteArray rowsJson(const QList<TestRow>& rows)
{
    QByteArray out = "[";
    for (int i = 0; i < rows.size(); ++i) {
        const TestRow& r = rows.at(i);
        if (i)
            out += ',';
        // The serial goes through JsonBody to get its JSON quoting: mid(5) drops the five
        // characters {"v": and chopped(1) drops the closing brace, leaving only the quoted string.
        // Code and Err are pasted between quotes as they are, and Volume and Volts are written as
        // numbers, so a default row carries "Volts":3.2.
        out += "{\"Serial\":" + JsonBody().add("v", r.serial).toJson().mid(5).chopped(1) +
               ",\"Volume\":" + QByteArray::number(r.volume) + ",\"Code\":\"" + r.code.toUtf8() +
               "\",\"Open\":" + (r.open ? "true" : "false") + ",\"Volts\":" + QByteArray::number(r.volts) +
               ",\"Err\":\"" + r.err.toUtf8() + "\"}";
    }
    return out + "]";
}

inline ScriptedReply reply(int status, const QByteArray& reason, const QByteArray& body)
{
    ScriptedReply r;
    r.status = status;
    r.reason = reason;
    r.body = body;
    return r;
}

inline QList<TestRow> numberedRows(int count)
{
    QList<TestRow> rows;
    for (int i = 0; i < count; ++i)
        rows.append({QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')), i});
    return rows;
}

// Grid columns of the test screen.
enum TestColumn { ColSerial, ColVolume, ColOpen, ColErr, ColCode };

inline ListScreenConfig testConfig(ListMode mode, std::function<QList<SqlCondition>()> conditions = {},
                                   Qt::Alignment openAlignment = Qt::AlignCenter)
{
    ListScreenConfig config;
    config.mode = mode;
    config.fields = ListFields{{
        ListField::Text("Serial", 15).title("Serial title").column(ColSerial).key("Serial"),
        ListField::Integer("Volume").title("Volume title").column(ColVolume).key("Volume"),
        ListField::Text("Code", 100).title("Code title").column(ColCode).key("Code"),
        ListField::Boolean("Open").title("Open title").column(ColOpen, openAlignment).key("Open"),
        ListField::Float("Volts").key("Volts"),
        ListField::Text("Err", 2).title("Err title").column(ColErr).key("Err").display([](const RowView& row) {
            const QString code = row.text(QStringLiteral("Err"));
            return code == QLatin1String("0") ? QString() : QStringLiteral("E:") + code;
        }),
    }};
    config.request = {QStringLiteral("get_test_list"), false, [] { return JsonBody().add("user_id", "u1"); }};
    config.conditions = std::move(conditions);
    config.clipboardColumns = {ColSerial, ColCode};
    // make overwrites this value with its own delayMs argument, which is also -1 by default.
    config.firstLoadDelayMs = -1;
    config.exportPrefix = QStringLiteral("Test_List");
    return config;
}

// Every box shown, answered by `answer`.
struct BoxRecorder {
    QList<MessageBoxRequest> boxes;
    // This value is only returned for boxes with Yes/No buttons; every other box gets mrOk.
    int answer = mrYes;
    std::function<void(const MessageBoxRequest&)> onBox;
    // The presenter seam is installed when the recorder is built and stays installed as long as
    // the recorder lives. Each box is recorded before onBox runs, so a hook already sees the box
    // in boxes.
    ScopedSeam<MessagePresenterSignature> presenter{MessagePresenterSeam(), [this](const MessageBoxRequest& box) {
        boxes.append(box);
        if (onBox)
            onBox(box);
        return box.buttons == mbYesNo ? answer : int(mrOk);
    }};
};

// A window with the grid and the count label, the scripted server, the boxes and the clipboard.
class ListScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDm();
        // Every call the screen makes reaches the scripted server from here on, so this must
        // happen before make or load.
        Dm->setBaseAddress(m_server.baseUrl());
        // The writer that was installed before is kept so that TearDown can put it back.
        m_previousClipboard = ClipboardSeam().install([this](const QString& text) { m_clipboard << text; });
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_grd = new ListGrid(m_window.get());
        m_lblCount = new QLabel(m_window.get());
        m_lblCount->setObjectName(QStringLiteral("lblCount"));
        layout->addWidget(m_grd);
        layout->addWidget(m_lblCount);
        m_window->resize(800, 500);
    }

    void TearDown() override
    {
        // The screen is destroyed before the clipboard is restored, while the grid and label it
        // was built on still exist.
        m_screen.reset();
        ClipboardSeam().install(m_previousClipboard);
    }

    void make(ListMode mode, int delayMs = -1)
    {
        // The old screen is released first, so two screens are never bound to m_grd at the same
        // time.
        m_screen.reset();
        // The callback reads m_conditions each time it is called, so a test may set conditions
        // after make and the next load uses them.
        ListScreenConfig config = testConfig(mode, [this] { return m_conditions; });
        config.firstLoadDelayMs = delayMs;
        m_screen = std::make_unique<ListScreen>(std::move(config), m_grd, m_lblCount);
    }

    void load(const QList<TestRow>& rows)
    {
        // The envelope carries success "1", the message "ok" and the rows as its data.
        m_server.enqueueEnvelope(QStringLiteral("1"), QStringLiteral("ok"), rowsJson(rows));
        m_screen->btnRefreshClick();
    }

    // Only the rows the grid currently shows are read, so rows hidden by a search or a filter are
    // missing from the result.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < m_grd->rowCount(); ++r)
            texts << m_grd->cellText(r, c);
        return texts;
    }

    ScriptedHttpServer m_server;
    BoxRecorder m_boxes;
    QStringList m_clipboard;
    ClipboardWriter m_previousClipboard;
    QList<SqlCondition> m_conditions;
    std::unique_ptr<QWidget> m_window;
    // Both widgets are owned by m_window through Qt parenting; these pointers only refer to them.
    ListGrid* m_grd = nullptr;
    QLabel* m_lblCount = nullptr;
    std::unique_ptr<ListScreen> m_screen;
};
