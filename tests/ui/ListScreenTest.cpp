// The list screen engine driven like a screen: a small configuration against the scripted
// server, checked by what the grid, the count label, the boxes and the clipboard show.

#include "ListTestSupport.h"

#include <QSignalSpy>
#include <QJsonDocument>
#include <QMenu>
#include <QTest>
#include <QTimer>


// Both modes must keep the reply's row order, not sort it, and fill the count from the loaded
// rows.
TEST_F(ListScreenTest, RefreshShowsRowsInReplyOrderWithCount)
{
    for (ListMode mode : {ListMode::QueryBacked, ListMode::TableOnly}) {
        make(mode);
        load({{"C", 3}, {"A", 1}, {"B", 2}});
        EXPECT_EQ(column(ColSerial), (QStringList{"C", "A", "B"}));
        EXPECT_EQ(column(ColErr), (QStringList{"", "", ""}));
        EXPECT_EQ(m_lblCount->text(), QStringLiteral("3"));
        EXPECT_FALSE(m_grd->isLoading());
        EXPECT_TRUE(m_boxes.boxes.isEmpty());
        // After a load the first row is current.
        EXPECT_EQ(m_grd->currentRow(), 0);
        EXPECT_EQ(m_grd->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));   // record numbers
        EXPECT_EQ(m_grd->model()->headerData(ColSerial, Qt::Horizontal).toString(), QStringLiteral("Serial title"));
        const RecordedRequest& request = m_server.requests().last();
        EXPECT_EQ(request.path, QByteArray("/ws/get_test_list"));
        // The refresh posts to the list's method with the user id as the body's only field.
        EXPECT_EQ(request.body, QByteArray(R"({"user_id":"u1"})"));
    }
}

TEST_F(ListScreenTest, FailedOrEmptyReplyShowsTheMessageAndEmptiesGridAndCount)
{
    struct Case {
        ScriptedReply reply;
        QString message;
    };
    // Closes the connection without a reply, the case where the message names the server's
    // address.
    ScriptedReply dropped;
    dropped.dropConnection = true;
    // Each case's reply must lead to exactly one error box with that text. Status "0" fails even
    // with rows in its data, and status "1" with an empty array still shows its message. A 5xx
    // without a body gets a fixed text, and one with a plain body shows that body. A 503 with an
    // HTML page gets another fixed text, not the page, and an unparsable 200 a third one.
    const QList<Case> cases = {
        {reply(200, "OK", ScriptedHttpServer::envelope("0", "refused", rowsJson({{"X", 1}}))), "refused"},
        {reply(200, "OK", ScriptedHttpServer::envelope("1", "nothing found", "[]")), "nothing found"},
        {reply(500, "Internal Server Error", ""), QStringLiteral("سرور موقتا با اشکال مواجه است ")},
        {reply(502, "Bad Gateway", ""), QStringLiteral("سرور موقتا با اشکال مواجه است ")},
        // A server's own text of a 5xx is the one box, not a box followed by an empty one.
        {reply(500, "Internal Server Error", "database is locked"), "database is locked"},
        {reply(503, "Service Temporarily Unavailable", "<html>maintenance</html>"),
         QStringLiteral("ارتباط با شبکه قطع است\r\nلطفا تنظیمات اینترنت را بررسی نمایید")},
        {reply(200, "OK", "<html>proxy login</html>"), QStringLiteral("پاسخ سرور قابل خواندن نیست")},
        {dropped, QStringLiteral("سرور در نشانی %1 بدون پاسخ کامل ارتباط را قطع کرد").arg(m_server.baseUrl())},
    };
    make(ListMode::QueryBacked);
    bool loadingWhenShown = false;
    // Records, at the moment the box appears, whether the grid still shows it is loading. So the
    // box comes before the grid leaves that state.
    m_boxes.onBox = [&](const MessageBoxRequest&) { loadingWhenShown = m_grd->isLoading(); };
    for (const Case& c : cases) {
        m_server.clear();
        // Two rows loaded first, so each case can show that the failure empties a filled grid and
        // count.
        load({{"A", 1}, {"B", 2}});
        ASSERT_EQ(m_lblCount->text(), QStringLiteral("2"));
        m_boxes.boxes.clear();
        // A dropped connection is tried again by Qt once; both attempts meet it.
        for (int attempt = 0; attempt < (c.reply.dropConnection ? 2 : 1); ++attempt)
            m_server.enqueue(c.reply);
        m_screen->btnRefreshClick();
        ASSERT_EQ(m_boxes.boxes.size(), 1);
        EXPECT_EQ(m_boxes.boxes.first().caption, QStringLiteral("خطا"));
        EXPECT_EQ(m_boxes.boxes.first().text, c.message);
        EXPECT_TRUE(loadingWhenShown);
        EXPECT_EQ(m_grd->rowCount(), 0);
        EXPECT_EQ(m_lblCount->text(), QString());
        // The loaded table is emptied too, not only the grid's view of it.
        EXPECT_EQ(m_screen->vt().rowCount(), 0);
        EXPECT_FALSE(m_grd->isLoading());
    }
}

