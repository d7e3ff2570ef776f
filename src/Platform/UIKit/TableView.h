#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UIKit/Control.h"
#include "Platform/UIKit/Label.h"

namespace ui {

class TableView;

struct IndexPath {
    int section = 0;
    int row = 0;
    bool operator==(const IndexPath&) const = default;
};

enum class CellAccessory { None, DisclosureIndicator };
enum class CellSelectionStyle { None, Default };

// A row of a table. Its own views go into contentView; textLabel and detailTextLabel are made
// on first use. A tap on the cell outside its controls selects the row.
class TableViewCell : public View {
public:
    explicit TableViewCell(std::string reuseIdentifier = "");
    static std::shared_ptr<TableViewCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<TableViewCell>(std::move(reuseIdentifier));
    }

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    std::shared_ptr<View> contentView() const { return contentView_; }
    std::shared_ptr<Label> textLabel();
    std::shared_ptr<Label> detailTextLabel();
    std::shared_ptr<Label> textLabelIfMade() const { return textLabel_; }
    std::shared_ptr<Label> detailTextLabelIfMade() const { return detailTextLabel_; }

    CellAccessory accessoryType = CellAccessory::None;
    CellSelectionStyle selectionStyle = CellSelectionStyle::Default;
    // Row height in points; 0 takes the table's rowHeight.
    double preferredHeight = 0;
    bool highlighted = false;  // touched
    bool focused = false;      // the keyboard's focus is on the row (set by the navigation stack)

    // Called before a dequeue hands the cell out again.
    virtual void prepareForReuse() {}
    // Lays textLabel (left) and detailTextLabel (right) out in the content view; cells with
    // their own views override it.
    void layoutSubviews() override;

    // The table the cell is shown in, and its place there.
    TableView* tableView() const;
    IndexPath indexPath() const { return indexPath_; }

    std::shared_ptr<View> hitTest(sk::Point p) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    std::string className() const override { return "UITableViewCell"; }

    // Insets of the content inside the cell, in points.
    static constexpr double kHorizontalInset = 16;

private:
    friend class TableView;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    IndexPath indexPath_;
};

using TableViewCellPtr = std::shared_ptr<TableViewCell>;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView& table, int section) = 0;
    virtual TableViewCellPtr cellForRowAtIndexPath(TableView& table, IndexPath indexPath) = 0;
    virtual std::string titleForHeaderInSection(TableView&, int /*section*/) { return ""; }
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    // A row the user tapped (or chose with the keyboard, or a tool selected).
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath) {}
    // A row's height in points, known without its cell; 0 (the default) takes the height its
    // cell asks for, and the table asks the data source for the row's cell at each reload to
    // learn it.
    virtual double heightForRowAtIndexPath(TableView&, IndexPath) { return 0; }
};

// The pull-to-refresh control a table may carry; the screen ends its refreshing.
class RefreshControl {
public:
    bool isRefreshing() const { return refreshing_; }
    void beginRefreshing() { refreshing_ = true; }
    void endRefreshing() { refreshing_ = false; }

private:
    bool refreshing_ = false;
};

// A scrolling list of rows in sections. reloadData learns every row's height (from the
// delegate, else from the row's cell, asked of the data source once) and keeps the row
// positions; from then on a row's place is arithmetic, whatever the table's length. Cells with
// a reuse identifier exist only for the rows in sight (and the focused row): a row that comes
// into sight asks the data source for its cell again, and one that leaves it puts its cell into
// the reuse pool. Cells without an identifier are the data source's own (static rows) and stay
// in the table, in sight or not.
class TableView : public View {
public:
    explicit TableView(sk::Rect frame = {});
    static std::shared_ptr<TableView> create(sk::Rect frame = {}) { return std::make_shared<TableView>(frame); }
    ~TableView() override;

    // Not owned: the controller that owns the table sets them and clears them when it goes.
    TableViewDataSource* dataSource = nullptr;
    TableViewDelegate* delegate = nullptr;
    std::shared_ptr<RefreshControl> refreshControl;

    double rowHeight = 52;            // points, for cells without a preferred height
    std::string emptyText;            // shown in the middle of a table without rows
    double sectionHeaderHeight = 34;  // points, for sections with a title
    double sectionGap = 18;           // points between untitled sections
    // The rows' cards stand at least kSideInset from the sides and are at most kMaxRowWidth wide
    // (centred on wide screens).
    static constexpr double kSideInset = 12, kMaxRowWidth = 620;
    double sideInset() const;

