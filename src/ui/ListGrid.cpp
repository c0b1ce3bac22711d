/*
 * Shows a ListCursor in a table whose model maps view rows to cursor rows, either flat or as a
 * collapsible tree built from key and parent fields. The model serves text, check state,
 * alignment, and a row tint and tip. ListHeader draws two-level titles and grows taller to make
 * room for the search bar. ListDelegate draws check boxes where the column alignment says and
 * draws tree cells with their branch mark. ListGrid owns the model and keeps sort markers,
 * per-column filters and the search text; it pushes filters and search into the cursor, reopens
 * the cursor and reloads the model. beginUpdate and endUpdate keep the model empty while the
 * cursor reloads, and a search that arrived in the meantime is applied at the end.
 * TMyDBGridEhCenter builds the cell menu that sets or clears a column filter.
 */
#include "ListGrid.h"

#include "ListTexts.h"
#include "NemoraArt.h"
#include "NemoraStyle.h"

#include <QApplication>
#include <climits>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

// The column titles, taller by the search bar while it is open: the table view reserves the
// titles' height above its rows, so the bar gets its room from the same layout pass, and the
// grid then puts the titles below the bar.
class ListHeader : public QHeaderView {
public:
    explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
    // openSearch and closeSearch set this value and then call updateGeometries, so the view picks
    // up the new size hint.
    void setExtraHeight(int height) { m_extra = height; }
    int extraHeight() const { return m_extra; }
    // The titles' own height, as the table view clamps it.
    int titlesHeight() const
    {
        // Applies the same clamp the view applies, but to the hint without the bar. For example,
        // minimum 0, hint 24 and a large maximum give 24. placeSearchBar and titleBand use this
        // instead of height(), which includes the bar.
        return qMin(qMax(minimumHeight(), QHeaderView::sizeHint().height()), maximumHeight());
    }
    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        // The table view reserves the header's hinted height above the rows. Adding the bar's
        // height here makes that room in the same layout pass.
        size.rheight() += m_extra;
        return size;
    }

    // The upper title of a two-level column and the span of its band in viewport coordinates:
    // the visual neighbours (hidden ones skipped) with the same upper title.
    QString bandOf(int logical, int& left, int& right) const
    {
        const QString upper = model() ? model()->headerData(logical, Qt::Horizontal, ListModel::UpperTitleRole).toString()
                                      : QString();
        // A single-level title, or a hidden column, has no band, and the caller paints it the
        // normal way.
        if (upper.isEmpty() || isSectionHidden(logical))
            return QString();
        const auto same = [&](int visual) {
            const int l = logicalIndex(visual);
            return l >= 0 && model()->headerData(l, Qt::Horizontal, ListModel::UpperTitleRole).toString() == upper;
        };
        int first = visualIndex(logical);
        int last = first;
        // Walks outward from the column over neighbours that share the upper title. Hidden
        // neighbours are passed over, so a hidden column inside a band does not split it in two.
        while (first > 0 && (isSectionHidden(logicalIndex(first - 1)) || same(first - 1)))
            --first;
        while (last + 1 < count() && (isSectionHidden(logicalIndex(last + 1)) || same(last + 1)))
            ++last;
        // Starts from the extremes so the first visible member sets both ends. For example,
        // sections at x=0 width 80 and x=80 width 60 give left 0 and right 140.
        left = INT_MAX;
        right = INT_MIN;
        for (int v = first; v <= last; ++v) {
            const int l = logicalIndex(v);
            if (isSectionHidden(l) || !same(v))
                continue;
            const int x = sectionViewportPosition(l);
            left = qMin(left, x);
            right = qMax(right, x + sectionSize(l));
        }
        return upper;
    }

protected:
    // A two-level title: the upper half drawn as one band over the columns that share it (each
    // section draws its slice of it), the lower half as the column's own title.
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override
    {
        int left = 0, right = 0;
        const QString upper = bandOf(logical, left, right);
        if (upper.isEmpty()) {
            QHeaderView::paintSection(painter, rect, logical);
            return;
        }
        const QString display = model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        // indexOf returns -1 when there is no newline, so mid(0) keeps the whole text. The display
        // text also carries any sort marker, which therefore lands on the lower line.
        const QString lower = display.mid(display.indexOf(QLatin1Char('\n')) + 1);
        // The height is split in two: 48 gives 24 and 24, while 49 gives a top of 24 and a bottom
        // of 25.
        const int band = rect.height() / 2;
        const QRect top(rect.left(), rect.top(), rect.width(), band);
        const QRect bottom(rect.left(), rect.top() + band, rect.width(), rect.height() - band);
        // The upper title is laid out over the whole band but clipped to this section's top half.
        // Each section paints its slice, and the slices join into one centred title.
        drawTitle(painter, top, QRect(left, rect.top(), right - left, band), upper, logical);
        drawTitle(painter, bottom, bottom, lower, logical);
    }

private:
    void drawTitle(QPainter* painter, const QRect& clip, const QRect& area, const QString& text, int logical) const
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = area;
        option.section = logical;
        option.text = text;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        painter->save();
        // The clip is combined with any clip already set, and save/restore keeps it from reaching
        // the next section's painting.
        painter->setClipRect(clip, Qt::IntersectClip);
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
    }

    int m_extra = 0;
};

