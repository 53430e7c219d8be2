#include "platform/forms/qt/GridView.h"

#include "platform/forms/Backend.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Grid.h"
#include "platform/forms/qt/QtBackend.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace forms::qt {

namespace {

// Draws the cell being edited in the model as an open editor: a white box with the typed
// text and a caret, since no Qt editor widget is used.
class EditCellDelegate : public QStyledItemDelegate {
  public:
    EditCellDelegate(GridTableModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Grid* grid = m_model->grid();
        const bool editing =
            grid && grid->EditActive() && index.row() == grid->currentRow() && index.column() == grid->Col();
        if (!editing) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        p->save();
        const QRect r = option.rect.adjusted(0, 0, -1, -1);
        p->fillRect(r, option.palette.base());
        p->setPen(option.palette.highlight().color());
        p->drawRect(r);
        p->setPen(option.palette.text().color());
        p->setFont(option.font);
        const QRect textRect = r.adjusted(3, 0, -3, 0);
        const QString text = grid->editText();
        const QFontMetrics fm(option.font);
        p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
        const int caretX = textRect.left() + fm.horizontalAdvance(text.left(grid->SelStart()));
        p->drawLine(caretX, textRect.top() + 3, caretX, textRect.bottom() - 3);
        p->restore();
    }

  private:
    GridTableModel* m_model;
};

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QWidget* makeGridWidget(Control& control, QWidget* parent) {
    auto& grid = static_cast<Grid&>(control);
    auto* table = new QTableView(parent);
    table->setObjectName(control.Name());
    new GridView(grid, table);
    return table;
}

QWidget* makeDataWidget(Control& control, QWidget* parent) {
    auto& data = static_cast<DataControl&>(control);
    auto* bar = new QWidget(parent);
    bar->setObjectName(control.Name());
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    struct Arrow {
        const char* text;
        int action;
    };
    const Arrow arrows[] = {{"|◀", vbDataActionMoveFirst}, {"◀", vbDataActionMovePrevious}};
    const Arrow after[] = {{"▶", vbDataActionMoveNext}, {"▶|", vbDataActionMoveLast}};
    auto addArrow = [&](const Arrow& a) {
        auto* b = new QToolButton(bar);
        b->setText(QString::fromUtf8(a.text));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        const int action = a.action;
        QObject::connect(b, &QToolButton::clicked, bar, [&data, action] { data.userMove(action); });
        layout->addWidget(b);
    };
    for (const Arrow& a : arrows)
        addArrow(a);
    auto* caption = new QLabel(bar);
    caption->setFrameShape(QFrame::Panel);
    caption->setFrameShadow(QFrame::Sunken);
    layout->addWidget(caption, 1);
    for (const Arrow& a : after)
        addArrow(a);
    new DataControlView(data, bar, caption);
    return bar;
}

} // namespace

void registerDataWidgets() {
    registerWidgetFactory(ControlKind::DBGrid, &makeGridWidget);
    registerWidgetFactory(ControlKind::TDBGrid, &makeGridWidget);
    registerWidgetFactory(ControlKind::DataControl, &makeDataWidget);
}

// --- GridTableModel ---

GridTableModel::GridTableModel(Grid& grid, QObject* parent) : QAbstractTableModel(parent), m_grid(&grid) {}

void GridTableModel::detach() {
    beginResetModel();
    m_grid = nullptr;
    endResetModel();
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_grid ? 0 : m_grid->displayRowCount();
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_grid ? 0 : m_grid->ColumnCount();
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_grid) return {};
    const Grid& grid = *m_grid;
    const int row = index.row();
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return grid.cellText(row, col);
    case Qt::TextAlignmentRole: {
        int a = grid.Columns(col).Alignment();
        if (a == dbgGeneral) a = isNumber(grid.cellValue(row, col)) ? dbgRight : dbgLeft;
        const Qt::Alignment h = a == dbgRight    ? Qt::AlignRight
                                : a == dbgCenter ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        if (grid.isRowSelected(row)) return QPalette().highlight();
        return {};
    case Qt::ForegroundRole:
        if (grid.isRowSelected(row)) return QPalette().highlightedText();
        return {};
    case Qt::ToolTipRole: {
        // A text its column cuts shows whole on hover.
        const QString text = grid.cellText(row, col);
        return cut(text, col) ? QVariant(text) : QVariant();
    }
    default:
        return {};
    }
}

bool GridTableModel::cut(const QString& text, int col) const {
    if (text.isEmpty() || !m_table) return false;
    // The item delegate keeps a margin on both sides of a cell's text.
    const int margins = 2 * (m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1);
    return QFontMetrics(m_table->font()).horizontalAdvance(text) > m_table->columnWidth(col) - margins;
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !m_grid) return {};
    const Grid& grid = *m_grid;
    if (orientation == Qt::Horizontal)
        return section < grid.ColumnCount() ? grid.Columns(section).Caption() : QString();
    // The record selector: the current row, the row being edited, the new-row line.
    if (section >= grid.ApproxCount()) return QStringLiteral("*");
    if (section == grid.currentRow()) return grid.DataChanged() ? QStringLiteral("✎") : QStringLiteral("▶");
    return QString();
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridTableModel::resetAll() {
    beginResetModel();
    endResetModel();
}

