// The register's card view: one record of the register recordset at a time as labelled
// text boxes, one per field, laid out in columns that fit the window's height. New cards
// are added and filled here; Enter and the arrow keys walk from box to box.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DataControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "registers/KortistonValikot.h"

class frmSelaustila : public forms::Form {
  public:
    frmSelaustila();

    forms::Menu mnuTiedosto{this, "mnuTiedosto", "&Tiedosto"};
    forms::Menu mnuTiedostoLopeta{&mnuTiedosto, "mnuTiedostoLopeta", "&Lopeta"};
    KortistonValikot valikot{this, QStringLiteral("frmSelaustila")};

    forms::DataControl datKortisto{this, "datKortisto", {0, 0, 10485, 345}};
    forms::CommandButton cmdLisaa{this, "cmdLisaa", {270, 465, 975, 375}};
    forms::CommandButton cmdPeruuta{this, "cmdPeruuta", {330, 465, 975, 375}};
    forms::CommandButton cmdPaivita{this, "cmdPaivita", {1335, 465, 975, 375}};
    forms::CommandButton cmdPoista{this, "cmdPoista", {2325, 465, 975, 375}};
    forms::ControlArray<forms::Label> Label1{this, "Label1"};
    forms::ControlArray<forms::TextBox> Text1{this, "Text1"};
    forms::ControlArray<forms::TextBox> Text2{this, "Text2"};

    // Rows per column for a window of that height: Int((height - top of Text1(0)) / 400)
    // - 1, at least 1; a memo field counts as three rows.
    static int fe_RivejaSarakkeessa(int korkeus);

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;

  private:
    void asettele();
    bool onMuistio(int i) const;
    void cmdLisaa_Click();
    void cmdPaivita_Click();
    void cmdPeruuta_Click();
    void cmdPoista_Click();
    void datKortisto_Reposition();
    void laatikossaNappain(int i, int koodi, const QString& rutiini);
    void Text1_LostFocus(int i);
    void lisaa();
    void selaustila();

    int m_kenttia = 0;
    QVector<bool> m_muistio;
    QString m_tekstiTullessa; // the text of the box that last got the focus, as it was then
};