namespace {
// This is the pause after the last keystroke before the search applies; setSearchDelay changes it.
constexpr int DefaultSearchDelayMs = 250;
constexpr int TreeIndent = 18;   // per level of the tree display
constexpr int TreeMark = 16;     // the branch mark's square

// The branch mark of a tree row in its cell, after the indent of its level from the leading
// edge (the right, right to left).
QRect treeMarkRect(const QRect& cell, int depth, Qt::LayoutDirection direction)
{
    // At depth 2 the offset is 38. Left to right, the mark spans left+38 to left+53; right to
    // left, it starts at right-38-16+1.
    const int offset = depth * TreeIndent + 2;
    const int top = cell.top() + (cell.height() - TreeMark) / 2;
    if (direction == Qt::RightToLeft)
        return QRect(cell.right() - offset - TreeMark + 1, top, TreeMark, TreeMark);
    return QRect(cell.left() + offset, top, TreeMark, TreeMark);
}

// The rest of the cell, where the text of a tree row goes.
QRect treeTextRect(const QRect& cell, int depth, Qt::LayoutDirection direction)
{
    // The room taken is depth*18 + 22, the same figure fitColumns adds to the tree column's width.
    const int used = depth * TreeIndent + TreeMark + 6;
    return direction == Qt::RightToLeft ? cell.adjusted(0, 0, -used, 0) : cell.adjusted(used, 0, 0, 0);
}

// A filled triangle: pointing down when open, towards the reading direction when closed.
void paintBranchMark(QPainter* painter, const QRect& mark, bool expanded, Qt::LayoutDirection direction,
                     const QColor& colour)
{
    const QPointF c = QRectF(mark).center();
    // The triangle's half-size is 28% of the mark: about 4.5 px for the 16-px square.
    const qreal r = mark.width() * 0.28;
    QPolygonF triangle;
    if (expanded)
        triangle << QPointF(c.x() - r, c.y() - r * 0.6) << QPointF(c.x() + r, c.y() - r * 0.6) << QPointF(c.x(), c.y() + r * 0.8);
    else if (direction == Qt::RightToLeft)
        triangle << QPointF(c.x() + r * 0.6, c.y() - r) << QPointF(c.x() + r * 0.6, c.y() + r) << QPointF(c.x() - r * 0.8, c.y());
    else
        triangle << QPointF(c.x() - r * 0.6, c.y() - r) << QPointF(c.x() - r * 0.6, c.y() + r) << QPointF(c.x() + r * 0.8, c.y());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->drawPolygon(triangle);
    painter->restore();
}

// Check boxes drawn where the column's alignment puts them, instead of at the leading edge
// where a plain item view draws its indicator.
class ListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const auto* model = qobject_cast<const ListModel*>(index.model());
        // The tree column of a tree model is painted entirely by paintTreeCell, including its
        // text.
        if (model && model->isTree() && index.column() == model->tree().column) {
            paintTreeCell(painter, opt, index, *model);
            return;
        }
        if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        // Only the indicator's size comes from the style; its position comes from checkBoxRect,
        // which uses the column's alignment.
        const QSize indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget).size();

        QStyleOptionViewItem cell(opt);   // background, selection and focus, without the box
        // The style first draws the cell's background, selection and focus with the box and text
        // removed. The box is then drawn on its own at the aligned place.
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        cell.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        QStyleOptionViewItem box(opt);
        box.rect = ListGrid::checkBoxRect(opt.rect, indicator, opt.displayAlignment, opt.direction);
        // Focus is removed from the box so the focus frame is drawn only around the cell.
        box.state &= ~QStyle::State_HasFocus;
        // Converts the model's check state into the style's on, off and partial flags.
        switch (opt.checkState) {
        case Qt::Unchecked: box.state |= QStyle::State_Off; break;
        case Qt::PartiallyChecked: box.state |= QStyle::State_NoChange; break;
        case Qt::Checked: box.state |= QStyle::State_On; break;
        }
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

private:
    void paintTreeCell(QPainter* painter, const QStyleOptionViewItem& opt, const QModelIndex& index,
                       const ListModel& model) const
    {
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QStyleOptionViewItem cell(opt);   // background and selection over the whole cell
        cell.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        const int level = model.depth(index.row());
        // Only rows that have children get a branch mark. Leaves keep the same indent, so their
        // text lines up with their siblings' text.
        if (model.hasChildren(index.row())) {
            const bool selected = opt.state & QStyle::State_Selected;
            paintBranchMark(painter, treeMarkRect(opt.rect, level, opt.direction), model.isExpanded(index.row()),
                            opt.direction, selected ? opt.palette.color(QPalette::HighlightedText) : NemoraColors::Deep);
        }
        QStyleOptionViewItem text(opt);
        text.rect = treeTextRect(opt.rect, level, opt.direction);
        // The text starts at the leading edge after the indent, whatever the column's own
        // alignment is, and it is elided to fit the width that remains.
        text.displayAlignment = Qt::AlignLeading | Qt::AlignVCenter;
        text.backgroundBrush = Qt::NoBrush;
        text.state &= ~(QStyle::State_HasFocus);
        style->drawItemText(painter, text.rect, int(text.displayAlignment), text.palette, true,
                            text.fontMetrics.elidedText(text.text, Qt::ElideRight, text.rect.width()),
                            (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text);
    }
};

// The search glyph (a lens with its handle) and the bar's close cross, drawn so that no icon
// theme is needed.
QPixmap searchGlyph(int size, bool cross)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen width scales with the size but never goes below 1.5: a 16-px glyph gets about 1.78.
    QPen pen(NemoraColors::Deep, qMax(1.5, size / 9.0), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const qreal s = size;
    if (cross) {
        painter.drawLine(QPointF(s * 0.28, s * 0.28), QPointF(s * 0.72, s * 0.72));
        painter.drawLine(QPointF(s * 0.72, s * 0.28), QPointF(s * 0.28, s * 0.72));
    } else {
        // The lens circle covers 0.14 to 0.64 of the square, and the handle runs from 0.57 to 0.86
        // along the diagonal.
        painter.drawEllipse(QRectF(s * 0.14, s * 0.14, s * 0.5, s * 0.5));
        painter.drawLine(QPointF(s * 0.57, s * 0.57), QPointF(s * 0.86, s * 0.86));
    }
    return pixmap;
}
}  // namespace

