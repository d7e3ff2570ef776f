/*
 * Implements a vertically scrolling table of sectioned rows with pooled cells and its own touch
 * handling. reloadData measures every row and stores each section's row tops. placeCells then uses
 * those tops and the content offset to recycle cells out of sight, load rows now in sight and
 * frame every held cell. Cells forward touches to touchDown, touchMove and touchUp, which
 * highlight the row, scroll after a short vertical drag, or select the row on release.
 */
#include "Platform/UIKit/TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Platform/Foundation/EventLog.h"

namespace ui {

namespace {
constexpr double kBottomPadding = 24;
constexpr double kDragDistance = 8;  // points a touch moves before it scrolls instead of tapping
// The pooled cells of rows whose data source gives no cell.
constexpr const char* kEmptyRowIdentifier = "TableView.emptyRow";

// A positive preferredHeight from the cell wins; zero or a negative value falls back to the
// table's rowHeight.
double heightOf(const TableViewCell& cell, double rowHeight) {
    return cell.preferredHeight > 0 ? cell.preferredHeight : rowHeight;
}
} // namespace

void fatalError(const std::string& message, const std::string& file) {
    fnd::consoleLog("Fatal error: " + message + ": file " + file);
    std::abort();
}

// --- TableViewCell -------------------------------------------------------------------------

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)), contentView_(View::create()) {
    contentView_->userInteractionEnabled = true;
    addSubview(contentView_);
}

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        contentView_->addSubview(textLabel_);
        // Lays the cell out again so the new label gets its frame at once.
        layoutSubviews();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (!detailTextLabel_) {
        detailTextLabel_ = Label::create();
        detailTextLabel_->textAlignment = TextAlignment::Right;
        contentView_->addSubview(detailTextLabel_);
        layoutSubviews();
    }
    return detailTextLabel_;
}

void TableViewCell::layoutSubviews() {
    const sk::Rect b = bounds();
    const double accessory = accessoryType == CellAccessory::None ? 0 : 22;
    contentView_->setFrame({0, 0, b.width() - accessory, b.height()});
    const double inner = b.width() - accessory - 2 * kHorizontalInset;
    // With a detail label, the text takes the left 60% of the inner width and the right-aligned
    // detail the right 60%; with an inner width of 200 they share the stretch from 80 to 120.
    if (textLabel_) textLabel_->setFrame({kHorizontalInset, 0, detailTextLabel_ ? inner * 0.6 : inner, b.height()});
    if (detailTextLabel_) detailTextLabel_->setFrame({kHorizontalInset + inner * 0.4, 0, inner * 0.6, b.height()});
}

TableView* TableViewCell::tableView() const { return dynamic_cast<TableView*>(superview()); }

std::shared_ptr<View> TableViewCell::hitTest(sk::Point p) {
    auto hit = View::hitTest(p);
    // A miss stays null and a control keeps its touch; any other hit inside the cell goes to the
    // cell itself, whose handlers forward it to the table.
    if (!hit || dynamic_cast<Control*>(hit.get())) return hit;
    return shared_from_this();  // labels and plain views of the row select it
}

void TableViewCell::touchesBegan(const Touches& touches) {
    if (auto* table = tableView(); table && !touches.empty())
        table->touchDown(touches.front().locationInView(*table), this);
}

void TableViewCell::touchesMoved(const Touches& touches) {
    if (auto* table = tableView(); table && !touches.empty()) table->touchMove(touches.front().locationInView(*table));
}

void TableViewCell::touchesEnded(const Touches& touches) {
    if (auto* table = tableView(); table && !touches.empty()) table->touchUp(touches.front().locationInView(*table));
}

void TableViewCell::touchesCancelled(const Touches&) {
    if (auto* table = tableView()) table->touchCancel();
}

// --- TableView -----------------------------------------------------------------------------

TableView::TableView(sk::Rect frame) : View(frame) {}

TableView::~TableView() = default;

void TableView::registerCell(const std::string& reuseIdentifier, std::function<TableViewCellPtr()> factory) {
    factories_[reuseIdentifier] = std::move(factory);
}

