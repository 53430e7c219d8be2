// The register transfer fixture (data root, company database, headless windows, recording
// printer, caught error reports) with small tables of the test's own and the printed texts.
#pragma once
#include "tests/registers/siirto/SiirtoFixture.h"

#include "platform/os/FakeOs.h"
#include "platform/runtime/Conversions.h"

#include <QVariantList>

namespace raportit {

class RaportitTest : public siirtotesti::SiirtoTest {
  protected:
    // Creates table T with the columns (classic DDL) and the rows, and opens it.
    db::Recordset taulu(const QString& sarakkeet, const QList<QVariantList>& rivit,
                        const QString& nimi = "T") {
        kanta.Execute("CREATE TABLE [" + nimi + "] (" + sarakkeet + ")");
        db::Recordset rs = kanta.OpenRecordset(nimi, db::dbOpenDynaset);
        for (const QVariantList& r : rivit) {
            rs.AddNew();
            for (int i = 0; i < r.size(); ++i)
                if (r[i].isValid()) rs.Fields(i) = r[i];
            rs.Update();
        }
        if (rs.RecordCount() > 0) rs.MoveFirst();
        return rs;
    }

    std::vector<const print::Item*> tekstit(const print::Recording& job, int sivu) const {
        std::vector<const print::Item*> out;
        for (const print::Item* t : job.texts())
            if (t->page == sivu) out.push_back(t);
        return out;
    }
    const print::Item* etsi(const QString& teksti, int sivu = 1) const {
        for (const print::Item* t : tekstit(laser->lastJob(), sivu))
            if (t->text == teksti) return t;
        return nullptr;
    }
    const print::Item* viimeinen(const QString& teksti) const {
        const print::Item* out = nullptr;
        for (const print::Item* t : laser->lastJob().texts())
            if (t->text == teksti) out = t;
        return out;
    }
    int montako(const QString& teksti) const {
        int n = 0;
        for (const print::Item* t : laser->lastJob().texts())
            n += t->text == teksti;
        return n;
    }
    // The right edge of a text in centimetres.
    static double oikeaReuna(const print::Item* t) { return cm(t->at.x() + t->widthTwips); }
    static double vasenReuna(const print::Item* t) { return cm(t->at.x()); }

    // The values of the fields of every record, in stored order, as text.
    QList<QStringList> rivit(const QString& taulu) {
        QList<QStringList> out;
        db::Recordset rs = kanta.OpenRecordset(taulu, db::dbOpenSnapshot);
        while (!rs.Eof()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i)
                r << (rs.Fields(i).isNull() ? QStringLiteral("<Null>") : rs.Fields(i).text());
            out << r;
            rs.MoveNext();
        }
        return out;
    }

    os::FakeOs fake;
};

} // namespace raportit