TEST_F(ListScreenTest, CountGroupsThousands)
{
    make(ListMode::TableOnly);
    load(numberedRows(1234));
    // Thousands are grouped with a comma, while the grid still holds all 1234 rows.
    EXPECT_EQ(m_lblCount->text(), QStringLiteral("1,234"));
    EXPECT_EQ(m_grd->rowCount(), 1234);
}

TEST_F(ListScreenTest, FiltersMayHideEveryRowWhileTheCountKeepsTheLoadedRows)
{
    make(ListMode::QueryBacked);
    // Conditions are read when a load runs and go into the query over the loaded table vt.
    m_conditions = {Cond::equals("Serial", "none of them")};
    load({{"A", 1}, {"B", 2}, {"C", 3}});
    EXPECT_EQ(m_grd->rowCount(), 0);
    // The count label counts loaded rows, not shown ones: 3 rows loaded, 0 pass the filter.
    EXPECT_EQ(m_lblCount->text(), QStringLiteral("3"));
    EXPECT_EQ(m_grd->emptyText(), QStringLiteral("رکوردی برای نمایش وجود ندارد"));
    // The value is not in the SQL text; it is passed for the ? placeholder.
    EXPECT_EQ(m_screen->vq()->lines(),
              (QStringList{"SELECT * FROM vt ", "WHERE 1 = 1 ", " AND Serial = ? "}));

    // Filters take effect at the next refresh.
    m_conditions = {Cond::compare("Volume", ">=", "2")};
    // Changing m_conditions alone leaves the grid as it was, still empty.
    EXPECT_EQ(m_grd->rowCount(), 0);
    load({{"A", 1}, {"B", 2}, {"C", 3}});
    EXPECT_EQ(column(ColSerial), (QStringList{"B", "C"}));
}

TEST_F(ListScreenTest, QuoteInAFilterValueIsAPlainCharacter)
{
    make(ListMode::QueryBacked);
    m_conditions = {Cond::equals("Serial", "12'3")};
    // Because the value is bound and not spliced into the query, the quote neither throws nor
    // changes the match.
    EXPECT_NO_THROW(load({{"12'3", 1}, {"123", 2}, {"12", 3}}));
    EXPECT_EQ(column(ColSerial), QStringList{"12'3"});
    m_conditions = {Cond::prefix("Serial", "12'")};
    load({{"12'3", 1}, {"123", 2}, {"12'", 3}});
    // The prefix "12'" matches "12'3" and "12'" but not "123".
    EXPECT_EQ(column(ColSerial), (QStringList{"12'3", "12'"}));
}

