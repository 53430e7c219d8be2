// The bound grid: the rows of a data control's recordset, one column per field unless
// columns are set up by code. Edits go into the recordset through the update events;
// moving in the grid moves the recordset, and a move of the recordset moves the grid.
#pragma once
#include "platform/forms/DataControl.h"
#include "platform/forms/Grid.h"

#include <QHash>

namespace forms {

// Bind with grd.setDataSource(&datX) (the classic `Set grd.DataSource = datX`):
//
//   class frmTuote : public forms::Form {
//   public:
//       forms::DataControl datTuote{this, "datTuote", {0, 0, 3000, 345}};
//       forms::TDBGrid grdTuote{this, "grdTuote", {0, 450, 9000, 4000}};
//   protected:
//       void Form_Load() override
//       {
//           datTuote.setDatabaseName(gdbkvx);
//           datTuote.setRecordSource("Tuotteet");
//           datTuote.Refresh();
//           grdTuote.setDataSource(&datTuote); // one column per field
//           grdTuote.setAllowAddNew(true);
//           grdTuote.BeforeColUpdate = [this](int col, const QVariant& old, int& cancel) { ... };
//       }
//   };
class DBGrid : public Grid, public DataListener {
  public:
    DBGrid(Place where, const QString& name, const Geometry& geo = {});
    ~DBGrid() override;

    // The data control bound, or nullptr.
    DataControl* dataControl() const;

    void dataRepositioned(DataControl& data) override;
    void dataReset(DataControl& data) override;
    void dataUnbound(DataControl& data) override;

  protected:
    DBGrid(ControlKind kind, Place where, const QString& name, const Geometry& geo);

    int sourceRowCount() const override;
    QVariant sourceValue(int row, int col) const override;
    QVariant sourceBookmark(int row) const override;
    int sourceRowOf(const QVariant& bookmark) const override;
    bool sourceCanAdd() const override;
    void sourceBeginAdd() override;
    void sourceWriteCell(int row, int col, const QVariant& value) override;
    int sourceCommitRow(int row, bool adding, const QMap<int, QVariant>& values) override;
    void sourceCancelRow(bool adding) override;
    void sourceDeleteRow(int row) override;
    void sourceSetCurrent(int row) override;
    void sourceSync() override;
    QStringList sourceFieldNames() const override;
    void sourceRefresh() override;

  private:
    struct RowCache {
        QVector<QVariant> values;
        QVariant bookmark;
    };
    db::Recordset recordset() const;
    const RowCache* readRow(int row) const;
    void forget() const;

    DataControl* m_data = nullptr;
    // The recordset the data control held when the grid last looked: another one there
    // means the rows were read anew.
    db::Recordset m_shownRs;
    bool m_builtFromFields = false;
    int m_seenCount = -1;
    int m_seenPos = -2;             // the recordset's position the grid last followed
    mutable db::Recordset m_reader; // a clone, so reading rows never moves the shared cursor
    mutable QHash<int, RowCache> m_cache;
};

// The TrueDBGrid kind of the same grid (walks of a window's controls tell them apart).
class TDBGrid : public DBGrid {
  public:
    TDBGrid(Place where, const QString& name, const Geometry& geo = {})
        : DBGrid(ControlKind::TDBGrid, where, name, geo) {}
};

} // namespace forms
