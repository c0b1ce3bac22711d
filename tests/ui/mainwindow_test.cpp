// The main window: screen tabs, the clock, exit, change of user, and the application's error
// handler for errors that escape a handler.
#include "UiTestSupport.h"
#include "ScriptedHttpServer.h"
#include "DateProc.h"
#include "untDm.h"
#include "NemoraApplication.h"
#include "RetrievalScreens.h"
#include "ScreenRegistry.h"
#include "untLogin.h"
#include "untMain.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace txt {
// texts:TESTMAIN begin
const QString ExitQuestion = QStringLiteral("برای خروج از برنامه اطمینان دارید؟");
const QString Label1 = QStringLiteral("نسخه برنامه : 2.0.3    به روز رسانی : 1402/10/24");
const QString btnBase = QStringLiteral("اطلاعات پایه");
const QString btnRegister = QStringLiteral("معرفی دستگاه ها");
const QString btnMyDevice = QStringLiteral("دستگاه های من");
const QString btnContorStatus = QStringLiteral("وضعیت کنتور");
const QString btnDashboardReport = QStringLiteral("داشبرد گزارشات");
const QString btnGetData = QStringLiteral("واکشی داده ها");
const QString btnContorSetting = QStringLiteral("تنظیمات کنتور");
// texts:TESTMAIN end
}  // namespace txt

namespace {
// A screen that counts how often it was made.
class TestScreen : public QWidget {
public:
    using QWidget::QWidget;
    // Shared by every instance as an inline static; SetUp resets it after registering, so it
    // counts only the screens the test creates.
    static inline int created = 0;
};

// Registers a factory under className that counts each call and builds a TestScreen parented to
// the widget it is given.
void registerTestScreen(const QString& className)
{
    RegisterScreenClass(className, [](QWidget* parent) -> QWidget* {
        ++TestScreen::created;
        return new TestScreen(parent);
    });
}

// The caption test uses these three names in turn (index mod 3).
const QStringList TestScreens{QStringLiteral("TfrmUiTestA"), QStringLiteral("TfrmUiTestB"),
                              QStringLiteral("TfrmUiTestC")};

NemoraApplication* application()
{
    // The cast is unchecked, so these tests require the process's application object to be of the
    // program's application class, which provides droppedErrors.
    return static_cast<NemoraApplication*>(QCoreApplication::instance());
}

class MainWindowTest : public ::testing::Test {
protected:
    // The stand-ins registered here are gone after each test.
    ScopedScreenRegistry m_registry;

    void SetUp() override
    {
        // The screens are registered before the window is built, so OpenScreen can find them by
        // class name.
        for (const QString& name : TestScreens)
            registerTestScreen(name);
        TestScreen::created = 0;
        // An empty user is not an administrator, so the admin buttons start hidden.
        CurrentUser = TCurrentUser{};
        main = std::make_unique<TfrmMain>();
        // The tab widget and the background panel are looked up once by object name.
        tabs = control<QTabWidget>(main.get(), "RzPageControl1");
        pnlBk = control<QFrame>(main.get(), "pnlBk");
    }

    // Returns the current page's object name, which OpenScreen sets to className + "_tab", or an
    // empty string when no tab is open.
    QString activeSheet() const { return tabs->currentWidget() ? tabs->currentWidget()->objectName() : QString(); }

    // The close button of a tab, where the style puts it.
    QWidget* closeButtonOf(int index) const
    {
        QTabBar* bar = tabs->tabBar();
        const auto side =
            QTabBar::ButtonPosition(bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
        return bar->tabButton(index, side);
    }

    BoxRecorder boxes;
    std::unique_ptr<TfrmMain> main;
    QTabWidget* tabs = nullptr;
    QFrame* pnlBk = nullptr;
};
}  // namespace

TEST_F(MainWindowTest, ReopeningAScreenActivatesItsTabAndCreatesNothing)
{
    main->OpenScreen("TfrmUiTestA", "first");
    main->OpenScreen("TfrmUiTestB", "second");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(activeSheet(), "TfrmUiTestB_tab");

    main->OpenScreen("TfrmUiTestA", "another caption");
    EXPECT_EQ(tabs->count(), 2);
    // Reopening creates no new screen: the count stays at the two from the first calls, and the
    // first tab keeps its first caption.
    EXPECT_EQ(TestScreen::created, 2);
    EXPECT_EQ(activeSheet(), "TfrmUiTestA_tab");
    EXPECT_EQ(tabs->tabText(0), "first");
    // The background panel is hidden while any tab is open.
    EXPECT_TRUE(pnlBk->isHidden());
}

TEST_F(MainWindowTest, TabCaptionKeepsItsFirstTwentyCharacters)
{
    const struct {
        QString caption, shown;
    } cases[] = {
        {"short", "short"},
        {"exactly twenty chars", "exactly twenty chars"},
        {"a caption longer than twenty", "a caption longer tha"},
        {txt::btnContorSetting + txt::btnGetData, (txt::btnContorSetting + txt::btnGetData).left(20)},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // Each caption gets a screen in turn, and the tab is closed again so that no caption finds
        // an open tab and keeps its old text.
        main->OpenScreen(TestScreens.at(i % 3), c.caption);
        // "a caption longer than twenty" shows as its first 20 characters, "a caption longer tha";
        // 20 characters exactly stay whole.
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), c.shown);
        main->RzPageControl1Close();
        ++i;
    }
}