TableViewCellPtr TableView::dequeueReusableCell(const std::string& reuseIdentifier, IndexPath indexPath) {
    TableViewCellPtr cell;
    auto& pool = pool_[reuseIdentifier];
    // Pools are last in, first out; a pooled cell is unhighlighted and given prepareForReuse
    // before it is handed out.
    if (!pool.empty()) {
        cell = pool.back();
        pool.pop_back();
        cell->highlighted = false;
        cell->prepareForReuse();
    } else {
        auto factory = factories_.find(reuseIdentifier);
        // If no factory is registered, or the factory gives nothing, the result is null rather
        // than a cell.
        if (factory == factories_.end() || !factory->second) return nullptr;
        cell = factory->second();
        if (!cell) return nullptr;
        // The cell takes the identifier it was asked for, so recycle later returns it to this same
        // pool.
        cell->reuseIdentifier_ = reuseIdentifier;
    }
    cell->indexPath_ = indexPath;
    return cell;
}

void TableView::recycle(const TableViewCellPtr& cell) {
    cell->removeFromSuperview();
    cell->highlighted = false;
    // Forgets a pending touch on this cell, so touchUp cannot select a row the cell no longer
    // shows.
    if (touchedCell_.lock() == cell) touchedCell_.reset();
    if (cell->reuseIdentifier().empty()) return;  // the data source's own: it comes back as it is
    cell->focused = false;  // a pooled cell shows no row: the focus on it is gone
    pool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::reloadData() {
    // Every held cell leaves the view first, so pooled cells can be dequeued again while the rows
    // are measured.
    for (const auto& [key, cell] : cells_) recycle(cell);
    cells_.clear();
    sections_.clear();
    touchedCell_.reset();
    double y = 0;
    const int sections = dataSource ? std::max(0, dataSource->numberOfSectionsInTableView(*this)) : 0;
    for (int s = 0; s < sections; ++s) {
        Section section;
        section.title = dataSource->titleForHeaderInSection(*this, s);
        section.top = y;
        // An untitled section still gets sectionGap of space above its rows instead of a header.
        section.headerHeight = section.title.empty() ? sectionGap : sectionHeaderHeight;
        y += section.headerHeight;
        const int rows = std::max(0, dataSource->numberOfRowsInSection(*this, s));
        // rowTops has one entry more than there are rows; the last entry is the section's bottom,
        // so a row's height is the next top minus its own. Two 44-point rows below a header ending
        // at 30 give {30, 74, 118}.
        section.rowTops.reserve(size_t(rows) + 1);
        for (int r = 0; r < rows; ++r) {
            section.rowTops.push_back(y);
            const double h = delegate ? delegate->heightForRowAtIndexPath(*this, {s, r}) : 0;
            // Only a positive, finite height from the delegate is used; zero, a negative value,
            // NaN or infinity means the cell is asked instead.
            if (h > 0 && std::isfinite(h)) {
                y += h;
                continue;
            }
            // The cell tells the row's height; a pooled one goes back at once.
            auto cell = dataSource->cellForRowAtIndexPath(*this, {s, r});
            // A null cell still takes rowHeight, so the row keeps its place and loadRow later
            // shows an empty row there.
            y += cell ? heightOf(*cell, rowHeight) : rowHeight;
            if (!cell) continue;
            if (!cell->reuseIdentifier().empty()) {
                pool_[cell->reuseIdentifier()].push_back(cell);
                continue;
            }
            // A cell without an identifier belongs to the data source and stays at its row from
            // now on, because placeCells never recycles it.
            cell->indexPath_ = {s, r};
            cell->highlighted = false;
            cells_[{s, r}] = cell;
            addSubview(cell);
        }
        section.rowTops.push_back(y);
        sections_.push_back(std::move(section));
    }
    contentHeight_ = y + kBottomPadding;
    placeCells();
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return int(sections_[size_t(section)].rowTops.size()) - 1;
}

std::string TableView::titleForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return "";
    return sections_[size_t(section)].title;
}

TableViewCellPtr TableView::cellForRowAtIndexPath(IndexPath p) const {
    auto it = cells_.find({p.section, p.row});
    return it == cells_.end() ? nullptr : it->second;
}

