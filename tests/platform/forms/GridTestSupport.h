// A small window with a data control, a bound grid and bound text boxes over a
// three-product table, shared by the grid and data control tests.
#pragma once
#include "platform/db/Database.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Headless.h"
#include "platform/forms/UnboundGrid.h"
#include "tests/support/TestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace gridtest {

// Tuotteet(Tuotenumero, Nimike, Hinta) with the rows 100 Ruuvi 1.5, 200 Mutteri 2, 300 Naula 0.25.
struct ProductDb {
    testsupport::ScratchDir dir;
    QString path = dir.file("tuotteet.kvx");

    ProductDb() {
        db::Database d = db::CreateDatabase(path);
        d.Execute(
            QStringLiteral("CREATE TABLE Tuotteet (Tuotenumero TEXT(20), Nimike TEXT(50), Hinta DOUBLE)"));
        d.Execute(QStringLiteral("INSERT INTO Tuotteet VALUES ('100', 'Ruuvi', 1.5)"));
        d.Execute(QStringLiteral("INSERT INTO Tuotteet VALUES ('200', 'Mutteri', 2)"));
        d.Execute(QStringLiteral("INSERT INTO Tuotteet VALUES ('300', 'Naula', 0.25)"));
        d.Close();
    }

    // The stored rows as "Tuotenumero|Nimike|Hinta" in table order, read through a fresh
    // database object (what another routine would see).
    QStringList rows() const {
        QStringList out;
        db::Database d = db::OpenDatabase(path);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Tuotteet"), db::dbOpenSnapshot);
        while (!rs.Eof()) {
            out << rs[0].Value().toString() + '|' + rs[1].Value().toString() + '|' + rs[2].Value().toString();
            rs.MoveNext();
        }
        d.Close();
        return out;
    }
};

class frmTuotteet : public forms::Form {
  public:
    frmTuotteet() : Form(QStringLiteral("frmTuotteet")) {
        Move(0, 0, 9000, 6000);
        datTuote.setVisible(false);
        grdTuote.setAllowAddNew(true);
        grdTuote.setAllowDelete(true);
        grdTuote.setTabAction(forms::dbgColumnNavigation);
    }
    forms::DataControl datTuote{this, QStringLiteral("datTuote"), {0, 0, 3000, 345}};
    forms::TDBGrid grdTuote{this, QStringLiteral("grdTuote"), {0, 400, 8000, 3000}};
    forms::TextBox txtNimike{this, QStringLiteral("txtNimike"), {0, 3500, 3000, 315}};
};

// Binds the window to the product table and shows it, with the grid focused.
inline void openOn(frmTuotteet& f, const QString& path) {
    f.datTuote.setDatabaseName(path);
    f.datTuote.setRecordSource(QStringLiteral("Tuotteet"));
    f.datTuote.Refresh();
    f.grdTuote.setDataSource(&f.datTuote);
    f.txtNimike.setDataField(QStringLiteral("Nimike"));
    f.txtNimike.setDataSource(&f.datTuote);
    f.Show();
    f.grdTuote.SetFocus();
}

// Records the grid's events by name, in order.
inline void logEvents(forms::Grid& g, QStringList& log) {
    g.BeforeColEdit = [&log](int c, int, int&) { log << QStringLiteral("BeforeColEdit %1").arg(c); };
    g.BeforeColUpdate = [&log](int c, const QVariant&, int&) {
        log << QStringLiteral("BeforeColUpdate %1").arg(c);
    };
    g.AfterColUpdate = [&log](int c) { log << QStringLiteral("AfterColUpdate %1").arg(c); };
    g.BeforeUpdate = [&log](int&) { log << QStringLiteral("BeforeUpdate"); };
    g.AfterUpdate = [&log] { log << QStringLiteral("AfterUpdate"); };
    g.BeforeInsert = [&log](int&) { log << QStringLiteral("BeforeInsert"); };
    g.AfterInsert = [&log] { log << QStringLiteral("AfterInsert"); };
    g.BeforeDelete = [&log](int&) { log << QStringLiteral("BeforeDelete"); };
    g.AfterDelete = [&log] { log << QStringLiteral("AfterDelete"); };
}

// A caption/value table as the order window's header arrays are: column 0 the caption.
class CaptionValueArray : public forms::GridRowProvider {
  public:
    explicit CaptionValueArray(const QStringList& captions) {
        for (const QString& c : captions)
            m_cells.push_back({c, QVariant()});
    }
    int rowCount() const override { return static_cast<int>(m_cells.size()); }
    int columnCount() const override { return 2; }
    QVariant cell(int row, int col) const override {
        if (row < 0 || row >= rowCount() || col < 0 || col > 1) return {};
        return m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }
    bool setCell(int row, int col, const QVariant& value) override {
        if (row < 0 || row >= rowCount() || col < 0 || col > 1 || refuseWrites) return false;
        m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)] = value;
        ++writes;
        return true;
    }
    bool refuseWrites = false;
    int writes = 0;

  private:
    std::vector<std::vector<QVariant>> m_cells;
};

} // namespace gridtest