TEST_F(MainWindowTest, ClosingATabButTheFirstActivatesTheFirst)
{
    const struct {
        int active;
        QStringList left;
    } cases[] = {
        {2, {"TfrmUiTestA_tab", "TfrmUiTestB_tab"}},
        {1, {"TfrmUiTestA_tab", "TfrmUiTestC_tab"}},
        {0, {"TfrmUiTestB_tab", "TfrmUiTestC_tab"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        for (const QString& name : TestScreens)
            main->OpenScreen(name, name);
        // Each case makes a different tab active: the last, the middle or the first.
        tabs->setCurrentIndex(c.active);
        QPointer<QWidget> closed = tabs->currentWidget();

        // Only the active tab carries a close button; press it.
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_EQ(closeButtonOf(i) != nullptr, i == c.active) << "tab " << i;
        auto* close = qobject_cast<QToolButton*>(closeButtonOf(c.active));
        ASSERT_TRUE(close);
        QTest::mouseClick(close, Qt::LeftButton);

        // The QPointer becomes null only when the page is deleted.
        EXPECT_TRUE(closed.isNull()) << "the sheet and its screen are destroyed";
        QStringList left;
        for (int i = 0; i < tabs->count(); ++i)
            left << tabs->widget(i)->objectName();
        EXPECT_EQ(left, c.left);
        // When the first tab is closed, the current index is not checked, only which tabs remain.
        if (c.active > 0) {
            EXPECT_EQ(tabs->currentIndex(), 0);
        }
        // The tab that becomes current gets the close button.
        EXPECT_NE(closeButtonOf(tabs->currentIndex()), nullptr);
        // All tabs are closed so the next case starts with none.
        while (tabs->count() > 0)
            main->RzPageControl1Close();
    }
}

TEST_F(MainWindowTest, TheBackgroundPanelReturnsAtTheNextTickAfterTheLastTabCloses)
{
    auto* timer = main->findChild<QTimer*>("tmrMain");
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    // A one-second interval, so the panel can take up to a second to reappear; the wait of 2500 ms
    // covers two ticks.
    EXPECT_EQ(timer->interval(), 1000);

    EXPECT_FALSE(pnlBk->isHidden());
    main->OpenScreen("TfrmUiTestA", "a");
    EXPECT_TRUE(pnlBk->isHidden());
    main->RzPageControl1Close();
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !pnlBk->isHidden(); }, 2500));
}

TEST_F(MainWindowTest, TheLongDateIsRebuiltOnlyWhenTheDayChanges)
{
    QDateTime now(QDate(2024, 1, 14), QTime(23, 59, 59));
    // The seam replaces the clock while clock lives; changing now changes what the window reads.
    ScopedSeam clock(DateProc::ClockSeam(), [&now] { return now; });
    // Clears the cached day so that building the window computes the date from the seam.
    DateProc::CachedToday().clear();
    TfrmMain window;
    auto* lblDate = control<QLabel>(&window, "lblDate");
    auto* lblTime = control<QLabel>(&window, "lblTime");
    ASSERT_TRUE(lblDate && lblTime);
    EXPECT_EQ(lblDate->text(), QStringLiteral("يكشنبه 24 دي 1402"));
    EXPECT_EQ(lblTime->text(), "23:59:59");

    // Same day: the label is left alone (a stand-in text shows that it was not rebuilt).
    lblDate->setText("unchanged");
    // The tick is called directly, so the test does not wait on the timer.
    window.tmrMainTimer();
    EXPECT_EQ(lblDate->text(), "unchanged");

    // One second later the day changes.
    now = QDateTime(QDate(2024, 1, 15), QTime(0, 0, 0));
    window.tmrMainTimer();
    EXPECT_EQ(lblDate->text(), QStringLiteral("دوشنبه 25 دي 1402"));
    EXPECT_EQ(lblTime->text(), "00:00:00");
    // A new day also updates the cached day.
    EXPECT_EQ(DateProc::CachedToday(), "1402/10/25");
}

