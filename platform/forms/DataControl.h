// The data control: opens a recordset of a database (DatabaseName + RecordSource, or a
// recordset assigned from elsewhere) and keeps the controls and grids bound to it showing
// its current record. Two data controls given one recordset move together.
#pragma once
#include "platform/db/Database.h"
#include "platform/forms/Control.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace forms {

class DataControl;

// Something that follows a data control as a whole (the bound grids): told when the
// current record moved, when the data control got another recordset, and when its records
// changed under it (added, deleted, requeried).
class DataListener {
  public:
    virtual ~DataListener() = default;
    virtual void dataRepositioned(DataControl& data) = 0;
    virtual void dataReset(DataControl& data) = 0;
    // The listener was unbound from the data control (or the data control is going away).
    virtual void dataUnbound(DataControl& data) { (void)data; }
};

// Data control RecordsetType.
constexpr int vbRSTypeTable = 0;
constexpr int vbRSTypeDynaset = 1;
constexpr int vbRSTypeSnapShot = 2;

// Validate Action codes: why the current record is about to be left.
constexpr int vbDataActionCancel = 0;
constexpr int vbDataActionMoveFirst = 1;
constexpr int vbDataActionMovePrevious = 2;
constexpr int vbDataActionMoveNext = 3;
constexpr int vbDataActionMoveLast = 4;
constexpr int vbDataActionAddNew = 5;
constexpr int vbDataActionUpdate = 6;
constexpr int vbDataActionDelete = 7;
constexpr int vbDataActionFind = 8;
constexpr int vbDataActionBookmark = 9;
constexpr int vbDataActionClose = 10;
constexpr int vbDataActionUnload = 11;

// Bookmarks travel through grids and selected-row lists as QVariant.
QVariant toVariant(const db::Bookmark& bookmark);
db::Bookmark toBookmark(const QVariant& value);

// The recordset handle that DataControl::Recordset() hands out: a db::Recordset that also
// tells every data control sharing it when code moves or changes it through this handle
// (datTuoterivit.Recordset().MoveLast() repositions the bound grid and text boxes).
// Copy it into a plain db::Recordset where a routine keeps it; moves made through other
// handles are noticed the next time a bound control or DataControl::sync() looks.
class DataRecordset : public db::Recordset {
  public:
    DataRecordset() = default;
    explicit DataRecordset(const db::Recordset& rs) : db::Recordset(rs) {}

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);
    void setAbsolutePosition(int position);
    void setBookmark(const db::Bookmark& bookmark);
    void FindFirst(const QString& criterion);
    void FindLast(const QString& criterion);
    void FindNext(const QString& criterion);
    void FindPrevious(const QString& criterion);
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    void Requery();

  private:
    void moved() const;
    void changed() const;
};

class DataControl : public Control, public DataSource {
  public:
    DataControl(Place where, const QString& name, const Geometry& geo = {});
    ~DataControl() override;

    // --- Design properties ---
    const QString& Caption() const { return m_caption; }
    void setCaption(const QString& v);
    const QString& DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& v) { m_databaseName = v; }
    // A table name or a SELECT of the classic dialect.
    const QString& RecordSource() const { return m_recordSource; }
    void setRecordSource(const QString& v) { m_recordSource = v; }
    int RecordsetType() const { return m_recordsetType; }
    void setRecordsetType(int v) { m_recordsetType = v; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool v) { m_readOnly = v; }
    bool Exclusive() const { return m_exclusive; }
    void setExclusive(bool v) { m_exclusive = v; }
    // Kept and passed on; the database layer accepts "Access 2000;" and ignores it.
    const QString& Connect() const { return m_connect; }
    void setConnect(const QString& v) { m_connect = v; }
    // What the arrows do past the ends: 0 stays on the last/first record (classic default),
    // 1 (EOFAction only) moves onto the end, 2 (EOFAction) starts a new record.
    int BOFAction() const { return m_bofAction; }
    void setBOFAction(int v) { m_bofAction = v; }
    int EOFAction() const { return m_eofAction; }
    void setEOFAction(int v) { m_eofAction = v; }

    // --- Run time ---
    // Opens DatabaseName and RecordSource anew (a recordset assigned without them is
    // requeried), then shows the first record in every bound control.
    void Refresh();
    // The recordset; Nothing until Refresh or an assignment.
    DataRecordset Recordset() const;
    // Shares a recordset: `datA.setRecordset(datB.Recordset())`. Bound controls and grids
    // show its current record at once.
    void setRecordset(const db::Recordset& rs);
    // The database that Refresh opened (Nothing for an assigned recordset).
    db::Database Database() const { return m_database; }

    // Writes changed bound controls into the current record (no Validate).
    void UpdateRecord();
    // Fills the bound controls from the current record again, dropping their changes.
    void UpdateControls();
    // The arrows of the control, as the user presses them: Validate, the move, Reposition.
    void userMove(int action);

    // Notices a move or change that code made through another handle of the recordset.
    void sync();
    // sync() on every data control (cheap: compares a bookmark and a count).
    static void syncAll();
    // Tells every data control holding this recordset that it moved or its records
    // changed (added, deleted, requeried).
    static void recordsetMoved(const db::Recordset& rs);
    static void recordsetChanged(const db::Recordset& rs);

    // --- Events ---
    Event<> Reposition;
    // Validate(Action, Save) before the current record is left; it hides the focus
    // Validate of Control, which a data control never raises.
    Event<int&, int&> Validate;
    Event<int, int&> Error; // DataErr, Response

    // --- Binding ---
    void bindControl(Control& control) override;
    void unbindControl(Control& control) override;
    void addListener(DataListener* l);
    void removeListener(DataListener* l);
    const std::vector<Control*>& boundControls() const { return m_bound; }

    QVariant defaultValue() const override { return m_caption; }
    void setDefaultValue(const QVariant& v) override { setCaption(v.toString()); }
    void copyFrom(const Control& other) override;

    // Raises Validate before the current record is left; true when the move may go on.
    // Save is True when a bound control changed; when it stays True the record is written.
    bool validateBeforeLeave(int action);

  private:
    void attach(const db::Recordset& rs);
    void showCurrent(bool raiseReposition);
    void fillBound();
    void notifyReset();
    bool anyBoundChanged() const;

    QString m_caption;
    QString m_databaseName;
    QString m_recordSource;
    QString m_connect;
    int m_recordsetType = vbRSTypeDynaset;
    bool m_readOnly = false;
    bool m_exclusive = false;
    int m_bofAction = 0;
    int m_eofAction = 0;

    db::Database m_database;
    db::Recordset m_rs;
    std::vector<Control*> m_bound;
    std::vector<DataListener*> m_listeners;
    // Last position seen, so that sync() can tell a move made elsewhere.
    db::Bookmark m_seenBookmark;
    int m_seenCount = -1;
    int m_seenEditMode = 0;
    bool m_inShow = false;
};

} // namespace forms