void GridTableModel::rowChanged(int row) {
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

// --- GridView ---

GridView::GridView(Grid& grid, QTableView* table)
    : WidgetView(grid, table), m_grid(grid), m_model(new GridTableModel(grid, table)) {
    table->setModel(m_model);
    m_model->setTable(table);
    table->setItemDelegate(new EditCellDelegate(m_model, table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // Widths come from the model's twips; rows have one fixed height, so Qt never measures
    // the contents of every row (a register can have tens of thousands).
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table->horizontalHeader()->setHighlightSections(false);
    // A column may be narrower than Qt's default minimum (a sliver of a few pixels).
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);

    QObject::connect(table, &QTableView::pressed, this, [this](const QModelIndex& i) {
        if (!alive() || !i.isValid()) return;
        if (!m_grid.hasFocus()) input::focus(m_grid);
        if (m_grid.hasFocus()) m_grid.userClickCell(i.row(), i.column());
    });
    QObject::connect(table, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (alive() && i.isValid()) m_grid.userDblClickCell(i.row(), i.column());
    });
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (alive()) m_grid.userHeadClick(col);
    });
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
                     [this](int col, int, int size) {
                         if (m_updating || !alive()) return;
                         if (!m_grid.userResizeColumn(col, toTwips(size))) applyColumns();
                     });
    QObject::connect(table->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int row) {
        if (!alive()) return;
        const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
        m_grid.userSelectRow(row, ctrl);
    });
    QObject::connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_updating && alive()) m_grid.userScrollTo(value);
    });
    // The user scrolled sideways (scroll bar, wheel): the model's first shown column follows,
    // and the window hears of it (Scrolled).
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!alive()) return;
        alignLeftEdge();
        if (m_updating) return;
        m_shownLeft = leftColOf(value);
        m_grid.userScrollLeftTo(m_shownLeft);
    });
    syncAll();
}

GridView::~GridView() = default;

QTableView* GridView::table() const {
    return static_cast<QTableView*>(widget());
}

void GridView::applyColumns() {
    QTableView* t = table();
    if (!t || !alive()) return;
    m_updating = true;
    t->horizontalHeader()->setVisible(m_grid.ColumnHeaders());
    t->verticalHeader()->setVisible(m_grid.RecordSelectors());
    // The record selectors are as wide as the classic ones, with the grid's border 290 twips
    // on the data grid and 250 on the true grid (the order windows' row grids), so what a
    // window lines up under the columns by their widths (sum boxes) stands under them.
    const int kValitsimet = m_grid.kind() == ControlKind::TDBGrid ? 250 : 290;
    if (m_grid.RecordSelectors())
        t->verticalHeader()->setFixedWidth(std::max(1, toPixels(kValitsimet) - t->frameWidth()));
    const int bars = m_grid.ScrollBars();
    auto policy = [bars](int bit) {
        if (bars == 4) return Qt::ScrollBarAsNeeded;
        return (bars & bit) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    };
    t->setHorizontalScrollBarPolicy(policy(1));
    // A grid the user scrolls sideways goes by whole columns, so that the first column in
    // sight starts at the left edge and what a window places under the columns by their widths
    // (total boxes) stands under them. One without a sideways scroll bar (a header block of
    // captions and values) moves only the few pixels that bring the cursor's cell into sight,
    // never a whole column of captions out of it.
    t->setHorizontalScrollMode((bars == 4 || (bars & 1)) ? QAbstractItemView::ScrollPerItem
                                                         : QAbstractItemView::ScrollPerPixel);
    t->setVerticalScrollBarPolicy(policy(2));
    t->verticalHeader()->setDefaultSectionSize(std::max(1, toPixels(m_grid.RowHeight())));
    t->verticalHeader()->setMinimumSectionSize(1);
    // A heading is never clipped: the screen's font is wider than the one the widths were
    // chosen for, so a column is at least as wide as its heading. A column narrowed to a
    // sliver on purpose (below kSuikale twips) keeps its width, so that it stays out of the
    // way and what is placed under the columns by their widths stays under them.
    constexpr int kSuikale = 100;
    const QFontMetrics fm(t->horizontalHeader()->font());
    const int padding = 2 * t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, t) + 4;
    // Each column's edges fall on the pixels of the twips summed from the first column, so the
    // roundings do not add up along the row and a box placed by the summed widths stands
    // under its column however far to the right.
    int summed = 0;
    for (int c = 0; c < m_grid.ColumnCount(); ++c) {
        const GridColumn& col = m_grid.Columns(c);
        t->setColumnHidden(c, !col.Visible() || col.Width() <= 0);
        if (!col.Visible() || col.Width() <= 0) continue;
        const int pixels = toPixels(summed + col.Width()) - toPixels(summed);
        summed += col.Width();
        t->setColumnWidth(c, col.Width() < kSuikale
                                 ? pixels
                                 : std::max(pixels, fm.horizontalAdvance(col.Caption()) + padding));
    }
    m_updating = false;
}