TEST_F(ListScreenTest, SortMarkersOrderByTheFirstMarkedField)
{
    for (ListMode mode : {ListMode::QueryBacked, ListMode::TableOnly}) {
        make(mode);
        load({{"B", 2}, {"C", 3}, {"A", 1}, {"D", 2}});
        m_grd->setCurrentRow(1);
        // Volume ascending over B2 C3 A1 D2 gives A1 B2 D2 C3. The tie keeps B before D, as they
        // were loaded.
        m_grd->markColumn(ColVolume, false);
        EXPECT_EQ(column(ColSerial), (QStringList{"A", "B", "D", "C"}));
        EXPECT_EQ(m_screen->currentText(QStringLiteral("Serial")), QStringLiteral("C"));   // the same record stays current
        m_grd->markColumn(ColVolume, false);   // the second click turns the direction
        // Descending gives C3, then B2 and D2 still in load order, then A1. Ties are not reversed.
        EXPECT_EQ(column(ColSerial), (QStringList{"C", "B", "D", "A"}));
        // startsWith allows a sort sign to follow the title in the header.
        EXPECT_TRUE(m_grd->model()->headerData(ColVolume, Qt::Horizontal).toString().startsWith("Volume title"));
        m_grd->markColumn(ColSerial, true);    // a marker on a second column changes nothing
        ASSERT_EQ(m_grd->sortMarkers().size(), 2);
        EXPECT_EQ(column(ColSerial), (QStringList{"C", "B", "D", "A"}));
        m_grd->markColumn(ColSerial, false);   // a plain click marks this column alone, turned
        ASSERT_EQ(m_grd->sortMarkers().size(), 1);
        // Serial alone and descending gives D C B A.
        EXPECT_EQ(column(ColSerial), (QStringList{"D", "C", "B", "A"}));
        // The order stays for the next refresh.
        load({{"Y", 0}, {"Z", 0}});
        // The serial order, descending, is applied to the new rows: Y Z shows as Z Y.
        EXPECT_EQ(column(ColSerial), (QStringList{"Z", "Y"}));
    }
}

TEST_F(ListScreenTest, ClipboardColumnsCopyTheRowsFieldAndNothingOnAnEmptyGrid)
{
    make(ListMode::QueryBacked);
    // The window must be shown and exposed so that visualRect gives the cells' real positions for
    // the mouse clicks.
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    auto click = [&](int row, int column) {
        const QRect cell = m_grd->visualRect(m_grd->model()->index(row, column));
        QTest::mouseClick(m_grd->viewport(), Qt::LeftButton, {}, cell.center());
    };
    m_screen->grdCellClick(0, ColSerial);
    // A click on an empty grid copies nothing.
    EXPECT_TRUE(m_clipboard.isEmpty());

    load({{"A", 1, "0102"}, {"B", 2, "0103"}});
    click(1, ColSerial);
    click(0, ColVolume);   // not a clipboard column
    click(0, ColCode);
    // Row 1's serial B and row 0's code 0102, in click order. The volume click added nothing.
    EXPECT_EQ(m_clipboard, (QStringList{"B", "0102"}));

    m_conditions = {Cond::equals("Serial", "none")};
    load({{"A", 1}});
    m_screen->grdCellClick(0, ColSerial);
    // With every row filtered out, a click on row 0 copies nothing more.
    EXPECT_EQ(m_clipboard.size(), 2);
}

