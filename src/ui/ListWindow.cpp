/*
 * Builds the window around a list screen engine: it creates the grid, the optional count label and
 * the ListScreen that takes the configuration, then fills a toolbar row and a bottom bar with
 * buttons wired to the engine's slots. Toolbar, grid and bottom bar are stacked in one vertical
 * layout, and only the grid gets stretch. addAboveGrid and splitAboveGrid later insert panels into
 * that layout just before the grid, or before the splitter once splitAboveGrid has moved the grid
 * into it.
 */
#include "ListWindow.h"

#include "ListTexts.h"
#include "NemoraStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

ListWindow::ListWindow(ListScreenConfig config, const ListWindowParts& parts, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlList"));
    // Both flags are read before the configuration is moved into the engine, since the moved-from
    // config can no longer be relied on.
    const bool counts = config.showRowCount;
    const bool exports = !config.exportPrefix.isEmpty();

    m_grd = new ListGrid(this);
    // A null label tells the engine to show no count; the bottom bar then also leaves out the
    // caption and its extra stretch.
    m_lblCount = counts ? new QLabel(this) : nullptr;
    m_list = new ListScreen(std::move(config), m_grd, m_lblCount, this);

    m_toolbar = new QHBoxLayout;
    m_toolbar->setSpacing(8);
    if (parts.refreshButton) {
        // An empty caption gives a glyph-only button, so the hint set below as tooltip is then its
        // only text.
        if (parts.refreshCaption.isEmpty())
            m_btnRefresh = NemoraStyle::GlyphButton(this, QStringLiteral("btnRefresh"), NemoraGlyph::Refresh,
                                                    parts.refreshHint);
        else
            m_btnRefresh = NemoraStyle::Button(this, QStringLiteral("btnRefresh"), parts.refreshCaption,
                                               NemoraStyle::ButtonKind::Primary);
        m_btnRefresh->setToolTip(parts.refreshHint);
        m_toolbar->addWidget(m_btnRefresh);
        connect(m_btnRefresh, &QAbstractButton::clicked, m_list, &ListScreen::btnRefreshClick);
    }

    m_bottom = new QHBoxLayout;
    m_bottom->setSpacing(6);
    if (exports) {
        m_btnExport = NemoraStyle::Button(this, QStringLiteral("AdvSmoothButton7"), ListTexts::ExportCaption);
        m_bottom->addWidget(m_btnExport);
        connect(m_btnExport, &QPushButton::clicked, m_list, &ListScreen::AdvSmoothButton7Click);
    }
    if (!parts.previewName.isEmpty()) {
        m_btnPreview = NemoraStyle::Button(this, parts.previewName, parts.previewCaption);
        m_bottom->addWidget(m_btnPreview);
    }
    m_bottom->addStretch(1);
    if (m_lblCount) {
        m_bottom->addWidget(NemoraStyle::Caption(this, ListTexts::CountCaption, QStringLiteral("lblCountCaption")));
        m_lblCount->setObjectName(QStringLiteral("lblCount"));
        m_lblCount->setProperty("kind", QStringLiteral("count"));
        m_lblCount->setTextFormat(Qt::PlainText);
        m_lblCount->setMinimumWidth(70);
        m_bottom->addWidget(m_lblCount);
        m_bottom->addStretch(1);
    }
    if (parts.navigation) {
        const std::array<NemoraGlyph, 4> glyphs{NemoraGlyph::First, NemoraGlyph::Previous, NemoraGlyph::Next,
                                                NemoraGlyph::Last};
        const std::array<QString, 4> hints{ListTexts::FirstRowHint, ListTexts::PriorRowHint,
                                           ListTexts::NextRowHint, ListTexts::LastRowHint};
        // Member pointers in the same order as the names in parts.navigation (first, previous,
        // next, last), so index i pairs a name, glyph, hint and move.
        const std::array<void (ListScreen::*)(), 4> moves{&ListScreen::First, &ListScreen::Prior, &ListScreen::Next,
                                                          &ListScreen::Last};
        for (size_t i = 0; i < 4; ++i) {
            QToolButton* button = NemoraStyle::GlyphButton(this, (*parts.navigation)[i], glyphs[i], hints[i]);
            m_bottom->addWidget(button);
            connect(button, &QToolButton::clicked, m_list, moves[i]);
        }
    }

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    m_layout->addLayout(m_toolbar);
    m_layout->addWidget(m_grd, 1);
    m_layout->addLayout(m_bottom);
}

void ListWindow::addAboveGrid(QWidget* panel, int stretch)
{
    // Once the grid sits inside the splitter it is no longer in the layout, so the panel goes
    // before the splitter instead; earlier panels thus stay above both.
    QWidget* below = m_splitter ? static_cast<QWidget*>(m_splitter) : m_grd;
    m_layout->insertWidget(m_layout->indexOf(below), panel, stretch);
}

QSplitter* ListWindow::splitAboveGrid(QWidget* panel)
{
    // Only one splitter per window.
    Q_ASSERT(!m_splitter);
    // The index is taken while the grid is still in the layout; the splitter then takes that same
    // slot, with the grid's stretch of 1.
    const int at = m_layout->indexOf(m_grd);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("splGrid"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(6);
    m_splitter->addWidget(panel);
    m_splitter->addWidget(m_grd);   // takes the grid out of the layout
    // On resize the panel keeps its height and the grid takes the rest.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_layout->insertWidget(at, m_splitter, 1);
    return m_splitter;
}
