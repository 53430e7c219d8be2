// The report tests' company and recording printer for the family's printers: the print start
// takes the default printer without asking (kysytulo.oma), and the drawn items of a job can be
// listed in a comparable form and looked up by kind and position.
#pragma once
#include "tests/reports/RaportitFixture.h"

#include "output/RsPaperille.h"
#include "platform/runtime/TextFile.h"

#include <QStringList>
#include <cmath>

namespace perhetuloste {

class PerhetulosteTest : public raportit::RaportitTest {
  protected:
    void SetUp() override {
        RaportitTest::SetUp();
        rt::writeLines(dataRoot + "/kysytulo.oma", {"chkKysyTulostin = 0"});
    }
    void TearDown() override {
        EuroBasYhteinen::tulostuksenAloitus() = nullptr;
        RaportitTest::TearDown();
    }

    // The lines drawn on a page (solid or dashed), in drawing order.
    std::vector<const print::Item*> viivat(const print::Recording& job, int sivu = 1) const {
        std::vector<const print::Item*> out;
        for (const print::Item& it : job.pages.at(sivu - 1).items)
            if (it.kind == print::ItemKind::Line) out.push_back(&it);
        return out;
    }
    // The first text of a page with that text at or below y (cm), for a value printed twice.
    const print::Item* etsiAlempaa(const QString& teksti, double y, int sivu = 1) const {
        for (const print::Item* t : tekstit(laser->lastJob(), sivu))
            if (t->text == teksti && cm(t->at.y()) >= y - 1e-6) return t;
        return nullptr;
    }
    // Every drawn item of a job as one comparable line: page, kind, place and size in twips
    // (rounded), text and font.
    static QStringList kuvaus(const print::Recording& job) {
        QStringList out;
        for (const print::RecordedPage& sivu : job.pages)
            for (const print::Item& it : sivu.items)
                out << QString("%1 %2 %3,%4 %5,%6 %7 [%8 %9%10%11] %12")
                           .arg(it.page)
                           .arg(int(it.kind))
                           .arg(std::lround(it.at.x()))
                           .arg(std::lround(it.at.y()))
                           .arg(std::lround(it.to.x()))
                           .arg(std::lround(it.to.y()))
                           .arg(it.text, it.font.name)
                           .arg(it.font.size)
                           .arg(it.font.bold ? " bold" : "", it.font.italic ? " italic" : "")
                           .arg(it.drawStyle);
        return out;
    }
    // Makes the printable page w x h cm on the recording printer (its margins stay).
    static void sivukoko(double leveys, double korkeus) {
        print::Printer& p = print::printer();
        p.setWidth(leveys * 1440 / 2.54 + 480);
        p.setHeight(korkeus * 1440 / 2.54 + 480);
    }
};

} // namespace perhetuloste