// --- ListModel ------------------------------------------------------------------------------

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListModel::setSource(ListCursor* cursor, const ListColumns* columns)
{
    beginResetModel();
    m_cursor = cursor;
    m_columns = columns;
    // The sort-marker suffixes are dropped with the old source. ListGrid::setSource sets new ones
    // after this call.
    m_markerTexts.clear();
    countRows();
    endResetModel();
}

void ListModel::countRows()
{
    // A suspended model, or a missing or closed cursor, shows no rows.
    const bool shown = !m_suspended && m_cursor && m_cursor->isOpen();
    if (!isTree()) {
        m_rows = shown ? m_cursor->count() : 0;
        return;
    }
    if (shown)
        buildTree();
    else {
        // With no rows shown, the tree structure is cleared. m_expanded is kept, so the tree
        // reopens the same way on resume.
        m_keys.clear();
        m_parent.clear();
        m_children.clear();
        m_roots.clear();
        m_depth.clear();
        m_shown.clear();
        m_maxDepth = 0;
    }
    m_rows = int(m_shown.size());
}

void ListModel::buildTree()
{
    const int n = m_cursor->count();
    m_keys.assign(size_t(n), QString());
    m_parent.assign(size_t(n), -1);
    m_children.assign(size_t(n), {});
    m_roots.clear();
    m_depth.assign(size_t(n), 0);
    QHash<QString, int> byKey;
    std::vector<QString> parents(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const RowView row = m_cursor->row(i);
        m_keys[size_t(i)] = row.text(m_tree.keyField);
        parents[size_t(i)] = row.text(m_tree.parentField);
        // Empty keys are not indexed, and a repeated key stays with its first row. A parent key
        // that occurs twice therefore links children to the earlier of the two rows.
        if (!m_keys[size_t(i)].isEmpty() && !byKey.contains(m_keys[size_t(i)]))
            byKey.insert(m_keys[size_t(i)], i);
    }
    for (int i = 0; i < n; ++i) {
        // A parent key that matches no row makes the row a top-level row, and so does a row that
        // names itself as its parent.
        const int parent = parents[size_t(i)].isEmpty() ? -1 : byKey.value(parents[size_t(i)], -1);
        m_parent[size_t(i)] = parent == i ? -1 : parent;
    }
    // A chain of parents that loops has no top: its first row in order stands at the top level.
    std::vector<char> state(size_t(n), 0);   // 0 unvisited, 1 on the current walk, 2 done
    // For example, with parents 0→1, 1→2 and 2→0, the walk from row 0 marks 0, 1 and 2 and then
    // meets 0 again. Row 0 loses its parent and becomes a root, with 2 under it and 1 under 2.
    for (int i = 0; i < n; ++i) {
        std::vector<int> walk;
        int r = i;
        while (r >= 0 && state[size_t(r)] == 0) {
            state[size_t(r)] = 1;
            walk.push_back(r);
            r = m_parent[size_t(r)];
        }
        if (r >= 0 && state[size_t(r)] == 1)
            m_parent[size_t(r)] = -1;
        for (int w : walk)
            state[size_t(w)] = 2;
    }
    // Roots and each row's children are listed in cursor order.
    for (int i = 0; i < n; ++i) {
        if (m_parent[size_t(i)] < 0)
            m_roots.push_back(i);
        else
            m_children[size_t(m_parent[size_t(i)])].push_back(i);
    }
    layoutTree();
}

void ListModel::layoutTree()
{
    m_shown.clear();
    m_maxDepth = 0;
    // Depth first without recursion: a deep tree cannot exhaust the stack.
    std::vector<std::pair<int, int>> stack;   // (row, depth)
    // Roots and children are pushed in reverse, so they pop in cursor order. The result is a
    // pre-order listing: each parent, then its shown descendants.
    for (auto it = m_roots.rbegin(); it != m_roots.rend(); ++it)
        stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        const auto [row, level] = stack.back();
        stack.pop_back();
        m_shown.push_back(row);
        m_depth[size_t(row)] = level;
        m_maxDepth = qMax(m_maxDepth, level);
        // Expansion is looked up by key text, not by row number, so it survives a reload as long
        // as the keys stay the same.
        if (!m_expanded.contains(m_keys[size_t(row)]))
            continue;
        const std::vector<int>& children = m_children[size_t(row)];
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.emplace_back(*it, level + 1);
    }
    m_rows = int(m_shown.size());
}

void ListModel::setTree(const TreeLinks& tree)
{
    beginResetModel();
    m_tree = tree;
    // New tree links start with every row collapsed.
    m_expanded.clear();
    countRows();
    endResetModel();
}

int ListModel::sourceRow(int row) const
{
    if (row < 0 || row >= m_rows)
        return -1;
    // In flat mode view row and cursor row are the same. Out-of-range rows give -1.
    return isTree() ? m_shown[size_t(row)] : row;
}

int ListModel::rowOfSource(int sourceRow) const
{
    if (!isTree())
        return (sourceRow >= 0 && sourceRow < m_rows) ? sourceRow : -1;
    // Tree mode uses a linear search. A row hidden under a collapsed parent gives -1.
    const auto it = std::find(m_shown.begin(), m_shown.end(), sourceRow);
    return it == m_shown.end() ? -1 : int(it - m_shown.begin());
}

int ListModel::rootOf(int sourceRow) const
{
    if (!isTree() || sourceRow < 0 || sourceRow >= int(m_parent.size()))
        return sourceRow;
    // buildTree breaks every loop of parents, so this walk always reaches a root.
    while (m_parent[size_t(sourceRow)] >= 0)
        sourceRow = m_parent[size_t(sourceRow)];
    return sourceRow;
}

int ListModel::depth(int row) const
{
    const int source = isTree() ? sourceRow(row) : -1;
    return source < 0 ? 0 : m_depth[size_t(source)];
}

bool ListModel::hasChildren(int row) const
{
    const int source = isTree() ? sourceRow(row) : -1;
    return source >= 0 && !m_children[size_t(source)].empty();
}