TEST_F(ListScreenTest, ContextMenuFiltersWhatTheGridShowsOnly)
{
    make(ListMode::QueryBacked);
    m_conditions = {Cond::compare("Volume", ">=", "0")};
    // The condition keeps all four rows, so only the menu's filter changes what is shown.
    load({{"AbC1", 1, "01", true, 3.2, "12"}, {"xabc1y", 2}, {"other", 3}, {"ABC1", 4, "01", true, 3.2, "7"}});
    const QStringList queryBefore = m_screen->vq()->lines();
    auto menuFor = [&](int row, int column) {
        auto menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("standard item"));
        TMyDBGridEhCenter::instance().BuildCellPopupMenu(*m_grd, *menu, row, column);
        return menu;
    };

    std::unique_ptr<QMenu> menu = menuFor(0, ColSerial);
    QList<QAction*> actions = menu->actions();
    // The menu keeps its own item, then adds a separator, the clear item for this column and the
    // apply item for the clicked cell's text. Clear is disabled while the column has no filter.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions.at(1)->isSeparator());
    EXPECT_EQ(actions.at(2)->text(), QStringLiteral("پاک کردن فیلتر  ") + QStringLiteral("Serial title"));
    EXPECT_FALSE(actions.at(2)->isEnabled());
    EXPECT_EQ(actions.at(3)->text(), QStringLiteral("اعمال فیلتر روی ") + QStringLiteral("AbC1"));

    actions.at(3)->trigger();   // contains "AbC1", any case
    // "other" is hidden. The count, the query and the table keep all four rows, so this filter
    // acts on the grid only.
    EXPECT_EQ(column(ColSerial), (QStringList{"AbC1", "xabc1y", "ABC1"}));
    EXPECT_EQ(m_lblCount->text(), QStringLiteral("4"));
    EXPECT_EQ(m_screen->vq()->lines(), queryBefore);
    EXPECT_EQ(m_screen->vt().rowCount(), 4);

    // A second column's filter on its displayed text ("E:7"), on top of the first.
    menu = menuFor(2, ColErr);
    // Row 2 of the filtered grid is ABC1, whose Err shows "E:7". Of the three shown rows, only it
    // matches.
    menu->actions().at(3)->trigger();
    EXPECT_EQ(column(ColSerial), QStringList{"ABC1"});

    menu = menuFor(0, ColSerial);
    EXPECT_TRUE(menu->actions().at(2)->isEnabled());
    menu->actions().at(2)->trigger();   // clears the serial column's filter only
    // The Err filter alone still leaves ABC1, since no other row shows "E:7".
    EXPECT_EQ(column(ColSerial), QStringList{"ABC1"});
    menu = menuFor(0, ColErr);
    EXPECT_EQ(menu->actions().at(2)->text(), QStringLiteral("پاک کردن فیلتر  ") + QStringLiteral("Err title"));
    menu->actions().at(2)->trigger();
    // With both column filters cleared, all four loaded rows are shown again.
    EXPECT_EQ(m_grd->rowCount(), 4);

    // Without items of its own the menu starts with the filter items.
    QMenu bare;
    // A menu with no items of its own gets only the clear and apply items, with no leading
    // separator.
    TMyDBGridEhCenter::instance().BuildCellPopupMenu(*m_grd, bare, 1, ColSerial);
    ASSERT_EQ(bare.actions().size(), 2);
    EXPECT_FALSE(bare.actions().first()->isSeparator());
}

TEST_F(ListScreenTest, ReaderErrorEndsTheRefreshButTheFrameStillCloses)
{
    // The array holds A, then an object with Serial alone, then C and D. That object makes the
    // reader throw JsonFieldError in the middle of the reply.
    const QByteArray bad = "[" + rowsJson({{"A", 1}}).mid(1).chopped(1) + R"(,{"Serial":"B"},)" +
                           rowsJson({{"C", 3}, {"D", 4}}).mid(1);
    struct Case {
        ListMode mode;
        QStringList shown;   // what the grid shows after the failed refresh
    };
    for (const Case& c : {Case{ListMode::QueryBacked, {}}, Case{ListMode::TableOnly, {"C", "D"}}}) {
        // An interval of 60000 keeps the first load's timer from firing during the test.
        make(c.mode, 60000);
        ASSERT_TRUE(m_screen->tmrLoad()->isActive());
        load({{"X", 1}, {"Y", 2}});
        ASSERT_EQ(m_lblCount->text(), QStringLiteral("2"));
        // Restarted so the test can see that the failed refresh stops it.
        m_screen->tmrLoad()->start();
        m_server.enqueueEnvelope(QStringLiteral("1"), QStringLiteral("ok"), bad);
        EXPECT_THROW(m_screen->btnRefreshClick(), JsonFieldError);
        EXPECT_FALSE(m_grd->isLoading());
        EXPECT_FALSE(m_screen->tmrLoad()->isActive());
        EXPECT_EQ(m_lblCount->text(), QStringLiteral("2"));   // the count keeps its previous text
        // The two modes are left showing different rows after the throw, as each case's shown list
        // gives.
        EXPECT_EQ(column(ColSerial), c.shown);
    }
}

