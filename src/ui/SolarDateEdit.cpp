/*
 * Provides the Solar date box and its drop-down month calendar, with free helpers that convert
 * between yyyy/mm/dd text and year, month and day, count a month's days and place a month on a
 * 6-by-7 grid. The popup keeps the shown year and month and the selected date text, and rebuild()
 * redraws all 42 day buttons from them. The box tidies its text when the operator leaves it and
 * before opening the popup, then hands that text to the popup to choose the shown month. A clicked
 * day comes back as a signal that fills the box and is emitted again.
 */
#include "SolarDateEdit.h"

#include "NemoraStyle.h"

#include "DateProc.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Six weeks always suffice: the latest start, column 6, plus 31 days ends at cell 36 of 42.
constexpr int kWeeks = 6;
constexpr int kDaysPerWeek = 7;
// Columns start at Saturday, so column 6 is Friday. Headings and day cells mark it with the friday
// property for the style sheet.
constexpr int kFridayColumn = 6;

// Parses a run of ASCII digits; false on anything else or on overflow of a small date part.
bool ReadNumber(const QString& text, int& value)
{
    // More than six characters are refused before the loop, so the value stays at most 999999 and
    // cannot overflow an int.
    if (text.isEmpty() || text.size() > 6)
        return false;
    value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    return true;
}


// A small calendar sheet for the drop-down button, drawn so that no image file is needed.
QIcon CalendarIcon()
{
    // The icon holds the same drawing at 16, 24 and 32 pixels, so Qt can pick a sharp one for the
    // size asked.
    QIcon icon;
    for (int side : {16, 24, 32}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // u scales a 16-unit design to the pixmap: 1.0 at 16, 1.5 at 24, 2.0 at 32.
        const double u = side / 16.0;
        const QRectF sheet(1.5 * u, 2.5 * u, 13 * u, 12 * u);
        p.setPen(QPen(QColor(0x15, 0x65, 0xc0), 1.2 * u));
        p.setBrush(Qt::white);
        p.drawRoundedRect(sheet, 1.5 * u, 1.5 * u);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x15, 0x65, 0xc0));
        p.drawRect(QRectF(sheet.left(), sheet.top(), sheet.width(), 3 * u));
        p.setBrush(QColor(0x37, 0x47, 0x4f));
        // Twelve small day blocks in 3 rows of 4. The next draw repaints the block at row 2,
        // column 3 in another colour.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(3.2 * u + col * 2.6 * u, 7 * u + row * 2.4 * u, 1.6 * u, 1.4 * u));
        p.setBrush(QColor(0xc6, 0x28, 0x28));
        p.drawRect(QRectF(3.2 * u + 3 * 2.6 * u, 7 * u + 2 * 2.4 * u, 1.6 * u, 1.4 * u));
        // The painter must end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace

int SolarMonthLength(int year, int month)
{
    if (month >= 1 && month <= 6)
        return 31;
    if (month >= 7 && month <= 11)
        return 30;
    // Esfand: ask the validator, so that the calendar and the date boxes agree on leap years.
    return DateProc::IsValidSolarDate(SolarDateText(year, 12, 30)) ? 30 : 29;
}

SolarMonthGrid SolarMonthLayout(int year, int month)
{
    SolarMonthGrid grid;
    grid.year = year;
    grid.month = month;
    // The weekday of day 1 on the Saturday-first scale: a month that starts on a Monday gives 2,
    // so day 1 sits in the third cell.
    grid.firstColumn = DateProc::SolarWeekdayIndex(year, month, 1);
    grid.dayCount = SolarMonthLength(year, month);
    return grid;
}

void StepSolarMonth(int& year, int& month, int delta)
{
    // Counts months from year 0 so that a step crosses year ends. For 1402/12 plus 1: 1402*12 + 11
    // + 1 = 16836, which gives year 1403, month 1.
    int index = year * 12 + (month - 1) + delta;
    year = index / 12;
    month = index % 12 + 1;
}

