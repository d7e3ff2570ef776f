#include "Platform/UIKit/TableView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Platform/Foundation/EventLog.h"

namespace ui {

namespace {
constexpr double kBottomPadding = 24;
constexpr double kDragDistance = 8;  // points a touch moves before it scrolls instead of tapping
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
    if (textLabel_) textLabel_->setFrame({kHorizontalInset, 0, detailTextLabel_ ? inner * 0.6 : inner, b.height()});
    if (detailTextLabel_) detailTextLabel_->setFrame({kHorizontalInset + inner * 0.4, 0, inner * 0.6, b.height()});
}

TableView* TableViewCell::tableView() const { return dynamic_cast<TableView*>(superview()); }

std::shared_ptr<View> TableViewCell::hitTest(sk::Point p) {
    auto hit = View::hitTest(p);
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
    if (!pool.empty()) {
        cell = pool.back();
        pool.pop_back();
        cell->highlighted = false;
        cell->prepareForReuse();
    } else {
        auto factory = factories_.find(reuseIdentifier);
        if (factory == factories_.end() || !factory->second) return nullptr;
        cell = factory->second();
        if (!cell) return nullptr;
        cell->reuseIdentifier_ = reuseIdentifier;
    }
    cell->indexPath_ = indexPath;
    return cell;
}

void TableView::reloadData() {
    for (auto& section : sections_)
        for (auto& cell : section.cells) {
            cell->removeFromSuperview();
            if (!cell->reuseIdentifier().empty()) pool_[cell->reuseIdentifier()].push_back(cell);
        }
    sections_.clear();
    touchedCell_.reset();
    if (dataSource) {
        const int sections = std::max(0, dataSource->numberOfSectionsInTableView(*this));
        for (int s = 0; s < sections; ++s) {
            Section section;
            section.title = dataSource->titleForHeaderInSection(*this, s);
            const int rows = std::max(0, dataSource->numberOfRowsInSection(*this, s));
            for (int r = 0; r < rows; ++r) {
                auto cell = dataSource->cellForRowAtIndexPath(*this, {s, r});
                if (!cell) cell = TableViewCell::create();  // a data source that gives none shows an empty row
                cell->indexPath_ = {s, r};
                cell->highlighted = false;
                section.cells.push_back(cell);
                addSubview(cell);
            }
            sections_.push_back(std::move(section));
        }
    }
    placeCells();
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return int(sections_[size_t(section)].cells.size());
}

std::string TableView::titleForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return "";
    return sections_[size_t(section)].title;
}

TableViewCellPtr TableView::cellForRowAtIndexPath(IndexPath p) const {
    if (p.row < 0 || p.row >= numberOfRowsInSection(p.section)) return nullptr;
    return sections_[size_t(p.section)].cells[size_t(p.row)];
}

std::vector<TableViewCellPtr> TableView::allCells() const {
    std::vector<TableViewCellPtr> cells;
    for (const auto& section : sections_) cells.insert(cells.end(), section.cells.begin(), section.cells.end());
    return cells;
}

namespace {
double heightOf(const TableViewCell& cell, double rowHeight) {
    return cell.preferredHeight > 0 ? cell.preferredHeight : rowHeight;
}
} // namespace

sk::Rect TableView::rectForHeader(int section) const {
    double y = 0;
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto& sec = sections_[size_t(s)];
        const double header = sec.title.empty() ? sectionGap : sectionHeaderHeight;
        if (s == section) return {0, y, bounds().width(), header};
        y += header;
        for (const auto& cell : sec.cells) y += heightOf(*cell, rowHeight);
    }
    return {};
}

sk::Rect TableView::rectForRow(IndexPath p) const {
    if (!cellForRowAtIndexPath(p)) return {};
    double y = rectForHeader(p.section).maxY();
    const auto& cells = sections_[size_t(p.section)].cells;
    for (int r = 0; r < p.row; ++r) y += heightOf(*cells[size_t(r)], rowHeight);
    const double side = sideInset();
    return {side, y, std::max(0.0, bounds().width() - 2 * side), heightOf(*cells[size_t(p.row)], rowHeight)};
}

double TableView::sideInset() const { return std::max(kSideInset, (bounds().width() - kMaxRowWidth) / 2); }

void TableView::placeCells() {
    const double side = sideInset();
    double y = 0;
    for (const auto& section : sections_) {
        y += section.title.empty() ? sectionGap : sectionHeaderHeight;
        for (const auto& cell : section.cells) {
            const double h = heightOf(*cell, rowHeight);
            cell->setFrame({side, y - contentOffset_, std::max(0.0, bounds().width() - 2 * side), h});
            y += h;
        }
    }
    contentHeight_ = y + kBottomPadding;
    const double maxOffset = std::max(0.0, contentHeight_ - bounds().height());
    if (contentOffset_ > maxOffset) {
        contentOffset_ = maxOffset;
        placeCells();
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
    placeCells();
}

void TableView::layoutSubviews() { placeCells(); }

void TableView::touchDown(sk::Point p, TableViewCell* cell) {
    touchStart_ = touchLast_ = p;
    dragging_ = false;
    touchedCell_.reset();
    if (cell && cell->selectionStyle != CellSelectionStyle::None) {
        touchedCell_ = std::static_pointer_cast<TableViewCell>(cell->shared_from_this());
        cell->highlighted = true;
    }
}

void TableView::touchMove(sk::Point p) {
    if (!dragging_ && std::fabs(p.y - touchStart_.y) > kDragDistance) {
        dragging_ = true;
        if (auto cell = touchedCell_.lock()) cell->highlighted = false;
    }
    if (dragging_) scrollBy(touchLast_.y - p.y);
    touchLast_ = p;
}

void TableView::touchUp(sk::Point p) {
    auto cell = touchedCell_.lock();
    touchedCell_.reset();
    if (!cell) return;
    cell->highlighted = false;
    if (dragging_ || cell->superview() != this) return;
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
