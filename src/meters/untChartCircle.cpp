/*
 * Builds the pie chart window. The constructor lays out a fixed-width legend of PieSlotCount label
 * and box pairs beside a chart view, edging each box with its slice's colour. FormShow, run on the
 * first show, turns the source rows into PieChartData and refills both the legend and the chart.
 * Slot k of the data drives legend row k-1 and, unless hidden, one slice whose colour matches that
 * box's edge. A hidden slot hides its legend row and adds no slice.
 */
#include "untChartCircle.h"

#include "NemoraStyle.h"

#include "MetersTexts.h"

#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QVBoxLayout>

namespace {

// One colour per legend slot; the slot's box carries the colour of its slice.
const QColor kSliceColours[PieSlotCount] = {
    QColor(0x15, 0x65, 0xc0), QColor(0x00, 0x89, 0x7b), QColor(0xf9, 0xa8, 0x25), QColor(0xd8, 0x43, 0x15),
    QColor(0x6a, 0x1b, 0x9a), QColor(0x2e, 0x7d, 0x32), QColor(0x54, 0x6e, 0x7a),
};

}  // namespace

TfrmChartCircle::TfrmChartCircle(QWidget* owner)
    : TChartWindowBase(owner, QStringLiteral("frmChartCircle"), ChartCircleText::Caption, Qt::RightToLeft)
{
    auto* body = new QHBoxLayout;
    body->setSpacing(10);

    auto* legend = new QFrame(this);
    legend->setObjectName(QStringLiteral("pnlLegend"));
    legend->setFrameShape(QFrame::StyledPanel);
    NemoraStyle::SetKind(legend, NemoraStyle::Kind::Strip);
    legend->setFixedWidth(290);
    auto* slotLayout = new QVBoxLayout(legend);
    slotLayout->setContentsMargins(10, 10, 10, 10);
    slotLayout->setSpacing(3);
    for (int k = 0; k < PieSlotCount; ++k) {
        m_lbl[k] = new QLabel(ChartCircleText::SlotInitial, legend);
        m_lbl[k]->setObjectName(QStringLiteral("lbl%1").arg(k + 1));
        m_lbl[k]->setTextFormat(Qt::PlainText);   // a slot names its period by the server's dates
        m_edt[k] = new QLineEdit(legend);
        m_edt[k]->setObjectName(QStringLiteral("edt%1").arg(k + 1));
        m_edt[k]->setReadOnly(true);
        m_edt[k]->setAlignment(Qt::AlignCenter);
        m_edt[k]->setFocusPolicy(Qt::ClickFocus);
        // %1 is the slot colour's #rrggbb name, drawn as a 10-pixel right border that ties the box
        // to its slice.
        m_edt[k]->setStyleSheet(QStringLiteral(
            "QLineEdit { background: white; border: 1px solid #c5ced8; border-right: 10px solid %1;"
            " padding: 3px; font-weight: bold; }").arg(kSliceColours[k].name()));
        slotLayout->addWidget(m_lbl[k]);
        slotLayout->addWidget(m_edt[k]);
        slotLayout->addSpacing(6);
    }
    slotLayout->addStretch(1);
    body->addWidget(legend);

    auto* view = new QChartView(NewChart(), this);
    adoptChartView(view);
    body->addWidget(view, 1);

    chartLayout()->addLayout(body, 1);
}

TfrmChartCircle* TfrmChartCircle::Open(QWidget* owner, const QString& reportType, int reportCount,
                                       const ConsumptionRows& daily, const ConsumptionRows& weekly,
                                       const ConsumptionRows& monthly)
{
    return OpenChart<TfrmChartCircle>(owner, reportType, reportCount, daily, weekly, monthly);
}

void TfrmChartCircle::FormShow()
{
    m_data = BuildPieChartData(fReportType, sourceRows());
    // With unknown data the window stays as built: the initial slot texts and an empty chart.
    if (!m_data.known)
        return;

    QChartView* view = this->view();
    QChart* chart = view->chart();
    // Updates are held off while the series is swapped, so the view never paints a half-filled
    // pie.
    view->setUpdatesEnabled(false);
    // removeAllSeries also deletes the previous pie, so a second call rebuilds the chart rather
    // than adding to it.
    chart->removeAllSeries();

    auto* series = new QPieSeries;
    series->setObjectName(QStringLiteral("serConsumed"));
    series->setPieSize(0.78);
    // The data counts slots from 1, while the label, box and colour arrays count from 0.
    for (int k = 1; k <= PieSlotCount; ++k) {
        const bool hidden = m_data.slotHidden(k);
        m_lbl[k - 1]->setVisible(!hidden);
        m_edt[k - 1]->setVisible(!hidden);
        if (hidden)
            continue;
        const PieSlot& slot = m_data.pieSlots.at(k - 1);
        m_lbl[k - 1]->setText(slot.label);
        m_edt[k - 1]->setText(slot.box);
        // The slice is named by the box text and sized by sliceValue; the pie shares out the
        // total, so each angle is that value over the sum of the shown slots.
        QPieSlice* slice = series->append(slot.box, slot.sliceValue());
        slice->setColor(kSliceColours[k - 1]);
        slice->setBorderColor(Qt::white);
        slice->setBorderWidth(2);
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setLabelColor(Qt::white);
        QFont f = slice->labelFont();
        f.setBold(true);
        // The label font grows by 15% but never drops below 10 points: a 9-point font becomes
        // 10.35, while a 6-point font (6.9) becomes 10.
        f.setPointSizeF(qMax(10.0, f.pointSizeF() * 1.15));
        slice->setLabelFont(f);
    }
    chart->addSeries(series);

    view->setFocus();
    heading()->setText(m_data.heading);
    view->setUpdatesEnabled(true);
}
