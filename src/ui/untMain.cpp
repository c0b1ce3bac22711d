/*
 * Builds the frameless main window: a top bar with its own window buttons and one button per
 * screen, a middle area where screens open as tabs over a background panel, and a footer with the
 * user, notices, date and clock. A screen button passes a class name to OpenScreen, which switches
 * to the tab whose sheet is named class name plus "_tab" or calls CreateScreen and wraps the
 * result in a new sheet. Only the current tab carries a close button, rebuilt on each tab change.
 * A one-second timer refreshes the clock, the date when the day changes, and the background panel.
 * The footer's login dialog reapplies CurrentUser through its currentUserChanged signal.
 */
#include "untMain.h"

#include "MainTexts.h"

#include "Version.h"

#include "DateProc.h"
#include "MSGs.h"
#include "untGlobals.h"
#include "ScreenRegistry.h"
#include "untLogin.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A tab caption keeps at most this many characters.
constexpr int TabCaptionLength = 20;
// Appended to a class name to name its sheet; OpenScreen finds an open screen by this name, so a
// second click on the same button reuses its tab instead of opening another.
const QString TabSuffix = QStringLiteral("_tab");


// The window's task-bar picture: the drop on the bar's blue.
QIcon nemoraWindowIcon()
{
    // 64 by 64 transparent canvas: a rounded square in Deep with radius 14, then the 48-pixel logo
    // at offset 8, leaving an 8-pixel margin on each side (8 + 48 + 8 = 64).
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(NemoraColors::Deep);
    p.drawRoundedRect(QRectF(0, 0, 64, 64), 14, 14);
    p.drawPixmap(8, 8, NemoraLogoPixmap(48));
    return QIcon(pixmap);
}
}  // namespace

TfrmMain::TfrmMain(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Nemora"));
    setWindowIcon(nemoraWindowIcon());
    setLayoutDirection(Qt::RightToLeft);
    setMinimumSize(900, 560);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildTopBar());
    root->addWidget(buildMiddle(), 1);
    root->addWidget(buildFooter());

    m_tmrMain = new QTimer(this);
    m_tmrMain->setObjectName(QStringLiteral("tmrMain"));
    m_tmrMain->setInterval(1000);
    connect(m_tmrMain, &QTimer::timeout, this, &TfrmMain::tmrMainTimer);
    m_tmrMain->start();

    // Runs after the three build calls because it writes to the top-bar buttons and the footer's
    // user label created there.
    ApplyCurrentUser();
    tmrMainTimer();   // the footer shows the time and date at once, not a second later
    fillWorkArea();
}

QWidget* TfrmMain::buildTopBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnlTop"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);

    // Window buttons at the right edge.
    auto makeWindowButton = [bar](const char* name, NemoraGlyph glyph, const QString& hint) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QLatin1String(name));
        button->setIcon(QIcon(NemoraGlyphPixmap(glyph, 48)));
        button->setIconSize(QSize(22, 22));
        button->setFixedSize(36, 36);
        button->setToolTip(hint);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    // Added first, so in the right-to-left layout these sit at the bar's right edge, before the
    // logo and the screen buttons.
    m_AdvSmoothToggleButton1 = makeWindowButton("AdvSmoothToggleButton1", NemoraGlyph::Minimise,
                                                MainText::AdvSmoothToggleButton1Hint);
    m_AdvSmoothToggleButton3 = makeWindowButton("AdvSmoothToggleButton3", NemoraGlyph::Exit,
                                                MainText::AdvSmoothToggleButton3Hint);
    connect(m_AdvSmoothToggleButton1, &QToolButton::clicked, this, &TfrmMain::AdvSmoothToggleButton1Click);
    connect(m_AdvSmoothToggleButton3, &QToolButton::clicked, this, &TfrmMain::AdvSmoothToggleButton3Click);
    row->addWidget(m_AdvSmoothToggleButton1);
    row->addWidget(m_AdvSmoothToggleButton3);
    row->addSpacing(12);

    m_imgLogo = new QLabel(bar);
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setPixmap(NemoraLogoPixmap(62));
    row->addWidget(m_imgLogo);
    auto* productName = new QLabel(QStringLiteral("Nemora"), bar);
    productName->setObjectName(QStringLiteral("lblProductName"));
    row->addWidget(productName);
    row->addSpacing(28);

    // The class name given here is what OpenScreen passes to CreateScreen and uses to name the
    // sheet.
    m_btnBase = addScreenButton(bar, "btnBase", MainText::btnBase, QStringLiteral("TfrmBase"), NemoraGlyph::BaseData);
    m_btnRegister = addScreenButton(bar, "btnRegister", MainText::btnRegister, QStringLiteral("TfrmAllRegisterDevice"),
                                    NemoraGlyph::Register);
    m_btnMyDevice = addScreenButton(bar, "btnMyDevice", MainText::btnMyDevice, QStringLiteral("TfrmMyDeviceList"),
                                    NemoraGlyph::MyDevices);
    m_btnContorStatus = addScreenButton(bar, "btnContorStatus", MainText::btnContorStatus,
                                        QStringLiteral("TfrmContorStatus"), NemoraGlyph::MeterStatus);
    m_btnDashboardReport = addScreenButton(bar, "btnDashboardReport", MainText::btnDashboardReport,
                                           QStringLiteral("TfrmDashboardReport"), NemoraGlyph::Dashboard);
    m_btnGetData = addScreenButton(bar, "btnGetData", MainText::btnGetData, QStringLiteral("TfrmGetReport"),
                                   NemoraGlyph::FetchData);
    m_btnContorSetting = addScreenButton(bar, "btnContorSetting", MainText::btnContorSetting,
                                         QStringLiteral("TfrmContorSetting"), NemoraGlyph::MeterSettings);
    for (QToolButton* button : {m_btnBase, m_btnRegister, m_btnMyDevice, m_btnContorStatus, m_btnDashboardReport,
                                m_btnGetData, m_btnContorSetting})
        row->addWidget(button);
    row->addStretch(1);
    return bar;
}