bool ListModel::isExpanded(int row) const
{
    const int source = isTree() ? sourceRow(row) : -1;
    return source >= 0 && m_expanded.contains(m_keys[size_t(source)]);
}

void ListModel::setExpanded(int row, bool expanded)
{
    const int source = isTree() ? sourceRow(row) : -1;
    // Out-of-range rows, and rows already in the requested state, cause no model reset.
    if (source < 0 || m_expanded.contains(m_keys[size_t(source)]) == expanded)
        return;
    beginResetModel();
    if (expanded)
        m_expanded.insert(m_keys[size_t(source)]);
    else
        m_expanded.remove(m_keys[size_t(source)]);
    layoutTree();
    endResetModel();
}

void ListModel::setAllExpanded(bool expanded)
{
    if (!isTree())
        return;
    beginResetModel();
    // Expanding everything stores the key of every row that has children. Collapsing empties the
    // set, leaving only the roots shown.
    m_expanded.clear();
    if (expanded)
        for (size_t i = 0; i < m_keys.size(); ++i)
            if (!m_children[i].empty())
                m_expanded.insert(m_keys[i]);
    // With no keys there is no tree to lay out, because the model is suspended or the cursor is
    // closed.
    if (!m_keys.empty())
        layoutTree();
    endResetModel();
}

int ListModel::reveal(int sourceRow)
{
    if (!isTree())
        return rowOfSource(sourceRow);
    if (sourceRow < 0 || sourceRow >= int(m_keys.size()))
        return -1;
    bool changed = false;
    // Every collapsed ancestor is opened so the row becomes visible, and the model resets at most
    // once.
    for (int p = m_parent[size_t(sourceRow)]; p >= 0; p = m_parent[size_t(p)])
        if (!m_expanded.contains(m_keys[size_t(p)])) {
            m_expanded.insert(m_keys[size_t(p)]);
            changed = true;
        }
    if (changed) {
        beginResetModel();
        layoutTree();
        endResetModel();
    }
    return rowOfSource(sourceRow);
}

void ListModel::suspend()
{
    // A second call does nothing. ListGrid counts nesting itself and only suspends on the
    // outermost beginUpdate.
    if (m_suspended)
        return;
    beginResetModel();
    m_suspended = true;
    countRows();
    endResetModel();
}

void ListModel::resume()
{
    m_suspended = false;
    // Resuming recounts from the cursor, which rebuilds the tree from the current rows.
    reload();
}

void ListModel::reload()
{
    beginResetModel();
    countRows();
    endResetModel();
}

void ListModel::setMarkerTexts(const QStringList& suffixes)
{
    m_markerTexts = suffixes;
    // Only the titles change, so a header-changed signal is enough; there is no reset.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !m_columns) ? 0 : m_columns->count();
}

QString ListModel::cellText(int row, int column) const
{
    if (!m_columns || row < 0 || row >= m_rows || column < 0 || column >= m_columns->count())
        return QString();
    const RowView view = m_cursor->row(sourceRow(row));
    if (!view.isValid())
        return QString();
    return m_columns->displayText(column, view);
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_columns || index.row() >= m_rows)
        return QVariant();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // A check-box column shows no text; its value comes only through CheckStateRole.
        if (m_columns->isCheckBox(column))
            return QVariant();
        return cellText(index.row(), column);
    case Qt::CheckStateRole:
        if (!m_columns->isCheckBox(column))
            return QVariant();
        // Check-box cells read the boolean by the field index behind the column.
        return m_cursor->row(sourceRow(index.row())).boolean(m_columns->fieldIndex(column)) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        // Vertical centring is always added to the column's own horizontal alignment.
        return int(m_columns->column(column).alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        // The tint and tip come from the row-marker callback, which is called again for each cell
        // and each of these roles.
        const RowMark mark = rowMark(index.row());
        return mark.tint.isValid() ? QVariant(mark.tint) : QVariant();
    }
    case Qt::ToolTipRole: {
        const RowMark mark = rowMark(index.row());
        return mark.tip.isEmpty() ? QVariant() : QVariant(mark.tip);
    }
    default: return QVariant();
    }
}