TEST_F(MainWindowTest, AnUnregisteredScreenAddsNoTabAndTheErrorIsDropped)
{
    // A direct call throws ScreenNotRegistered to the caller and adds no tab.
    EXPECT_THROW(main->OpenScreen("TfrmNoSuchScreen", "x"), ScreenNotRegistered);
    EXPECT_EQ(tabs->count(), 0);

    // Through a real click: the error crosses the event loop into the application's handler.
    QPushButton opener;
    QObject::connect(&opener, &QPushButton::clicked, [&] { main->OpenScreen("TfrmNoSuchScreen", "x"); });
    // The counter grows for the whole process, so the test compares against a baseline.
    const int dropped = application()->droppedErrors();
    QTest::mouseClick(&opener, Qt::LeftButton);
    EXPECT_EQ(application()->droppedErrors(), dropped + 1);
    EXPECT_EQ(tabs->count(), 0);
    EXPECT_FALSE(pnlBk->isHidden());
    EXPECT_TRUE(boxes.boxes.isEmpty()) << "nothing is shown for it";
}

// Both a std::runtime_error and a thrown int reach the application's handler, which counts them
// and shows nothing.
TEST(ApplicationErrorHandler, DropsWhateverAHandlerRaised)
{
    QPushButton button;
    int failure = 0;   // 1: an exception class, 2: not even that, 0: no failure
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        if (failure == 1)
            throw std::runtime_error("missing key");
        if (failure == 2)
            throw 42;
        ++clicks;
    });
    const int dropped = application()->droppedErrors();
    // One click per kind of failure.
    for (int kind : {1, 2}) {
        failure = kind;
        QTest::mouseClick(&button, Qt::LeftButton);
    }
    EXPECT_EQ(application()->droppedErrors(), dropped + 2);
    // The button still works after its handler failed twice.
    failure = 0;
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The release was still processed, so the button is not left pressed.
    EXPECT_FALSE(button.isDown());
}

TEST_F(MainWindowTest, ExitAsksAndOnlyYesEndsTheProgram)
{
    const struct {
        const char* name;
        int answer;
        bool ends;
    } cases[] = {{"no", mrNo, false}, {"closed", mrNone, false}, {"yes", mrYes, true}};
    main->show();
    main->OpenScreen("TfrmUiTestA", "a");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Records the question and answers it with c.answer.
        BoxRecorder answer(c.answer);
        // In the application's own loop, which only "yes" ends before the time-out does.
        bool timedOut = false;
        // The click is queued with a zero delay so that it runs inside the loop that exec starts
        // below.
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(control<QToolButton>(main.get(), "AdvSmoothToggleButton3"), Qt::LeftButton);
        });
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, [&] {
            timedOut = true;
            // After 1.5 seconds the loop is ended if no "yes" ended the program.
            QCoreApplication::exit(0);   // unlike quit(), leaves the windows open
        });
        timeout.start(1500);
        // Returns when a "yes" ends the program or when the timeout fires.
        QCoreApplication::exec();
        timeout.stop();

        ASSERT_EQ(answer.boxes.size(), 1);
        EXPECT_EQ(answer.boxes.first().text, txt::ExitQuestion);
        EXPECT_EQ(answer.boxes.first().buttons, mbYesNo);
        EXPECT_EQ(answer.boxes.first().icon, miQuestion);
        EXPECT_EQ(timedOut, !c.ends);
        EXPECT_EQ(main->isVisible(), !c.ends);
        // Leaving the program does not close the open tab.
        EXPECT_EQ(tabs->count(), 1) << "open screens are not asked anything";
    }
}