TEST_F(ListScreenTest, FirstLoadRunsOnceFromTheTimer)
{
    struct Case {
        ListMode mode;
        bool loadingShown;
    };
    for (const Case& c : {Case{ListMode::QueryBacked, true}, Case{ListMode::TableOnly, true},
                          Case{ListMode::TimerOnly, true}, Case{ListMode::TimerOnlyNoIndicator, false}}) {
        m_server.clear();
        // A 30 ms interval, so the first load fires from the timer while the test waits.
        make(c.mode, 30);
        QSignalSpy fired(m_screen->tmrLoad(), &QTimer::timeout);
        EXPECT_EQ(m_screen->tmrLoad()->objectName(), QStringLiteral("tmrLoad"));
        EXPECT_EQ(m_screen->tmrLoad()->interval(), 30);
        // Starts opposite to the expected value, so the check passes only if an error box was
        // shown and recorded the grid's state at that moment.
        bool loadingWhenShown = !c.loadingShown;
        m_boxes.onBox = [&](const MessageBoxRequest&) { loadingWhenShown = m_grd->isLoading(); };
        // The first reply is empty and shows its message. The second must never be asked for.
        m_server.enqueueEnvelope(QStringLiteral("1"), QStringLiteral("empty"), "[]");
        m_server.enqueueEnvelope(QStringLiteral("1"), QStringLiteral("ok"), rowsJson({{"A", 1}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.requests().size() == 1; }, 5000));
        // Once the load has ended and the timer is stopped, nothing can ask again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Dm && !Dm->isBusy(); }, 5000));
        // The timer fired once and the second reply stayed queued, so the first load ran exactly
        // once.
        EXPECT_EQ(fired.count(), 1);
        EXPECT_EQ(m_server.requests().size(), 1);
        EXPECT_FALSE(m_screen->tmrLoad()->isActive());
        EXPECT_EQ(loadingWhenShown, c.loadingShown);
        EXPECT_FALSE(m_grd->isLoading());
        m_boxes.onBox = {};
    }
}

TEST_F(ListScreenTest, FirstLoadWaitsWhileAnotherCallIsInFlight)
{
    // A 20 ms first-load timer, which ticks while the slow call below is still waiting.
    make(ListMode::QueryBacked, 20);
    ScriptedReply slow = reply(200, "OK", ScriptedHttpServer::envelope("1", "ok", "[]"));
    slow.delayMs = 300;
    // The other method's reply takes 300 ms. The list's reply is queued after it.
    m_server.enqueue(slow);
    m_server.enqueueEnvelope(QStringLiteral("1"), QStringLiteral("ok"), rowsJson({{"A", 1}}));
    bool result = false;
    QString message;
    Dm->CallPostMethod(QStringLiteral("other_method"), result, message, JsonBody());   // the tick comes meanwhile
    ASSERT_TRUE(result);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_grd->rowCount() == 1; }, 5000));
    // Two requests in order: the first load waited for the other call and then sent its own.
    EXPECT_EQ(m_server.requests().size(), 2);
    EXPECT_EQ(m_server.requests().last().path, QByteArray("/ws/get_test_list"));
    EXPECT_TRUE(m_boxes.boxes.isEmpty());
    EXPECT_EQ(m_lblCount->text(), QStringLiteral("1"));
}