QToolButton* TfrmMain::addScreenButton(QWidget* bar, const char* name, const QString& caption,
                                       const QString& className, NemoraGlyph glyph)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setIcon(QIcon(NemoraGlyphPixmap(glyph, 72)));
    button->setIconSize(QSize(34, 34));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setMinimumSize(108, 76);
    button->setFocusPolicy(Qt::NoFocus);
    // className is captured by value; the caption is read from the button's text at click time and
    // becomes the tab caption.
    connect(button, &QToolButton::clicked, this, [this, button, className] { OpenScreen(className, button->text()); });
    return button;
}

QWidget* TfrmMain::buildMiddle()
{
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("pnlMiddle"));
    middle->setAutoFillBackground(true);
    QPalette palette = middle->palette();
    palette.setColor(QPalette::Window, NemoraColors::Foam);
    middle->setPalette(palette);
    auto* grid = new QGridLayout(middle);
    grid->setContentsMargins(8, 8, 8, 8);

    m_RzPageControl1 = new QTabWidget(middle);
    m_RzPageControl1->setObjectName(QStringLiteral("RzPageControl1"));
    m_RzPageControl1->setDocumentMode(true);
    m_RzPageControl1->setUsesScrollButtons(true);
    m_RzPageControl1->setElideMode(Qt::ElideNone);
    // Only the tab bar is styled (by its name): a rule for the tab control would reach every screen.
    m_RzPageControl1->tabBar()->setObjectName(QStringLiteral("tabsMain"));
    // Called on every change of the current tab, including removals, so the close button always
    // moves to the tab now shown.
    connect(m_RzPageControl1, &QTabWidget::currentChanged, this, [this] { updateTabCloseButton(); });

    m_pnlBk = new QFrame(middle);
    m_pnlBk->setObjectName(QStringLiteral("pnlBk"));
    auto* bk = new QVBoxLayout(m_pnlBk);
    bk->addStretch(1);
    auto* bkLogo = new QLabel(m_pnlBk);
    bkLogo->setObjectName(QStringLiteral("imgBkLogo"));
    bkLogo->setPixmap(NemoraLogoPixmap(170, NemoraColors::Sea));
    bkLogo->setAlignment(Qt::AlignCenter);
    auto* bkTitle = new QLabel(QStringLiteral("Nemora"), m_pnlBk);
    bkTitle->setObjectName(QStringLiteral("lblBkTitle"));
    bkTitle->setAlignment(Qt::AlignCenter);
    bk->addWidget(bkLogo);
    bk->addWidget(bkTitle);
    bk->addStretch(1);

    // Both fill the same area; the panel covers the empty tab control.
    grid->addWidget(m_RzPageControl1, 0, 0);
    // Both widgets occupy cell (0, 0); raise() puts the panel on top. OpenScreen and the timer
    // hide it whenever at least one tab exists.
    grid->addWidget(m_pnlBk, 0, 0);
    m_pnlBk->raise();
    return middle;
}