std::vector<TableViewCellPtr> TableView::allCells() const {
    std::vector<TableViewCellPtr> cells;
    for (const auto& [key, cell] : cells_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> rows;
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto [first, last] = rowsInSight(s);
        for (int r = first; r < last; ++r) rows.push_back({s, r});
    }
    return rows;
}

// Walks step rows from p across section boundaries. With sections of 3 and 2 rows, {0,2} plus 1
// carries the leftover row 0 into section 1 to give {1,0}; {1,0} minus 1 adds section 0's 3 rows
// to -1 to give {0,2}. Empty sections are skipped, and walking past either end gives nullopt.
std::optional<IndexPath> TableView::indexPathBeside(IndexPath p, int step) const {
    if (p.section < 0 || p.section >= numberOfSections()) return std::nullopt;
    // The sum is 64-bit, so a large step cannot overflow the row.
    int64_t row = int64_t(p.row) + step;
    for (int s = p.section; s >= 0 && s < numberOfSections();) {
        const int rows = numberOfRowsInSection(s);
        if (row >= 0 && row < rows) return IndexPath{s, int(row)};
        if (row < 0) {
            row += s > 0 ? numberOfRowsInSection(s - 1) : 0;
            --s;
        } else {
            row -= rows;
            ++s;
        }
    }
    return std::nullopt;
}

sk::Rect TableView::rectForHeader(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const Section& s = sections_[size_t(section)];
    return {0, s.top, bounds().width(), s.headerHeight};
}

sk::Rect TableView::rectForRow(IndexPath p) const {
    if (p.row < 0 || p.row >= numberOfRowsInSection(p.section)) return {};
    const auto& tops = sections_[size_t(p.section)].rowTops;
    // Rows sit between the side insets and take the remaining width, never negative; an unknown
    // row gives an empty rect, which callers treat as absent.
    const double side = sideInset();
    return {side, tops[size_t(p.row)], std::max(0.0, bounds().width() - 2 * side),
            tops[size_t(p.row) + 1] - tops[size_t(p.row)]};
}

double TableView::sideInset() const { return std::max(kSideInset, (bounds().width() - kMaxRowWidth) / 2); }

std::pair<int, int> TableView::rowsInSight(int section) const {
    const auto& tops = sections_[size_t(section)].rowTops;
    const double top = contentOffset_, bottom = contentOffset_ + bounds().height();
    // Rows that end below the top and start above the bottom.
    const int first = int(std::upper_bound(tops.begin() + 1, tops.end(), top) - (tops.begin() + 1));
    // Gives the half-open range [first, last). With tops {0, 44, 88, 132}, offset 50 and height
    // 60, first counts the one row ending at or before 50 and last counts the three rows starting
    // before 110, so rows 1 and 2 are in sight.
    const int last = int(std::lower_bound(tops.begin(), tops.end() - 1, bottom) - tops.begin());
    return {first, std::max(first, last)};
}

void TableView::loadRow(IndexPath p) {
    auto cell = dataSource ? dataSource->cellForRowAtIndexPath(*this, p) : nullptr;
    if (!cell) {
        // A data source that gives none shows an empty row.
        cell = dequeueReusableCell(kEmptyRowIdentifier, p);
        // The fallback cell carries kEmptyRowIdentifier, so when it leaves sight it joins that
        // pool and is dequeued next time.
        if (!cell) cell = TableViewCell::create(kEmptyRowIdentifier);
    }
    cell->indexPath_ = p;
    cell->highlighted = false;
    cells_[{p.section, p.row}] = cell;
    addSubview(cell);
}

void TableView::placeCells() {
    const double maxOffset = std::max(0.0, contentHeight_ - bounds().height());
    // The offset is clamped again because the content or the bounds may have shrunk since it was
    // set.
    contentOffset_ = std::clamp(contentOffset_, 0.0, maxOffset);
    // Cells of rows gone out of sight go back to the pool; the focused row keeps its own.
    for (auto it = cells_.begin(); it != cells_.end();) {
        const auto& cell = it->second;
        // Cells without an identifier and focused cells stay even when out of sight, and the last
        // loop still gives them frames, off-screen.
        if (cell->reuseIdentifier().empty() || cell->focused || isRowVisible(cell->indexPath())) {
            ++it;
        } else {
            recycle(cell);
            it = cells_.erase(it);
        }
    }
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto [first, last] = rowsInSight(s);
        for (int r = first; r < last; ++r)
            if (!cells_.contains({s, r})) loadRow({s, r});
    }
    for (const auto& [key, cell] : cells_) {
        sk::Rect r = rectForRow({key.first, key.second});
        r.origin.y -= contentOffset_;
        cell->setFrame(r);
    }
}