    // Cells of an identifier are made by the factory when the pool has none.
    void registerCell(const std::string& reuseIdentifier, std::function<TableViewCellPtr()> factory);
    // A pooled or new cell of the identifier; null for an identifier never registered.
    TableViewCellPtr dequeueReusableCell(const std::string& reuseIdentifier, IndexPath indexPath);

    void reloadData();
    int numberOfSections() const { return int(sections_.size()); }
    int numberOfRowsInSection(int section) const;
    std::string titleForHeaderInSection(int section) const;
    // The cell of a row that has one (in sight, static or focused); null for other rows and
    // outside the table.
    TableViewCellPtr cellForRowAtIndexPath(IndexPath indexPath) const;
    // The cells the table holds, section by section.
    std::vector<TableViewCellPtr> allCells() const;
    // The rows wholly or partly in sight, in order.
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    // The row `step` rows after (or before, for a negative step) the given one, across sections;
    // nullopt past either end.
    std::optional<IndexPath> indexPathBeside(IndexPath indexPath, int step) const;

    // Frame of a row in the table's content (before scrolling); a null rect outside the table.
    sk::Rect rectForRow(IndexPath indexPath) const;
    sk::Rect rectForHeader(int section) const;
    double contentHeight() const { return contentHeight_; }
    // Scrolling: the content's y shown at the top of the table, kept inside the content.
    double contentOffset() const { return contentOffset_; }
    void setContentOffset(double y);
    void scrollBy(double dy) { setContentOffset(contentOffset_ + dy); }
    // Scrolls the least so that the row is wholly shown.
    void scrollToRow(IndexPath indexPath);
    // Whether any part of the row is inside the table's bounds.
    bool isRowVisible(IndexPath indexPath) const;

    // The user selects a row: the delegate is told (rows past the end are passed on as they
    // are: the screen decides).
    void selectRow(IndexPath indexPath);

    void setBounds(sk::Rect bounds) override;
    void layoutSubviews() override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    std::string className() const override { return "UITableView"; }

private:
    friend class TableViewCell;
    // Loads the rows in sight, returns the cells of rows out of sight to the pool, and places
    // every cell held.
    void placeCells();
    // The rows of a section in sight: [first, last).
    std::pair<int, int> rowsInSight(int section) const;
    void loadRow(IndexPath indexPath);
    void recycle(const TableViewCellPtr& cell);
    // Touches of the table or of a cell (points in the table's coordinates).
    void touchDown(sk::Point p, TableViewCell* cell);
    void touchMove(sk::Point p);
    void touchUp(sk::Point p);
    void touchCancel();

    struct Section {
        std::string title;
        double top = 0;               // content y of the header
        double headerHeight = 0;
        std::vector<double> rowTops;  // content y of each row, then of the section's end
    };
    std::vector<Section> sections_;
    std::map<std::pair<int, int>, TableViewCellPtr> cells_;  // by section and row
    std::map<std::string, std::function<TableViewCellPtr()>> factories_;
    std::map<std::string, std::vector<TableViewCellPtr>> pool_;
    double contentHeight_ = 0;
    double contentOffset_ = 0;
    // The touch in progress.
    std::weak_ptr<TableViewCell> touchedCell_;
    sk::Point touchStart_, touchLast_;
    bool dragging_ = false;
};

using TableViewPtr = std::shared_ptr<TableView>;

// Prints "Fatal error: <message>: file <file>" and stops the program: for faults of the
// program's own code, never of input.
[[noreturn]] void fatalError(const std::string& message, const std::string& file);

// A dequeued cell that must be of class T; a cell of another class is a fault of the table's
// own code and stops the program with the message.
template <class T>
std::shared_ptr<T> dequeueCellOfClass(TableView& table, const std::string& reuseIdentifier, IndexPath indexPath,
                                      const std::string& message, const std::string& file) {
    auto cell = std::dynamic_pointer_cast<T>(table.dequeueReusableCell(reuseIdentifier, indexPath));
    if (!cell) fatalError(message, file);
    return cell;
}

} // namespace ui