QWidget* TfrmMain::buildFooter()
{
    auto* footer = new QFrame(this);
    footer->setObjectName(QStringLiteral("pnlFooter"));
    footer->setMinimumHeight(40);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);

    auto label = [footer](const char* name, const QString& text = QString()) {
        auto* l = new QLabel(text, footer);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto separator = [footer](const char* name) {
        auto* line = new QFrame(footer);
        line->setObjectName(QLatin1String(name));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        return line;
    };

    m_Label3 = label("Label3", MainText::Label3);
    m_lblUserLogined = label("lblUserLogined");
    // The user name comes from the server as typed by whoever created the account.
    m_lblUserLogined->setTextFormat(Qt::PlainText);
    m_AdvSmoothButton9 = new QToolButton(footer);
    m_AdvSmoothButton9->setObjectName(QStringLiteral("AdvSmoothButton9"));
    m_AdvSmoothButton9->setText(MainText::AdvSmoothButton9);
    m_AdvSmoothButton9->setToolTip(MainText::AdvSmoothButton9Hint);
    m_AdvSmoothButton9->setIcon(QIcon(NemoraGlyphPixmap(NemoraGlyph::ChangeUser, 40)));
    m_AdvSmoothButton9->setIconSize(QSize(18, 18));
    m_AdvSmoothButton9->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_AdvSmoothButton9->setFocusPolicy(Qt::NoFocus);
    connect(m_AdvSmoothButton9, &QToolButton::clicked, this, &TfrmMain::AdvSmoothButton9Click);

    m_Label2 = label("Label2", MainText::RightsNotice);
    m_Label1 = label("Label1", MainText::Label1);
    m_lblDate = label("lblDate");
    m_lblTime = label("lblTime");
    // Sized for "00:00:00" plus 16 pixels so the clock keeps one width as its digits change each
    // second.
    m_lblTime->setMinimumWidth(m_lblTime->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 16);
    m_lblTime->setAlignment(Qt::AlignCenter);

    row->addWidget(m_Label3);
    row->addWidget(m_lblUserLogined);
    row->addSpacing(6);
    row->addWidget(m_AdvSmoothButton9);
    row->addStretch(1);
    row->addWidget(m_Label2);
    row->addStretch(1);
    row->addWidget(m_Label1);
    row->addWidget(separator("sepFooter1"));
    row->addWidget(m_lblDate);
    row->addWidget(separator("sepFooter2"));
    row->addWidget(m_lblTime);
    return footer;
}

void TfrmMain::fitFooter()
{
    // The rights notice is the one footer text that may give way: on a narrow window it is
    // hidden rather than drawn over the version and the clock.
    QWidget* footer = m_Label2->parentWidget();
    // A footer layout that is not a box layout leaves the notice as it is.
    auto* row = qobject_cast<QBoxLayout*>(footer->layout());
    if (!row)
        return;
    int others = row->contentsMargins().left() + row->contentsMargins().right();
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        if (item->widget() == m_Label2)
            continue;
        if (item->widget() && item->widget()->isHidden())
            continue;
        // Stretches add only the spacing, not a width. Example: if everything else comes to 700
        // with spacing 8 and the notice wants 300, it shows only at a window width of 700 + 300 +
        // 16 + 24 = 1040 or more.
        others += (item->spacerItem() ? 0 : item->sizeHint().width()) + row->spacing();
    }
    m_Label2->setVisible(width() >= others + m_Label2->sizeHint().width() + 2 * row->spacing() + 24);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitFooter();
}

void TfrmMain::fillWorkArea()
{
    // No primary screen leaves the geometry as it is; the available geometry excludes the task
    // bar, so the window fills the desktop without covering it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows the program asks for refit the window; spontaneous ones from the window system
    // and shows while minimised keep their current geometry.
    if (!event->spontaneous() && !isMinimized())
        fillWorkArea();
}

void TfrmMain::OpenScreen(const QString& className, const QString& caption)
{
    const QString sheetName = className + TabSuffix;
    for (int i = 0; i < m_RzPageControl1->count(); ++i) {
        if (m_RzPageControl1->widget(i)->objectName() == sheetName) {
            m_RzPageControl1->setCurrentIndex(i);
            return;
        }
    }
    // Created with this window as parent; AddScreenTab reparents it into its sheet, so the sheet
    // owns it from then on.
    QWidget* screen = CreateScreen(className, this);
    AddScreenTab(screen, className, caption);
    // Hides the background panel at once rather than waiting for the next timer tick.
    m_pnlBk->setVisible(m_RzPageControl1->count() == 0);
}