void TableView::setContentOffset(double y) {
    const double maxOffset = std::max(0.0, contentHeight_ - bounds().height());
    const double clamped = std::clamp(std::isfinite(y) ? y : 0.0, 0.0, maxOffset);
    if (clamped == contentOffset_) return;
    contentOffset_ = clamped;
    placeCells();
}

void TableView::scrollToRow(IndexPath p) {
    sk::Rect r = rectForRow(p);
    if (r.height() <= 0) return;
    // Scrolling up aligns the row's top with the view's top, and for a section's first row also
    // reveals its header; scrolling down leaves 8 points below the row. setContentOffset clamps
    // both.
    if (r.minY() < contentOffset_) setContentOffset(r.minY() - (p.row == 0 ? rectForHeader(p.section).height() : 0));
    else if (r.maxY() > contentOffset_ + bounds().height()) setContentOffset(r.maxY() - bounds().height() + 8);
}

bool TableView::isRowVisible(IndexPath p) const {
    sk::Rect r = rectForRow(p);
    return r.height() > 0 && r.maxY() > contentOffset_ && r.minY() < contentOffset_ + bounds().height();
}

void TableView::selectRow(IndexPath p) {
    auto keep = shared_from_this();  // the delegate may replace the screen
    if (delegate) delegate->didSelectRowAtIndexPath(*this, p);
}

void TableView::setBounds(sk::Rect b) {
    View::setBounds(b);
    // New bounds change which rows are in sight and how wide they are, so the cells are placed
    // again.
    placeCells();
}

void TableView::layoutSubviews() { placeCells(); }

void TableView::touchDown(sk::Point p, TableViewCell* cell) {
    touchStart_ = touchLast_ = p;
    dragging_ = false;
    touchedCell_.reset();
    // A touch on the bare table (with a null cell) or on a cell whose selection style is None
    // highlights nothing but can still drag.
    if (cell && cell->selectionStyle != CellSelectionStyle::None) {
        touchedCell_ = std::static_pointer_cast<TableViewCell>(cell->shared_from_this());
        cell->highlighted = true;
    }
}

void TableView::touchMove(sk::Point p) {
    // Only vertical movement counts: more than 8 points from the touch-down turns the touch into a
    // drag and removes the highlight for the rest of the touch.
    if (!dragging_ && std::fabs(p.y - touchStart_.y) > kDragDistance) {
        dragging_ = true;
        if (auto cell = touchedCell_.lock()) cell->highlighted = false;
    }
    // Scrolls by the finger's movement since the last move: moving from y 100 to 90 scrolls by
    // +10, so the content follows the finger up.
    if (dragging_) scrollBy(touchLast_.y - p.y);
    touchLast_ = p;
}

void TableView::touchUp(sk::Point p) {
    auto cell = touchedCell_.lock();
    touchedCell_.reset();
    if (!cell) return;
    cell->highlighted = false;
    if (dragging_ || cell->superview() != this) return;
    // p and the cell's frame are both in the table's coordinates, so lifting the finger outside
    // the row selects nothing.
    if (cell->frame().contains(p)) selectRow(cell->indexPath());
}

void TableView::touchCancel() {
    if (auto cell = touchedCell_.lock()) cell->highlighted = false;
    touchedCell_.reset();
    dragging_ = false;
}

void TableView::touchesBegan(const Touches& touches) {
    if (!touches.empty()) touchDown(touches.front().locationInView(*this), nullptr);
}
void TableView::touchesMoved(const Touches& touches) {
    if (!touches.empty()) touchMove(touches.front().locationInView(*this));
}
void TableView::touchesEnded(const Touches& touches) {
    if (!touches.empty()) touchUp(touches.front().locationInView(*this));
}
void TableView::touchesCancelled(const Touches&) { touchCancel(); }

} // namespace ui