TEST_F(ListScreenTest, RecordNavigationStopsAtTheEnds)
{
    make(ListMode::TableOnly);
    load({{"A", 1}, {"B", 2}, {"C", 3}});
    // Prior on the first row stays there, as Next on the last row does below.
    m_screen->Prior();
    EXPECT_EQ(m_grd->currentRow(), 0);
    m_screen->Next();
    EXPECT_EQ(m_screen->currentText(QStringLiteral("Serial")), QStringLiteral("B"));
    m_screen->Last();
    m_screen->Next();
    EXPECT_EQ(m_grd->currentRow(), 2);
    m_screen->Prior();
    EXPECT_EQ(m_grd->currentRow(), 1);
    m_screen->First();
    EXPECT_EQ(m_grd->currentRow(), 0);
    EXPECT_TRUE(m_screen->locate(QStringLiteral("Serial"), QStringLiteral("C")));
    EXPECT_EQ(m_screen->currentValue(QStringLiteral("Volume")).toLongLong(), 3);
    EXPECT_FALSE(m_screen->locate(QStringLiteral("Serial"), QStringLiteral("Q")));
    // A failed locate leaves the current row where it was.
    EXPECT_EQ(m_grd->currentRow(), 2);

    load({});
    EXPECT_FALSE(m_screen->currentRow().isValid());
    EXPECT_EQ(m_screen->currentText(QStringLiteral("Serial")), QString());
    m_screen->Next();
    m_screen->Last();
    // On an empty table there is no current row, and Next and Last leave it at -1.
    EXPECT_EQ(m_grd->currentRow(), -1);
}

TEST_F(ListScreenTest, OneGridShowsSeveralTablesInTurn)
{
    // Consumed is not read from the reply, since the reader has no key for it. It is computed as
    // Max - Min: d1 gives 4 - 1 = 3, d2 gives 0, w1 gives 30 - 10 = 20.
    ListTable daily({{"Day", FieldType::Text}, {"Min", FieldType::Integer}, {"Max", FieldType::Integer},
                     {"Consumed", FieldType::Integer, 0, "Consumed", "Max - Min"}});
    ListTable weekly({{"Day", FieldType::Text}, {"Min", FieldType::Integer}, {"Max", FieldType::Integer},
                      {"Consumed", FieldType::Integer, 0, "Consumed", "Max - Min"}});
    RowReader reader;
    reader.keys = {{"Day"}, {"Min", ReadAs::Integer}, {"Max", ReadAs::Integer}};
    daily.loadRows(QJsonDocument::fromJson(R"([{"Day":"d1","Min":1,"Max":4},{"Day":"d2","Min":2,"Max":2}])").array(), reader);
    weekly.loadRows(QJsonDocument::fromJson(R"([{"Day":"w1","Min":10,"Max":30}])").array(), reader);
    ListColumns dailyColumns({{"Day"}, {"Consumed"}}), weeklyColumns({{"Day"}, {"Consumed"}});
    dailyColumns.bind(daily);
    weeklyColumns.bind(weekly);
    ListCursor ds;
    // daily, weekly, then daily again, to show that a table the grid left shows the same rows when
    // it comes back.
    for (auto [table, columns, expected] :
         {std::tuple{&daily, &dailyColumns, QStringList{"d1:3", "d2:0"}}, std::tuple{&weekly, &weeklyColumns, QStringList{"w1:20"}},
          std::tuple{&daily, &dailyColumns, QStringList{"d1:3", "d2:0"}}}) {
        ds.setTable(table);
        ds.open();
        m_grd->setSource(&ds, columns);
        QStringList shown;
        for (int r = 0; r < m_grd->rowCount(); ++r)
            shown << m_grd->cellText(r, 0) + ":" + m_grd->cellText(r, 1);
        EXPECT_EQ(shown, expected);
    }
    m_grd->setColumnFilter(0, QStringLiteral("d2"));
    m_grd->applyFilter();
    // The filter on the first column "d2" leaves one of daily's two rows.
    EXPECT_EQ(m_grd->rowCount(), 1);
    ds.setTable(&weekly);
    ds.open();
    m_grd->setSource(&ds, &weeklyColumns);   // a new source starts without column filters
    EXPECT_FALSE(m_grd->hasColumnFilter(0));
    // weekly's one row is w1, which the d2 filter would have hidden.
    EXPECT_EQ(m_grd->rowCount(), 1);
    // Detached so that the grid no longer refers to ds and the columns, locals that end with the
    // test.
    m_grd->setSource(nullptr, nullptr);
}