QString SolarDateText(int year, int month, int day)
{
    // Each part is zero-padded: 1403, 1, 5 gives 1403/01/05.
    return QStringLiteral("%1/%2/%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

bool SplitSolarDate(const QString& text, int& year, int& month, int& day)
{
    // Only text the validator accepts is split; the checks after it guard the split itself.
    if (!DateProc::IsValidSolarDate(text))
        return false;
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    int y = 0, m = 0, d = 0;
    if (!ReadNumber(parts[0], y) || !ReadNumber(parts[1], m) || !ReadNumber(parts[2], d))
        return false;
    // The calendar shows four-digit years; a two-digit year is tidied into one before it gets here.
    if (y < 100)
        return false;
    year = y;
    month = m;
    day = d;
    return true;
}

QString TidySolarDateText(const QString& typed)
{
    // Empty text returns at once without calling the normaliser, so a cleared box stays cleared.
    if (typed.isEmpty())
        return typed;
    try {
        const QString tidy = DateProc::NormaliseSolarDate(typed);
        // Only a tidy form that is a real date replaces what was typed: "//" or a half-read date
        // would throw the operator's input away without telling what was wrong with it.
        if (DateProc::IsValidSolarDate(tidy))
            return tidy;
    } catch (const std::exception&) {
        // A part that is not a number: keep the typed text for the operator to correct.
    }
    return typed;
}

QStringList SolarWeekdayShortNames()
{
    QStringList names;
    // One heading per name, in the order DateProc lists them, which the grid treats as Saturday
    // first.
    for (const QString& name : DateProc::SolarWeekdayNames)
        names.append(name.left(1));
    return names;
}

// ---------------------------------------------------------------------------------------------

TSolarCalendarPopup::TSolarCalendarPopup(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("pnlCalendar"));
    // The popup lays out right to left whatever its parent's direction, so column 0 (Saturday) is
    // the rightmost.
    setLayoutDirection(Qt::RightToLeft);
    setFrameShape(QFrame::StyledPanel);
    // The popup is a window of its own, and this lets it take its font and palette from the date
    // box.
    setAttribute(Qt::WA_WindowPropagation);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlCalendarHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(2, 2, 2, 2);
    // In a right-to-left calendar the earlier month lies to the right.
    m_prev = new QToolButton(header);
    m_prev->setObjectName(QStringLiteral("btnPrevMonth"));
    m_prev->setText(QStringLiteral("\u25B6"));
    // Auto-repeat lets a held header button run through the months.
    m_prev->setAutoRepeat(true);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("lblMonthTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_next = new QToolButton(header);
    m_next->setObjectName(QStringLiteral("btnNextMonth"));
    m_next->setText(QStringLiteral("\u25C0"));
    m_next->setAutoRepeat(true);
    headerRow->addWidget(m_prev);
    headerRow->addWidget(m_title, 1);
    headerRow->addWidget(m_next);
    outer->addWidget(header);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const QStringList shortNames = SolarWeekdayShortNames();
    for (int col = 0; col < kDaysPerWeek; ++col) {
        // value() gives an empty heading if fewer than seven names are listed, instead of reading
        // past the list.
        auto* heading = new QLabel(shortNames.value(col), this);
        heading->setObjectName(QStringLiteral("lblWeekday%1").arg(col));
        heading->setToolTip(DateProc::SolarWeekdayNames.value(col));
        heading->setAlignment(Qt::AlignCenter);
        heading->setProperty("weekday", true);
        heading->setProperty("friday", col == kFridayColumn);
        grid->addWidget(heading, 0, col);
    }
    // The 42 cells are made once. rebuild() resets their day, text, state and visibility for each
    // month instead of creating new buttons.
    for (int i = 0; i < kWeeks * kDaysPerWeek; ++i) {
        auto* cell = new QPushButton(this);
        // Day cells never take keyboard focus, so clicking one leaves focus where it was.
        cell->setFocusPolicy(Qt::NoFocus);
        NemoraStyle::SetKind(cell, NemoraStyle::Kind::CalendarDay);
        cell->setProperty("friday", i % kDaysPerWeek == kFridayColumn);
        grid->addWidget(cell, 1 + i / kDaysPerWeek, i % kDaysPerWeek);
        connect(cell, &QPushButton::clicked, this, [this, cell]() {
            // Blank cells carry day 0, so a click on one does nothing (they are disabled as well).
            const int day = cell->property("day").toInt();
            if (day < 1)
                return;
            const QString date = SolarDateText(m_year, m_month, day);
            m_selected = date;
            hide();
            // Emitted after hiding, so a slot that reacts to the choice finds the popup already
            // closed.
            emit dateChosen(date);
        });
        m_cells.append(cell);
    }
    outer->addLayout(grid);

    connect(m_prev, &QToolButton::clicked, this, [this]() { stepMonth(-1); });
    connect(m_next, &QToolButton::clicked, this, [this]() { stepMonth(1); });

    // An empty date shows today's month with nothing selected.
    setSelectedDate(QString());
}

void TSolarCalendarPopup::setSelectedDate(const QString& selected)
{
    int y = 0, m = 0, d = 0;
    // A valid date is rewritten through SolarDateText, so the selection compares equal with the
    // cells' zero-padded texts.
    if (SplitSolarDate(selected, y, m, d)) {
        m_selected = SolarDateText(y, m, d);
    } else {
        m_selected.clear();
        // If today's text cannot be split, the popup falls back to year 1400, month 1.
        if (!SplitSolarDate(DateProc::TodaySolar(), y, m, d)) {
            y = 1400;
            m = 1;
        }
    }
    m_year = y;
    m_month = m;
    rebuild();
}

void TSolarCalendarPopup::stepMonth(int delta)
{
    // m_selected is kept, so the selected day is marked again when stepping back to its month.
    StepSolarMonth(m_year, m_month, delta);
    rebuild();
}

QString TSolarCalendarPopup::headerText() const
{
    // Month names are indexed from 0, hence m_month - 1. A name missing from the list leaves only
    // a space and the year.
    return DateProc::SolarMonthNames.value(m_month - 1) + QLatin1Char(' ') + QString::number(m_year);
}

QPushButton* TSolarCalendarPopup::dayButton(int day) const
{
    // The day >= 1 test stops a request for day 0 from matching the blank cells, which carry 0.
    for (QPushButton* cell : m_cells)
        if (cell->property("day").toInt() == day && day >= 1)
            return cell;
    return nullptr;
}

void TSolarCalendarPopup::rebuild()
{
    m_title->setText(headerText());
    const SolarMonthGrid grid = SolarMonthLayout(m_year, m_month);
    const QString today = DateProc::TodaySolar();
    for (int i = 0; i < m_cells.size(); ++i) {
        QPushButton* cell = m_cells[i];
        // Cell i holds day i - firstColumn + 1. With firstColumn 2, cells 0 and 1 are blank and
        // cell 2 is day 1. A month that starts at column 5 with 31 days ends at cell 35, past the
        // first 35 cells, so the sixth row shows.
        const int day = i - grid.firstColumn + 1;
        const bool inMonth = day >= 1 && day <= grid.dayCount;
        const QString date = inMonth ? SolarDateText(m_year, m_month, day) : QString();
        cell->setProperty("day", inMonth ? day : 0);
        cell->setObjectName(inMonth ? QStringLiteral("btnDay%1").arg(day) : QStringLiteral("btnDayBlank"));
        cell->setText(inMonth ? QString::number(day) : QString());
        cell->setEnabled(inMonth);
        // Dates compare as text, so today and the selection must use the same zero-padded
        // yyyy/mm/dd form.
        cell->setProperty("today", inMonth && date == today);
        cell->setProperty("selected", inMonth && date == m_selected);
        cell->setToolTip(date);
        // The last week row is only needed by months that spill into it.
        cell->setVisible(i < kDaysPerWeek * 5 || grid.firstColumn + grid.dayCount > kDaysPerWeek * 5);
        // Changed dynamic properties do not restyle a widget on their own. Unpolish and polish
        // make the style sheet read today, selected and friday again.
        cell->style()->unpolish(cell);
        cell->style()->polish(cell);
    }
}

void TSolarCalendarPopup::keyPressEvent(QKeyEvent* event)
{
    // Keys other than these three get QFrame's own handling.
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_PageUp:
        stepMonth(-1);
        return;
    case Qt::Key_PageDown:
        stepMonth(1);
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------

TSolarDateEdit::TSolarDateEdit(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("edtDate"));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setPlaceholderText(QStringLiteral("yyyy/mm/dd"));
    const QFontMetrics fm(m_edit->font());
    // Wide enough for a full date in the box's font, plus 24 pixels of room.
    m_edit->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("0000/00/00")) + 24);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("btnDropDown"));
    m_button->setIcon(CalendarIcon());
    m_button->setIconSize(QSize(16, 16));
    // The drop button takes no focus, so clicking it leaves keyboard focus in the text box.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolButtonStyle(Qt::ToolButtonIconOnly);

    row->addWidget(m_edit, 1);
    row->addWidget(m_button);
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The popup is a child of the box, so it goes when the box does; as a Qt::Popup it still shows
    // as its own window.
    m_popup = new TSolarCalendarPopup(this);

    connect(m_edit, &QLineEdit::editingFinished, this, [this]() {
        // Tidied before the signal, so listeners read the tidied text.
        tidy();
        emit editingFinished();
    });
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Refreshing on every change clears the red tint as soon as the operator types, because
        // the box then has focus.
        updateFrame();
        emit textChanged(t);
    });
    connect(m_button, &QToolButton::clicked, this, &TSolarDateEdit::showPopup);
    connect(m_popup, &TSolarCalendarPopup::dateChosen, this, [this](const QString& date) {
        // Setting the text emits textChanged (when the text differs) before dateChosen goes out.
        m_edit->setText(date);
        m_edit->setFocus(Qt::PopupFocusReason);
        emit dateChosen(date);
    });

    // The filter sees the text box's keys first, to catch the F4 and Alt+Down shortcuts.
    m_edit->installEventFilter(this);
    updateFrame();
}