void TfrmMain::AddScreenTab(QWidget* screen, const QString& className, const QString& caption)
{
    // Has no parent until addTab takes it into the tab control; the white fill covers the Foam
    // background behind the tabs.
    auto* sheet = new QWidget;
    sheet->setObjectName(className + TabSuffix);
    sheet->setAutoFillBackground(true);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, Qt::white);
    sheet->setPalette(palette);
    auto* fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);

    // Embedded without a frame of its own; it lives and dies with its sheet.
    screen->setParent(sheet, Qt::Widget);
    fill->addWidget(screen);

    // The caption is cut to its first 20 characters; with eliding off, those 20 are shown whole
    // and the tab bar scrolls when the tabs do not fit.
    const int index = m_RzPageControl1->addTab(sheet, caption.left(TabCaptionLength));
    m_RzPageControl1->setCurrentIndex(index);
    // Shown explicitly because a widget given a new parent is hidden until shown again.
    screen->show();
}

void TfrmMain::RzPageControl1Close()
{
    // Closes the current tab, the only one with a close button; a negative index means no tabs are
    // open.
    const int index = m_RzPageControl1->currentIndex();
    if (index < 0)
        return;
    QWidget* sheet = m_RzPageControl1->widget(index);
    m_RzPageControl1->removeTab(index);
    // Deleting the sheet also deletes the screen it holds. The background panel returns on the
    // next timer tick once no tabs remain.
    delete sheet;
    // Closing any tab but the first jumps back to the first: closing tab 2 of 4 selects tab 0.
    // Closing tab 0 keeps whatever tab the control selects itself.
    if (index > 0 && m_RzPageControl1->count() > 0)
        m_RzPageControl1->setCurrentIndex(0);
}

void TfrmMain::updateTabCloseButton()
{
    QTabBar* bar = m_RzPageControl1->tabBar();
    // The style decides on which side of a tab the close button goes; the same side is used for
    // removing and placing it.
    const auto side =
        QTabBar::ButtonPosition(bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
    for (int i = 0; i < bar->count(); ++i) {
        if (QWidget* old = bar->tabButton(i, side)) {
            bar->setTabButton(i, side, nullptr);
            // deleteLater waits for the event loop, so a close button whose own click started this
            // removal is not destroyed while that signal is still being handled.
            old->deleteLater();
        }
    }
    const int current = bar->currentIndex();
    // -1 when the last tab has closed; then no close button is created.
    if (current < 0)
        return;
    auto* close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("btnTabClose"));
    close->setIcon(QIcon(NemoraGlyphPixmap(NemoraGlyph::TabClose, 36, NemoraColors::Ink)));
    close->setIconSize(QSize(14, 14));
    close->setFixedSize(18, 18);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &TfrmMain::RzPageControl1Close);
    bar->setTabButton(current, side, close);
}

void TfrmMain::tmrMainTimer()
{
    m_lblTime->setText(DateProc::NowHourMinuteSecond());
    const QString today = DateProc::TodaySolar();
    // The date label is rebuilt only when today's solar date differs from the cached one, so
    // normally once a day rather than every second.
    if (today != DateProc::CachedToday()) {
        DateProc::CachedToday() = DateProc::NormaliseSolarDate(today);
        m_lblDate->setText(DateProc::SolarLongDate(DateProc::CachedToday()));
    }
    // Keeps the background panel in step with the tab count, which also covers tabs closed by
    // RzPageControl1Close.
    m_pnlBk->setVisible(m_RzPageControl1->count() == 0);
}

void TfrmMain::ApplyCurrentUser()
{
    // The register and base-data buttons are for administrators only; every other screen button
    // stays visible for all users.
    m_btnRegister->setVisible(CurrentUser.IsAdmin);
    m_btnBase->setVisible(CurrentUser.IsAdmin);
    m_lblUserLogined->setText(CurrentUser.UserName);
}

void TfrmMain::AdvSmoothToggleButton1Click()
{
    showMinimized();
}

void TfrmMain::AdvSmoothToggleButton3Click()
{
    // Quits only when the user confirms; otherwise the window stays as it is.
    if (ShowConfirmBox(MainText::ExitQuestion))
        QCoreApplication::quit();
}

void TfrmMain::AdvSmoothButton9Click()
{
    // A modal dialog on the stack: exec() blocks until it closes, and the connection ends with the
    // dialog. A cancelled login emits nothing, so the current user and buttons stay unchanged.
    TfrmLogin login(this);
    connect(&login, &TfrmLogin::currentUserChanged, this, &TfrmMain::ApplyCurrentUser);
    login.exec();
}