RowMark ListModel::rowMark(int row) const
{
    if (!m_rowMarker || !m_cursor || row < 0 || row >= m_rows)
        return {};
    const RowView view = m_cursor->row(sourceRow(row));
    return view.isValid() ? m_rowMarker(view) : RowMark{};
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return QString::number(section + 1);   // record numbers
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    if (!m_columns || section < 0 || section >= m_columns->count())
        return QVariant();
    if (role == UpperTitleRole) {
        const QString title = m_columns->title(section);
        // The separator is " | " with its spaces. "Reading | Date" gives the upper title "Reading"
        // and the two-line display "Reading\nDate".
        const int bar = title.indexOf(QStringLiteral(" | "));
        return bar < 0 ? QVariant() : QVariant(title.left(bar));
    }
    if (role == Qt::DisplayRole) {
        // A two-level title "upper | lower" is shown on two lines.
        QString title = m_columns->title(section);
        title.replace(QStringLiteral(" | "), QStringLiteral("\n"));
        // Each sort marker is appended to the display text only, so it never joins the upper
        // band's title.
        if (section < m_markerTexts.size())
            title += m_markerTexts.at(section);
        return title;
    }
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Rows are selectable but never editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- ListGrid -------------------------------------------------------------------------------

ListGrid::ListGrid(QWidget* parent) : QTableView(parent), m_model(new ListModel(this))
{
    setObjectName(QStringLiteral("grd"));
    // The custom header is installed before setModel so it is the one bound to the model.
    m_header = new ListHeader(this);
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(new ListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setSortingEnabled(false);
    // Uniform heights: the view never measures rows, whatever their number.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is the font height plus 8 px.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // A plain click replaces the markers with that column, and Ctrl+click adds the column or flips
    // its direction. Clicks change markers only when m_sortable is set. The grid itself does not
    // sort; it emits sortMarkingChanged.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) {
                if (m_sortable)
                    markColumn(column, QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
            });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit cellClicked(index.row(), index.column());
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { emit currentRowChanged(current.isValid() ? current.row() : -1); });

    // The search panel: hidden until asked for, placed by updateGeometries().
    m_pnlSearch = new QFrame(this);
    m_pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    m_pnlSearch->setAutoFillBackground(true);
    NemoraStyle::SetKind(m_pnlSearch, NemoraStyle::Kind::SearchBar);
    auto* bar = new QHBoxLayout(m_pnlSearch);
    bar->setContentsMargins(6, 3, 6, 3);
    bar->setSpacing(4);
    auto* lens = new QLabel(m_pnlSearch);
    lens->setPixmap(searchGlyph(16, false));
    m_edtSearch = new QLineEdit(m_pnlSearch);
    m_edtSearch->setObjectName(QStringLiteral("edtSearch"));
    m_edtSearch->setPlaceholderText(ListTexts::SearchPlaceholder);
    m_edtSearch->setClearButtonEnabled(true);
    m_btnSearchClose = new QToolButton(m_pnlSearch);
    m_btnSearchClose->setObjectName(QStringLiteral("btnSearchClose"));
    m_btnSearchClose->setIcon(QIcon(searchGlyph(16, true)));
    m_btnSearchClose->setAutoRaise(true);
    m_btnSearchClose->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(lens);
    bar->addWidget(m_edtSearch, 1);
    bar->addWidget(m_btnSearchClose);
    m_pnlSearch->hide();

    m_btnSearch = new QToolButton(this);
    m_btnSearch->setObjectName(QStringLiteral("btnSearch"));
    m_btnSearch->setIcon(QIcon(searchGlyph(14, false)));
    m_btnSearch->setAutoRaise(true);
    m_btnSearch->setFocusPolicy(Qt::NoFocus);
    // The tooltip shows the platform's Find shortcut, for example Ctrl+F.
    m_btnSearch->setToolTip(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText));

    m_tmrSearch = new QTimer(this);
    m_tmrSearch->setObjectName(QStringLiteral("tmrSearch"));
    // The timer is single-shot and restarted on every edit, so the search applies once the typing
    // pauses.
    m_tmrSearch->setSingleShot(true);
    m_tmrSearch->setInterval(DefaultSearchDelayMs);

    connect(m_btnSearch, &QToolButton::clicked, this, [this] {
        if (isSearchOpen())
            closeSearch();
        else
            openSearch();
    });
    connect(m_btnSearchClose, &QToolButton::clicked, this, &ListGrid::closeSearch);
    // Typing waits for a pause; Enter does not wait.
    connect(m_edtSearch, &QLineEdit::textEdited, m_tmrSearch, qOverload<>(&QTimer::start));
    connect(m_edtSearch, &QLineEdit::returnPressed, this, &ListGrid::applySearch);
    connect(m_tmrSearch, &QTimer::timeout, this, &ListGrid::applySearch);
}

void ListGrid::setSource(ListCursor* cursor, const ListColumns* columns)
{
    m_filters.clear();
    if (cursor) {
        // The search goes with the bar, not with the source: a new table shown while the bar is
        // open is searched as well.
        const bool filtered = !cursor->columnFilters().isEmpty() || cursor->searchText() != m_search;
        cursor->setColumnFilters(columns, {});
        cursor->setSearch(columns, searchedColumns(columns), m_search);
        if (filtered && cursor->isOpen())
            cursor->open();
    }
    // Sort markers belong to the old columns and are cleared.
    m_markers.clear();
    m_model->setSource(cursor, columns);
    updateMarkerTexts();
    // The columns are fitted now. If the source has no rows yet, afterReset fits them again once
    // rows arrive.
    m_fitted = false;
    fitColumns();
    afterReset();
}

ListGrid::TitleBand ListGrid::titleBand(int column) const
{
    int left = 0, right = 0;
    const QString upper = m_header->bandOf(column, left, right);
    if (upper.isEmpty())
        return {};
    // The band's rectangle spans the upper half of the titles' own height, from the band's left to
    // right edge.
    return {upper, QRect(left, 0, right - left, m_header->titlesHeight() / 2)};
}

void ListGrid::fitColumns()
{
    const ListColumns* cols = columns();
    if (!cols)
        return;
    // A sample of rows is enough: the grid never measures every row of a large table.
    constexpr int SampleRows = 50;
    // Only the first 50 shown rows are measured.
    const int rows = qMin(m_model->rowCount(), SampleRows);
    const QFontMetrics header(horizontalHeader()->font());
    for (int c = 0; c < cols->count(); ++c) {
        if (cols->column(c).width > 0) {
            setColumnWidth(c, cols->column(c).width);
            continue;
        }
        // Each width starts at 60 px. Each title line adds 28 px of padding and each cell adds 16
        // px, plus the tree indent in the tree column.
        int width = 60;
        for (const QString& line : m_model->headerData(c, Qt::Horizontal).toString().split(QLatin1Char('\n')))
            width = qMax(width, header.horizontalAdvance(line) + 28);
        // The tree column also gets room for the deepest level's indent and mark: at depth 2 that
        // is 36 + 16 + 6 = 58 px.
        const int indent = (m_model->isTree() && c == m_model->tree().column)
                               ? m_model->maxDepth() * TreeIndent + TreeMark + 6
                               : 0;
        for (int r = 0; r < rows; ++r)
            width = qMax(width, fontMetrics().horizontalAdvance(m_model->cellText(r, c)) + 16 + indent);
        // Widths are capped at 400 px, so a 500-px text gets 400 px and is elided.
        setColumnWidth(c, qMin(width, 400));
    }
    // A fit counts as done only when rows were measured, so an empty first load is fitted again
    // later.
    if (rows > 0)
        m_fitted = true;
}