QString TSolarDateEdit::text() const
{
    return m_edit->text();
}

void TSolarDateEdit::setText(const QString& text)
{
    m_edit->setText(text);
    updateFrame();
}

bool TSolarDateEdit::hasAcceptableText() const
{
    const QString t = m_edit->text();
    return t.isEmpty() || DateProc::IsValidSolarDate(t);
}

void TSolarDateEdit::showPopup()
{
    // Tidy first, so that a typed 14030105 opens on its month.
    tidy();
    // The popup opens on the month of the tidied text, or on today's month when the text is not a
    // date.
    m_popup->setSelectedDate(m_edit->text());
    // adjustSize first, because the sixth week row may have appeared or vanished, and the
    // placement below needs the new size.
    m_popup->adjustSize();
    const QSize size = m_popup->sizeHint();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Below the box, lined up with its right edge in right-to-left layouts and with its left edge
    // otherwise.
    QPoint at = mapToGlobal(QPoint(rtl ? width() - size.width() : 0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect avail = screen->availableGeometry();
        // A popup that would run past the bottom of the screen goes above the box instead, its
        // bottom at the box's top.
        if (at.y() + size.height() > avail.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
        // X is clamped onto the screen. qMax keeps the upper bound at or beyond the left edge, so
        // a popup wider than the screen starts at the left edge.
        at.setX(qBound(avail.left(), at.x(), qMax(avail.left(), avail.right() - size.width())));
        // A popup moved above the box could start off the top of the screen; it is pulled down to
        // the top edge.
        at.setY(qMax(avail.top(), at.y()));
    }
    m_popup->move(at);
    m_popup->show();
}

void TSolarDateEdit::hidePopup()
{
    m_popup->hide();
}

bool TSolarDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only these two keys are eaten; every other key reaches the text box as usual.
        if (key->key() == Qt::Key_F4 || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier))) {
            showPopup();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSolarDateEdit::tidy()
{
    const QString typed = m_edit->text();
    const QString tidy = TidySolarDateText(typed);
    // Writing only a changed text avoids a needless textChanged.
    if (tidy != typed)
        m_edit->setText(tidy);
    updateFrame();
}

void TSolarDateEdit::updateFrame()
{
    // A red tint tells the operator the text is not a date; it is never silently discarded.
    QPalette pal = palette();
    // The tint and the format tooltip wait until the box loses focus, so the operator is not
    // flagged while typing.
    if (!hasAcceptableText() && !m_edit->hasFocus()) {
        pal.setColor(QPalette::Base, QColor(0xff, 0xeb, 0xee));
        pal.setColor(QPalette::Text, QColor(0xb7, 0x1c, 0x1c));
        m_edit->setToolTip(QStringLiteral("yyyy/mm/dd"));
    } else {
        m_edit->setToolTip(QString());
    }
    // Acceptable text gets the widget's own palette back, which clears an earlier tint.
    m_edit->setPalette(pal);
}
