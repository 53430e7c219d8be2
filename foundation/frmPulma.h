// The problem window that the error logger shows with each report, and the error-log
// viewer that lists the reports of virhelog.txt.
#pragma once
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

#include <QStringList>

// Shown modally by the logger; loaded on the first report and then only hidden.
class frmPulma : public forms::Form {
  public:
    frmPulma();
    forms::Label lblAppPath{this, "lblAppPath", {120, 120, 7080, 255}};
    forms::Label lblPulma{this, "lblPulma", {120, 480, 7080, 2520}};
    forms::Label lblUrl{this, "lblUrl", {120, 3000, 7080, 255}};
    forms::CommandButton cmdOK{this, "cmdOK", {120, 3120, 1110, 375}};
    forms::CommandButton cmdNettiNeuvot{this, "cmdNettiNeuvot", {1314, 3120, 1110, 375}};
    forms::CommandButton cmdLeikepoydalle{this, "cmdLeikepoydalle", {2508, 3120, 1110, 375}};
    forms::CommandButton cmdTulosta{this, "cmdTulosta", {3702, 3120, 1110, 375}};
    forms::CommandButton cmdEtatuki{this, "cmdEtatuki", {4896, 3120, 1110, 375}};
    forms::CommandButton cmdLopeta{this, "cmdLopeta", {6090, 3120, 1110, 375}};

    // Shows the report modally; false when "Lopeta" logged it already.
    bool naytaRaportti(const QString& report, const QString& supportQuery);
    // The report shown (the label's caption has its "&" doubled).
    const QString& raportti() const { return m_raportti; }
    // The header and the report, as copied and printed, and below them the line "Lisätieto: "
    // with what the database engine or a library said, when it said something.
    QString kokoRaportti() const;

  protected:
    void Form_Load() override;

  private:
    void lopeta();
    void sovitaKoko();
    QString m_raportti;
    QString m_lisatieto; // the engine's or library's own words, for the copy and the print
    bool m_kirjattu = false;
    bool m_otsikkoLisatty = false;
};

// Lists the logged reports, newest first, and shows one in full.
class frmVirheLokinTarkastelu : public forms::Form {
  public:
    frmVirheLokinTarkastelu();
    forms::Label lbl{this, "lbl", {120, 120, 4000, 255}};
    forms::ListBox lst{this, "lst", {120, 420, 10560, 1950}};
    forms::CommandButton cmdTulosta{this, "cmdTulosta", {120, 2460, 1455, 375}};
    forms::CommandButton Command1{this, "Command1", {1665, 2460, 1455, 375}};
    forms::CommandButton Command2{this, "Command2", {3210, 2460, 1455, 375}};
    forms::CommandButton Command4{this, "Command4", {4755, 2460, 2055, 375}};
    forms::CommandButton cmdSulje{this, "cmdSulje", {9225, 2460, 1455, 375}};
    forms::TextBox Text1{this, "Text1", {120, 2940, 10560, 4200}};

    // Counts and lists the records; with none, says so and closes the viewer.
    void aloita();
    // Shows record m (1 = the oldest).
    void NaytaVirhe(int m);
    int virheita() const { return m_records.size(); }
    // The summary line of record m.
    QString yhteenveto(int m) const;
    // Fills lst with one summary line for each of the reports counted when the viewer
    // opened, newest first: the print time of its "Tulostettu: " line, then the error line
    // with its "(virhe " line and the location lines. The log is read once.
    void se_ListaaKaikki();
    // The summaries of reports 1 .. count of the log's lines, in that order.
    static QStringList kaikkiYhteenvedot(const QStringList& lokinRivit, int count);

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override;

  private:
    void lueLoki();
    void kaksikymmentaUusinta();
    void tyhjenna();
    QString m_polku;
    int m_avattaessa = 0;  // reports counted when the viewer opened
    bool m_ladataan = false;
    bool m_suljeNaytettaessa = false;
    QList<QStringList> m_records;
};

namespace kaukotuki {
// Opens the configured web address of the remote-support client.
void skauko_KaynnistaAsenna(const QVariant& ignored = {});
} // namespace kaukotuki