TEST_F(MainWindowTest, ChangeOfUserUpdatesTheAdministratorButtonsAtOnce)
{
    // The fixture has no server or store, so this test makes its own and points the data module at
    // the server.
    ScriptedHttpServer server;
    TempParamStore store;
    CreateDm().setBaseAddress(server.baseUrl());
    auto* btnBase = control<QToolButton>(main.get(), "btnBase");
    auto* btnRegister = control<QToolButton>(main.get(), "btnRegister");
    auto* btnDashboard = control<QToolButton>(main.get(), "btnDashboardReport");
    auto* lblUser = control<QLabel>(main.get(), "lblUserLogined");
    ASSERT_TRUE(btnBase && btnRegister && btnDashboard && lblUser);
    main->show();
    main->OpenScreen("TfrmUiTestA", "a");
    // At the start the user is empty, so the admin buttons are hidden.
    EXPECT_FALSE(btnBase->isVisible());
    EXPECT_FALSE(btnRegister->isVisible());

    const struct {
        const char* code;
        bool admin;
    } cases[] = {{"01", true}, {"1", false}, {"01", true}, {"001", false}, {"01 ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const QString name = QStringLiteral("user ") + c.code;
        server.enqueueEnvelope("1", "",
                               QStringLiteral(R"([{"UserID":"5","UserName":"%1","loginCount":"1","Code":"%2",)"
                                              R"("OrganName":"o","OrganID":"g"}])")
                                   .arg(name, QString::fromLatin1(c.code))
                                   .toUtf8());
        // Fills in and confirms the login dialog when the button below opens it as a modal dialog.
        ModalAnswerer<TfrmLogin> answer([](TfrmLogin* login) {
            login->findChild<QLineEdit*>("edtUserName")->setText("someone");
            login->findChild<QLineEdit*>("edtPass")->setText("secret");
            QTest::mouseClick(login->findChild<QPushButton*>("btnOk"), Qt::LeftButton);
        });
        // The change-of-user button returns only after the login dialog has closed, so the checks
        // below see the new user.
        QTest::mouseClick(control<QToolButton>(main.get(), "AdvSmoothButton9"), Qt::LeftButton);

        EXPECT_TRUE(answer.done());
        EXPECT_EQ(btnBase->isVisible(), c.admin);
        EXPECT_EQ(btnRegister->isVisible(), c.admin);
        EXPECT_TRUE(btnDashboard->isVisible()) << "the dashboard is every user's";
        EXPECT_EQ(lblUser->text(), name);
        EXPECT_EQ(tabs->count(), 1) << "open tabs stay";
    }

    // A cancelled change keeps the user and the buttons.
    ModalAnswerer<TfrmLogin> cancel([](TfrmLogin* login) {
        QTest::mouseClick(login->findChild<QPushButton*>("btnCancle"), Qt::LeftButton);
    });
    QTest::mouseClick(control<QToolButton>(main.get(), "AdvSmoothButton9"), Qt::LeftButton);
    EXPECT_TRUE(cancel.done());
    // The last successful case was "01 ", so its name and code remain.
    EXPECT_EQ(lblUser->text(), "user 01 ");
    EXPECT_EQ(CurrentUser.Code, "01 ");
}

TEST_F(MainWindowTest, TheUserNameIsShownAsSentNeverAsMarkup)
{
    auto* lblUser = control<QLabel>(main.get(), "lblUserLogined");
    ASSERT_TRUE(lblUser);
    for (const QString name : {QStringLiteral("<b>op</b>"), QStringLiteral("<img src=\"x.png\">"),
                               QStringLiteral("<h1>operator</h1> & co")}) {
        SCOPED_TRACE(name.toStdString());
        CurrentUser.UserName = name;
        // Refreshes the label and buttons from CurrentUser without a login.
        main->ApplyCurrentUser();
        EXPECT_EQ(lblUser->text(), name);
        // Equal text alone would not catch rich-text rendering, so it is checked separately.
        EXPECT_FALSE(RendersMarkup(lblUser));
    }
}

TEST_F(MainWindowTest, EachScreenButtonOpensItsScreenUnderItsCaption)
{
    const struct {
        const char* button;
        QString caption;
        const char* className;
    } cases[] = {
        {"btnBase", txt::btnBase, "TfrmBase"},
        {"btnRegister", txt::btnRegister, "TfrmAllRegisterDevice"},
        {"btnMyDevice", txt::btnMyDevice, "TfrmMyDeviceList"},
        {"btnContorStatus", txt::btnContorStatus, "TfrmContorStatus"},
        {"btnDashboardReport", txt::btnDashboardReport, "TfrmDashboardReport"},
        {"btnGetData", txt::btnGetData, "TfrmGetReport"},
        {"btnContorSetting", txt::btnContorSetting, "TfrmContorSetting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The real screens talk to a server; a stand-in under the same name is enough here.
        registerTestScreen(QString::fromLatin1(c.className));
        auto* button = control<QToolButton>(main.get(), c.button);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), c.caption);
        // click() sends clicked without a mouse event.
        button->click();
        EXPECT_EQ(activeSheet(), QString::fromLatin1(c.className) + "_tab");
        // The tab shows at most the first 20 characters of the button's caption.
        EXPECT_EQ(tabs->tabText(tabs->currentIndex()), c.caption.left(20));
    }
    // Each button opened its own tab, seven in all.
    EXPECT_EQ(tabs->count(), 7);
    EXPECT_EQ(control<QLabel>(main.get(), "Label1")->text(), txt::Label1);
    EXPECT_EQ(main->windowTitle(), "Nemora");
    EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(main->layoutDirection(), Qt::RightToLeft);
}

TEST(EmptyScreens, AreRegisteredByClassName)
{
    // The registry is restored when restore goes out of scope, so the registrations below do not
    // leak into other tests.
    ScopedScreenRegistry restore;
    RegisterRetrievalScreens();
    for (const char* name : {"TfrmDashboardReport", "TfrmRegister"})
        EXPECT_TRUE(IsScreenRegistered(QString::fromLatin1(name))) << name;
}