void ListGrid::afterReset()
{
    if (!m_fitted && m_model->rowCount() > 0)
        fitColumns();
    // Each reset puts the current row back on the first row. The signal is emitted even when there
    // is no row and it carries -1.
    if (m_model->rowCount() > 0)
        setCurrentRow(0);
    emit currentRowChanged(currentRow());
}

void ListGrid::beginUpdate()
{
    // Only the outermost call suspends the model; nested calls only count.
    if (m_updateDepth++ == 0)
        m_model->suspend();
}

void ListGrid::endUpdate()
{
    // An endUpdate without a matching beginUpdate is ignored.
    if (m_updateDepth == 0)
        return;
    if (--m_updateDepth == 0) {
        // A search applied while the grid was held (its pause ended during a server call).
        if (m_searchPending && cursor() && cursor()->isOpen())
            cursor()->open();
        m_searchPending = false;
        m_model->resume();
        afterReset();
    }
}

void ListGrid::reload()
{
    m_model->reload();
    afterReset();
}

void ListGrid::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    // Repaints so paintEvent can show or remove the loading text.
    viewport()->update();
}

QString ListGrid::emptyText() const
{
    return ListTexts::EmptyGridText;
}

void ListGrid::setRowMarker(RowMarker marker)
{
    m_model->setRowMarker(std::move(marker));
    viewport()->update();
}

int ListGrid::currentRow() const
{
    if (m_model->rowCount() == 0)
        return -1;
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ListGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current column is kept, clamped to the columns that exist.
    const int column = qMax(0, currentIndex().isValid() ? currentIndex().column() : 0);
    setCurrentIndex(m_model->index(row, qMin(column, qMax(0, m_model->columnCount() - 1))));
}

RowView ListGrid::currentRowView() const
{
    const int row = currentRow();
    if (row < 0 || !cursor())
        return RowView();
    // Maps the shown row to its cursor row, which differs in tree mode.
    return cursor()->row(m_model->sourceRow(row));
}

void ListGrid::setTree(const TreeLinks& tree)
{
    m_model->setTree(tree);
    // A new tree changes the indent, so the columns are fitted again.
    m_fitted = false;
    afterReset();
}

void ListGrid::expandAll()
{
    const RowView current = currentRowView();
    // This is a cursor row, so it stays valid after the layout changes. With no current row,
    // source row 0 is revealed instead.
    const int source = m_model->sourceRow(currentRow());
    m_model->setAllExpanded(true);
    m_fitted = false;
    fitColumns();
    setCurrentSourceRow(current.isValid() ? source : 0);
}

void ListGrid::collapseAll()
{
    // The current row goes to its top-level ancestor, which stays shown.
    const int source = m_model->rootOf(m_model->sourceRow(currentRow()));
    m_model->setAllExpanded(false);
    const int row = m_model->rowOfSource(source);
    setCurrentRow(row >= 0 ? row : 0);
    // setAllExpanded resets the model without going through afterReset, so the signal is emitted
    // here.
    emit currentRowChanged(currentRow());
}

void ListGrid::setExpanded(int row, bool expanded)
{
    // The cursor row is taken before the change, because view row numbers shift when the layout is
    // rebuilt.
    const int source = m_model->sourceRow(row);
    m_model->setExpanded(row, expanded);
    const int shown = m_model->rowOfSource(source);
    if (shown >= 0)
        setCurrentRow(shown);
    // Only a grid that was never fitted is fitted again on expansion. Widths are not recalculated
    // each time a deeper level opens.
    if (expanded && !m_fitted)
        fitColumns();
}

void ListGrid::setCurrentSourceRow(int sourceRow)
{
    const int row = m_model->reveal(sourceRow);
    if (row >= 0)
        setCurrentRow(row);
}

QRect ListGrid::branchRect(int row) const
{
    if (!m_model->isTree() || row < 0 || row >= m_model->rowCount())
        return QRect();
    const QRect cell = visualRect(m_model->index(row, m_model->tree().column));
    return treeMarkRect(cell, m_model->depth(row), layoutDirection());
}

void ListGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // The click area reaches 3 px beyond the mark on each side: a 16-px mark gives a 22-px target.
    if (index.isValid() && m_model->isTree() && m_model->hasChildren(index.row()) &&
        branchRect(index.row()).adjusted(-3, -3, 3, 3).contains(event->pos())) {
        setExpanded(index.row(), !m_model->isExpanded(index.row()));
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void ListGrid::First()
{
    setCurrentRow(0);
}

void ListGrid::Last()
{
    // On an empty grid this asks for row -1, which setCurrentRow ignores.
    setCurrentRow(rowCount() - 1);
}

void ListGrid::Prior()
{
    const int row = currentRow();
    if (row > 0)
        setCurrentRow(row - 1);
}

void ListGrid::Next()
{
    const int row = currentRow();
    // Next stays on the last row and does nothing when there is no current row.
    if (row >= 0 && row < rowCount() - 1)
        setCurrentRow(row + 1);
}

void ListGrid::setSortMarkers(const QList<SortMarker>& markers)
{
    // An unchanged list emits nothing.
    if (markers == m_markers)
        return;
    m_markers = markers;
    updateMarkerTexts();
    emit sortMarkingChanged();
}

void ListGrid::markColumn(int column, bool add)
{
    if (!columns() || column < 0 || column >= columns()->count())
        return;
    QList<SortMarker> markers = m_markers;
    int at = -1;
    for (int i = 0; i < markers.size(); ++i)
        if (markers.at(i).column == column)
            at = i;
    // For example, with markers [(2,asc),(5,desc)], a plain click on 5 gives [(5,asc)] and a
    // Ctrl+click on 2 gives [(2,desc),(5,desc)].
    if (add) {
        if (at >= 0)
            markers[at].descending = !markers.at(at).descending;
        else
            markers.append({column, false});
    } else {
        const bool descending = at >= 0 ? !markers.at(at).descending : false;
        markers = {{column, descending}};
    }
    setSortMarkers(markers);
}

void ListGrid::updateMarkerTexts()
{
    QStringList suffixes;
    const int count = columns() ? columns()->count() : 0;
    for (int c = 0; c < count; ++c)
        suffixes << QString();
    for (const SortMarker& marker : m_markers)
        if (marker.column >= 0 && marker.column < count)
            suffixes[marker.column] = marker.descending ? QStringLiteral(" \u25BC") : QStringLiteral(" \u25B2");
    m_model->setMarkerTexts(suffixes);
}

bool ListGrid::hasColumnFilter(int column) const
{
    for (const ColumnFilter& filter : m_filters)
        if (filter.column == column)
            return true;
    return false;
}

QString ListGrid::columnFilter(int column) const
{
    for (const ColumnFilter& filter : m_filters)
        if (filter.column == column)
            return filter.text;
    return QString();
}

void ListGrid::setColumnFilter(int column, const QString& text)
{
    // Each column keeps at most one filter. Nothing reaches the cursor until applyFilter runs.
    clearColumnFilter(column);
    m_filters.append({column, text});
}

void ListGrid::clearColumnFilter(int column)
{
    // Removing from the back keeps the indices still to be checked valid.
    for (int i = int(m_filters.size()) - 1; i >= 0; --i)
        if (m_filters.at(i).column == column)
            m_filters.removeAt(i);
}

void ListGrid::clearColumnFilters()
{
    m_filters.clear();
    applyFilter();
}

void ListGrid::applyFilter()
{
    ListCursor* ds = cursor();
    if (!ds)
        return;
    ds->setColumnFilters(columns(), m_filters);
    // The search is set again as well, because the searched columns depend on which columns are
    // hidden.
    ds->setSearch(columns(), searchedColumns(columns()), m_search);
    // A closed cursor only stores the filters; an open one is reopened and the model reloaded.
    if (ds->isOpen()) {
        ds->open();
        reload();
    }
}

QList<int> ListGrid::searchedColumns(const ListColumns* cols) const
{
    QList<int> searched;
    if (!cols)
        return searched;
    // Hidden columns are left out only when these are the grid's current columns. During setSource
    // the new columns are searched without regard to visibility.
    const bool shown = cols == columns();
    for (int c = 0; c < cols->count(); ++c)
        if (!cols->isCheckBox(c) && !(shown && isColumnHidden(c)))
            searched.append(c);
    return searched;
}

bool ListGrid::isSearchOpen() const
{
    return !m_pnlSearch->isHidden();
}

void ListGrid::openSearch()
{
    if (!m_searchEnabled)
        return;
    if (m_pnlSearch->isHidden()) {
        m_pnlSearch->show();
        // The header grows by the bar's hinted height, and updateGeometries then places the bar
        // above the titles.
        m_header->setExtraHeight(m_pnlSearch->sizeHint().height());
        updateGeometries();
    }
    m_edtSearch->setFocus(Qt::ShortcutFocusReason);
    // Selecting all lets new typing replace the old search.
    m_edtSearch->selectAll();
}

void ListGrid::closeSearch()
{
    // Focus is checked before hiding, because hiding the bar takes the focus away from its box.
    const bool hadFocus = searchHasFocus();
    m_tmrSearch->stop();
    m_edtSearch->clear();
    if (!m_pnlSearch->isHidden()) {
        m_pnlSearch->hide();
        m_header->setExtraHeight(0);
        updateGeometries();
    }
    // The cursor is reopened only if a search was in force, since applySearchText returns early
    // when nothing changes.
    applySearchText(QString());
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

void ListGrid::setSearchText(const QString& text)
{
    // Blank text does not open the bar, but it is still applied, which clears any search.
    if (!text.trimmed().isEmpty())
        openSearch();
    m_edtSearch->setText(text);
    applySearchText(text);
}

void ListGrid::applySearch()
{
    applySearchText(m_edtSearch->text());
}

void ListGrid::applySearchText(const QString& text)
{
    m_tmrSearch->stop();
    const QString search = text.trimmed();
    // Text is compared trimmed, so "abc " after "abc" changes nothing.
    if (search == m_search)
        return;
    m_search = search;
    ListCursor* ds = cursor();
    if (!ds)
        return;
    ds->setSearch(columns(), searchedColumns(columns()), m_search);
    if (!ds->isOpen())
        return;
    // While the grid is held, the search is stored but not run; endUpdate reopens the cursor.
    if (m_updateDepth > 0) {
        m_searchPending = true;   // the cursor is being reloaded; endUpdate() reopens it
        return;
    }
    ds->open();
    reload();
}

void ListGrid::setSearchDelay(int ms)
{
    // A negative delay is treated as 0.
    m_tmrSearch->setInterval(qMax(0, ms));
}

int ListGrid::searchDelay() const
{
    return m_tmrSearch->interval();
}

void ListGrid::setSearchEnabled(bool enabled)
{
    // Disabling closes the bar first, which also clears the search in force.
    if (!enabled)
        closeSearch();
    m_searchEnabled = enabled;
    placeSearchBar();
}

bool ListGrid::searchHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && m_pnlSearch->isAncestorOf(focus);
}

QRect ListGrid::checkBoxRect(const QRect& cell, const QSize& indicator, Qt::Alignment alignment,
                             Qt::LayoutDirection direction)
{
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignHCenter;
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    // Missing parts of the alignment default to centre, and alignedRect mirrors the horizontal
    // alignment for right-to-left layouts.
    return QStyle::alignedRect(direction, alignment, indicator, cell);
}

void ListGrid::updateGeometries()
{
    QTableView::updateGeometries();
    placeSearchBar();
}

void ListGrid::placeSearchBar()
{
    if (!m_pnlSearch)
        return;   // the table view lays itself out while the grid is still being made
    QHeaderView* titles = horizontalHeader();
    QHeaderView* numbers = verticalHeader();
    const QRect rows = viewport()->geometry();
    const int bar = m_header->extraHeight();
    int titlesHeight = 0;
    if (!titles->isHidden()) {
        // The view made the titles as tall as the bar and the titles together: they go below it.
        titlesHeight = m_header->titlesHeight();
        // The titles are placed directly above the rows, which leaves the top of the header's
        // reserved room for the bar.
        titles->setGeometry(rows.left(), rows.top() - titlesHeight, rows.width(), titlesHeight);
    }
    int left = rows.left();
    int right = rows.right();
    if (!numbers->isHidden()) {
        left = qMin(left, numbers->geometry().left());
        right = qMax(right, numbers->geometry().right());
    }
    if (bar > 0) {
        // The bar sits above the titles and also spans the record-number column.
        m_pnlSearch->setGeometry(left, rows.top() - titlesHeight - bar, right - left + 1, bar);
        m_pnlSearch->raise();
    }
    // The button takes the corner between the record numbers and the titles.
    const bool corner = m_searchEnabled && !titles->isHidden() && !numbers->isHidden();
    if (corner) {
        // The corner button is as wide as the record numbers and as tall as the titles without the
        // bar.
        m_btnSearch->setGeometry(numbers->geometry().left(), rows.top() - titlesHeight, numbers->width(), titlesHeight);
        m_btnSearch->raise();
    }
    m_btnSearch->setVisible(corner);
}

bool ListGrid::event(QEvent* event)
{
    // Ctrl+F and Escape belong to the grid while it or its bar has the focus, even where the
    // window binds them to something else.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((m_searchEnabled && key->matches(QKeySequence::Find)) ||
            (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && isSearchOpen())) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void ListGrid::keyPressEvent(QKeyEvent* event)
{
    if (m_searchEnabled && event->matches(QKeySequence::Find)) {
        openSearch();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isSearchOpen()) {
        closeSearch();
        event->accept();
        return;
    }
    // In a tree, Space toggles the current row, Plus opens it and Minus closes it. These keys are
    // not used while the search box has the focus.
    if (m_model->isTree() && !searchHasFocus() && currentRow() >= 0 &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        const int row = currentRow();
        const bool open = event->key() == Qt::Key_Plus ||
                          (event->key() == Qt::Key_Space && !m_model->isExpanded(row));
        setExpanded(row, open);
        event->accept();
        return;
    }
    if (searchHasFocus()) {
        // From the box: down into the rows, searched at once; anything else the box left alone
        // (Enter for a dialog's default button) goes on to the window, not to the rows.
        if (event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown) {
            // The pending search runs at once, so the rows the focus moves into are already
            // filtered.
            applySearch();
            setFocus(Qt::OtherFocusReason);
            event->accept();
            return;
        }
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // When there are rows and nothing is loading, painting stops after the normal view painting.
    if (!m_loading && m_model->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QString text = m_loading ? ListTexts::LoadingText : emptyText();
    // While loading, the base colour hides the rows under the text. An empty grid only gets the
    // text.
    if (m_loading)
        painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    painter.drawText(viewport()->rect(), Qt::AlignCenter, text);
}

void ListGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // The event position is in grid coordinates and is mapped into the viewport before the hit
    // test.
    const QModelIndex index = indexAt(viewport()->mapFrom(this, event->pos()));
    if (!index.isValid()) {
        QTableView::contextMenuEvent(event);
        return;
    }
    // A right click first makes the clicked row current.
    setCurrentRow(index.row());
    QMenu menu(this);
    TMyDBGridEhCenter::instance().BuildCellPopupMenu(*this, menu, index.row(), index.column());
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}

// --- TMyDBGridEhCenter ----------------------------------------------------------------------

TMyDBGridEhCenter& TMyDBGridEhCenter::instance()
{
    // A function-local static gives one shared instance, created on first use.
    static TMyDBGridEhCenter center;
    return center;
}

namespace {
// Menu texts show "&" as it is instead of as a shortcut mark.
QString plainMenuText(QString text)
{
    // "A&B" becomes "A&&B", which the menu shows as "A&B".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
}  // namespace

void TMyDBGridEhCenter::BuildCellPopupMenu(ListGrid& grid, QMenu& menu, int row, int column)
{
    if (!grid.columns() || column < 0 || column >= grid.columns()->count())
        return;
    // A separator is added only when something already put items in the menu.
    if (!menu.isEmpty())
        menu.addSeparator();
    QAction* clear = menu.addAction(plainMenuText(ListTexts::ClearFilterItem + grid.columns()->title(column)));
    clear->setObjectName(QStringLiteral("MenuClearColumnFilter"));
    // Clearing is enabled only when this column has a filter.
    clear->setEnabled(grid.hasColumnFilter(column));
    QObject::connect(clear, &QAction::triggered, &grid, [this, &grid, column] { MenuClearColumnFilter(grid, column); });

    // The filter is the cell's display text, captured when the menu is built.
    const QString text = grid.cellText(row, column);
    QAction* apply = menu.addAction(plainMenuText(ListTexts::ApplyFilterItem + text));
    apply->setObjectName(QStringLiteral("MenuFilterText"));
    QObject::connect(apply, &QAction::triggered, &grid,
                     [this, &grid, column, text] { MenuFilterTextClick(grid, column, text); });
}

void TMyDBGridEhCenter::MenuFilterTextClick(ListGrid& grid, int column, const QString& text)
{
    // Replaces any earlier filter on this column, then reopens the cursor and reloads the grid.
    grid.setColumnFilter(column, text);
    grid.applyFilter();
}

void TMyDBGridEhCenter::MenuClearColumnFilter(ListGrid& grid, int column)
{
    grid.clearColumnFilter(column);
    grid.applyFilter();
}