bool GridView::byColumns() const {
    return table()->horizontalScrollMode() == QAbstractItemView::ScrollPerItem;
}

int GridView::scrollValueOf(int leftCol) const {
    QTableView* t = table();
    if (!byColumns())
        return leftCol < m_model->columnCount() ? t->horizontalHeader()->sectionPosition(leftCol) : 0;
    int shown = 0;
    for (int c = 0; c < leftCol && c < m_model->columnCount(); ++c)
        if (!t->isColumnHidden(c)) ++shown;
    return shown;
}

int GridView::leftColOf(int scrollValue) const {
    QTableView* t = table();
    if (!byColumns()) return std::max(0, t->horizontalHeader()->logicalIndexAt(0));
    int shown = 0, last = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (t->isColumnHidden(c)) continue;
        if (shown++ == scrollValue) return c;
        last = c;
    }
    return last;
}

void GridView::alignLeftEdge() {
    QTableView* t = table();
    if (!t || !byColumns()) return;
    QScrollBar* bar = t->horizontalScrollBar();
    if (bar->maximum() <= 0 || bar->value() != bar->maximum()) return;
    QHeaderView* header = t->horizontalHeader();
    const int before = header->offset();
    header->setOffsetToSectionPosition(bar->value());
    if (header->offset() != before) t->viewport()->update();
}

void GridView::applyCurrent() {
    QTableView* t = table();
    if (!t || !alive()) return;
    m_updating = true;
    // Code chose the first column shown (Scroll, LeftCol, rows read anew): the view goes
    // there rather than to the cursor.
    const bool leftSet = m_grid.LeftCol() != m_shownLeft;
    bool moved = false;
    if (m_grid.ColumnCount() > 0 && m_grid.displayRowCount() > 0) {
        const QModelIndex i =
            m_model->index(std::min(m_grid.currentRow(), m_grid.displayRowCount() - 1), m_grid.Col());
        t->setCurrentIndex(i);
        t->verticalScrollBar()->setValue(m_grid.FirstRow());
        moved = i.row() != m_shownRow || i.column() != m_shownCol;
        m_shownRow = i.row();
        m_shownCol = i.column();
        if (moved) t->scrollTo(leftSet ? m_model->index(i.row(), m_grid.LeftCol()) : i);
    }
    if (leftSet) t->horizontalScrollBar()->setValue(scrollValueOf(m_grid.LeftCol()));
    alignLeftEdge();
    t->viewport()->update();
    t->verticalHeader()->viewport()->update();
    m_updating = false;
    // The screen may show more or fewer rows and columns than the model's twips say; keep the
    // model's first shown row and column where the view really is.
    const int first = t->verticalScrollBar()->value();
    if (moved && first != m_grid.FirstRow()) m_grid.userScrollTo(first);
    m_shownLeft = leftColOf(t->horizontalScrollBar()->value());
    if (m_shownLeft != m_grid.LeftCol()) m_grid.userScrollLeftTo(m_shownLeft);
}

void GridView::changed(Prop what) {
    if (!alive()) return;
    const int w = static_cast<int>(what);
    if (w == gridchange::Columns) {
        m_model->resetAll();
        applyColumns();
        applyCurrent();
    } else if (w == gridchange::Rows || what == Prop::Data) {
        m_model->resetAll();
        applyColumns();
        applyCurrent();
    } else if (w == gridchange::Cell) {
        m_model->rowChanged(m_grid.currentRow());
    } else if (w == gridchange::Current || w == gridchange::Selection) {
        applyCurrent();
        if (table()) m_model->rowChanged(m_grid.currentRow());
        if (table()) table()->verticalHeader()->viewport()->update();
    } else {
        WidgetView::changed(what);
    }
}

void GridView::detached() {
    m_model->detach();
    WidgetView::detached();
}

void GridView::syncAll() {
    WidgetView::syncAll();
    m_model->resetAll();
    applyColumns();
    applyCurrent();
}

// --- DataControlView ---

DataControlView::DataControlView(DataControl& data, QWidget* bar, QLabel* caption)
    : WidgetView(data, bar), m_data(data), m_caption(caption) {
    syncAll();
}

void DataControlView::changed(Prop what) {
    if (what == Prop::Caption) {
        if (m_caption) m_caption->setText(m_data.Caption());
        return;
    }
    if (what == Prop::Data) return;
    WidgetView::changed(what);
}

void DataControlView::syncAll() {
    WidgetView::syncAll();
    if (m_caption) m_caption->setText(m_data.Caption());
}

} // namespace forms::qt
